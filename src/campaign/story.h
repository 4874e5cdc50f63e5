// The story screen: between chapters a scene told as a slide show of parts, each a
// panning backdrop, a picture over it and a paragraph of text, one click per part.
#pragma once

#include <string>

#include "app/screen.h"
#include "platform/list.h"
#include "platform/object.h"

class TFormatedText;
class TImage;
class TImageFont;

class TStoryPart : public TObject {
 public:
  std::string txt;
  Ref<TImageFont> font;
  Ref<TImage> backImage;
  Ref<TImage> storyImage;
  Ref<TFormatedText> text;
  int y = 0;      // top of the text block
  float per = 0;  // pan progress, 0..1

  virtual void draw(float alpha);
};

class TStory : public TEkran {
 public:
  TStory();

  Ref<TList<TStoryPart>> parts;  // not yet shown, in order
  Ref<TStoryPart> actPart;
  Ref<TStoryPart> oldPart;  // drawn under actPart while it fades in
  float partAlpha = 0;
  int whereTo = 0;

  void setup() override;
  void draw() override;
  void update() override;
  // Reads story file n; the screen starts only with mainloop.
  virtual void loadStory(int n);
  virtual void _drawParts();
  virtual void _updatePartAlpha();
  virtual void _prepareParts();
  virtual void _prepareSelf();
  virtual void prepare();
  // Shows the loaded story and gives the code of what comes next.
  virtual int mainloop();
  virtual void go();
  virtual void GetNextPart();
};

// The story's three text sizes: font1 at 28, 22 and 20.
inline constexpr int kStoryFontCount = 3;
extern Ref<TImageFont> storyFonts[kStoryFontCount];
// The large story text font (font1 at 42).
extern Ref<TImageFont> storyTextFont;
extern Ref<TStory> story;

// The closing story: the credits follow it and the main menu comes after.
inline constexpr int kClosingStory = 11;

// A part's font index taken into the fonts there are (the nearest one).
int StoryFontIndex(int index);
// A story's destination as the main loop can run it: 0, a code nothing has joined, or
// the story itself (already told, it would come back for ever) goes to the map.
int StoryDestination(int goTo);

void LoadStoryTextFont();
void ResetStoryGlobals();
