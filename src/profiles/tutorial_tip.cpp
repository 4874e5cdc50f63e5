// The tip templates that profiles keep pending.
#include "profiles/tutorial_tip.h"

Ref<TList<TTutorialTip>> tipTemplates = NewList<TTutorialTip>();

Ref<TTutorialTip> FindTutorialTip(int id) {
  for (const Ref<TTutorialTip>& tip : *tipTemplates)
    if (tip->id == id) return tip;
  return nullptr;
}

Ref<TList<TTutorialTip>> CopyTutorialTips() {
  auto copy = NewList<TTutorialTip>();
  for (const Ref<TTutorialTip>& tip : *tipTemplates) copy->AddLast(tip);
  return copy;
}

void ResetTutorialTipTemplates() { tipTemplates = NewList<TTutorialTip>(); }
