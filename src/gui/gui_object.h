// A GUI element (one button, picture or label of a layout) and its property sets:
// standard, over, click and inactive, blended into each other as the pointer moves.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gui/images.h"
#include "gui/records.h"
#include "platform/list.h"
#include "platform/object.h"

class TImageFont;

constexpr int ACTION_STANDARD = 0;
constexpr int ACTION_OVER = 1;
constexpr int ACTION_CLICK = 2;
constexpr int ACTION_UNACTIVE = 3;

// One property set: whatever it lacks is taken from the element's standard set.
class TProperties : public TObject {
 public:
  std::string id;  // name of a layout's property class
  int action = ACTION_STANDARD;
  int visible = 0;
  int active = 0;
  Ref<TDim> dim = NewInstance<TDim>();
  int dimAlign = 0;  // 0 none, 1 left, 2 up, 3 down, 4 right inside the pinned-to element
  Ref<TDim> addDim;
  Ref<TAlpha> alpha;
  Ref<TShadow> shadow;
  Ref<TScale> scale;
  Ref<TImg> img;
  Ref<TRGB> rgb;
  std::string txt;
  Ref<TAlpha> tAlpha;
  Ref<TShadow> tShadow;
  Ref<TScale> tScale;
  Ref<TRGB> tRgb;
  Ref<TImageFont> font;
  Ref<TRGB> outRgb;
  Ref<TDim> textAddDim;
  std::string onClick;
  std::string onOver;
  std::string pinToString;
  std::string url;
  std::string fontUrl;
  float stepP = 1;

  // Fills what this set lacks from another; the action and blend speed are taken over.
  virtual void copyFromProperties(const Ref<TProperties>& other);
};

Ref<TProperties> CopyProperties(const Ref<TProperties>& set);
Ref<TProperties> NewProperties();
// "OVER" 1, "CLICK" 2, "UNACTIVE" 3, else 0 (exact: callers upper-case).
int ActionCode(const std::string& name);
std::string StripQuotes(const std::string& text);

class TGuiObject : public TObject, public std::enable_shared_from_this<TGuiObject> {
 public:
  Ref<TProperties> standardProps;
  Ref<TProperties> actProps;  // the set blended from
  Ref<TProperties> docProps;  // the set blended to; Null when no blend is under way
  std::vector<Ref<TProperties>> properties;  // the standard set first
  Ref<TDim> dim = NewInstance<TDim>();
  float per = 0, dPer = 0, stepPer = 0;
  float stepDelta = 1;
  float scaleX = 1, scaleY = 1;
  std::string id;
  int visible = 1;
  int active = 1;
  float alpha = 1;
  Ref<TList<TGuiObject>> objects = NewList<TGuiObject>();  // the elements pinned to this one
  WeakRef<TGuiObject> pinTo;  // the layout owns both
  int over = 0;
  int clicked = 0;
  int holded = 0;
  int lastAction = 0;
  int wasRemembered = 0;
  float startCX = 0, startCY = 0;

  // Slides the drawing (not the pointer's rectangle) to home + (dx, dy) x (1 - t).
  virtual void VectorMe(float dx, float dy, float t);
  virtual void SetState(int visible, int active);
  virtual void _InitPosByAlign();
  virtual void _InitPosition();
  virtual void _InitDimByImg();
  virtual void _InitDimByTxt();
  virtual void InitDim();
  virtual void InitObject();
  virtual void PinMeTo(const Ref<TGuiObject>& element);
  virtual Ref<TProperties> GetPropertiesByAction(int action);
  virtual Ref<TProperties> GetPropertiesByActionString(const std::string& name);
  virtual void _drawObjectScale(const Ref<TProperties>& set);
  virtual void _drawObjectAlpha(const Ref<TProperties>& set, float factor);
  virtual void _drawObjectRGB(const Ref<TProperties>& set);
  virtual void _drawNormalImages();
  virtual void _drawOnlyProps();
  virtual void _drawProperScale(const Ref<TProperties>& from, const Ref<TProperties>& to);
  virtual void _drawProperRGB(const Ref<TProperties>& from, const Ref<TProperties>& to);
  virtual void _drawProperAlpha(const Ref<TProperties>& from, const Ref<TProperties>& to);
  virtual void _drawImageStep();
  virtual float CountXStep(const Ref<TProperties>& from, const Ref<TProperties>& to);
  virtual float CountYStep(const Ref<TProperties>& from, const Ref<TProperties>& to);
  virtual void _drawImage();
  virtual void _drawMyText(const std::string& text, float x, float y);
  virtual void _drawTextScale(const Ref<TProperties>& set);
  virtual void _drawTextAlpha(const Ref<TProperties>& set, float factor);
  virtual void _drawTextRGB(const Ref<TProperties>& set);
  virtual void _drawTextRGBOutline(const Ref<TProperties>& set);
  virtual void _drawTextFont(const Ref<TProperties>& set);
  virtual void _drawTextShadow(const Ref<TProperties>& set, float factor);
  virtual void _drawNormalTexts();
  virtual void _drawTextProps(const Ref<TProperties>& set);
  virtual void _drawTextPropsOutline(const Ref<TProperties>& set, const Ref<TProperties>& second);
  virtual void _drawProperTextScale(const Ref<TProperties>& from, const Ref<TProperties>& to);
  virtual void _drawProperTextRGB(const Ref<TProperties>& from, const Ref<TProperties>& to);
  virtual void _drawProperTextAlpha(const Ref<TProperties>& from, const Ref<TProperties>& to);
  virtual void _drawProperTextShadow(const Ref<TProperties>& from, const Ref<TProperties>& to);
  virtual void _drawTextStep();
  virtual void _drawText();
  virtual void draw();
  virtual void _updateOver();
  virtual void _updatePer();
  virtual void update();
};
