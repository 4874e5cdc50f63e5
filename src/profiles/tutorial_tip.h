// Tutorial tips as the profile sees them: the shared tip templates, found by id, and the
// list of every template that a new campaign makes pending. The tutorial itself (its
// table, conditions and drawing) builds on these.
#pragma once

#include "platform/list.h"
#include "platform/object.h"

class TTutorialTip : public TObject {
 public:
  // The tip's number in the tutorial table, from 1.
  int id = 0;
};

// Every template, in the order of the tutorial table; filled when the table is read.
extern Ref<TList<TTutorialTip>> tipTemplates;

// The template with that id, or Null.
Ref<TTutorialTip> FindTutorialTip(int id);
// A new list of every template in table order, sharing the template objects.
Ref<TList<TTutorialTip>> CopyTutorialTips();
void ResetTutorialTipTemplates();
