// GUI elements: placing, the per-frame pointer state and the blend between property
// sets, and drawing the picture and the text with each set's values.
#include "gui/gui_object.h"

#include "app/delta_time.h"
#include "app/mouse.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/mathx.h"
#include "platform/strings.h"

namespace {

// Places elements, follows the pointer over them and draws each one as a blend of two property
// sets. update runs first: _updateOver chooses docProps, the set to blend towards from actProps,
// and the direction in dPer; _updatePer turns the progress per into the weight stepPer. draw reads
// these and, without a docProps, shows actProps alone. Many values missing in a set fall back to
// standardProps. Drawing works through shared draw settings such as font, colour and alpha, so the
// order of the calls before a text or picture matters.
float OffX(const Ref<TDim>& d) { return d ? d->x : 0; }
float OffY(const Ref<TDim>& d) { return d ? d->y : 0; }

// Returns a new object for a value taken from the other set, so changing it in one set leaves the
// other alone. Null when neither has it.
template <class T>
Ref<T> CopyIfMissing(const Ref<T>& mine, const Ref<T>& theirs) {
  return mine ? mine : (theirs ? NewInstance<T>(*theirs) : nullptr);
}

template <class T>
using SetField = Ref<T> TProperties::*;

// A single set's value, or the standard set's when the set has none.
template <class T>
const Ref<T>& OwnOrStandard(const TGuiObject& e, const Ref<TProperties>& set, SetField<T> field) {
  return set && (*set).*field ? (*set).*field : (*e.standardProps).*field;
}

// A value of two sets being blended: interpolated when both have it, else the one
// that has it, else the standard set's. Only the interpolated scale leaves out the
// element's own scale factors.
void BlendScale(const TGuiObject& e, SetField<TScale> field, const Ref<TProperties>& from,
                const Ref<TProperties>& to) {
  if ((*from).*field && (*to).*field) {
    SetDrawScaleLerp((*from).*field, (*to).*field, e.stepPer);
    return;
  }
  // With the value in one set only there is nothing to interpolate: it applies in full from the
  // first frame of the blend.
  const auto& s = (*from).*field ? (*from).*field
                  : (*to).*field ? (*to).*field
                                 : (*e.standardProps).*field;
  if (s) SetDrawScale(s->sx * e.scaleX, s->sy * e.scaleY);
}

void BlendRGB(const TGuiObject& e, SetField<TRGB> field, const Ref<TProperties>& from,
              const Ref<TProperties>& to) {
  if ((*from).*field && (*to).*field) {
    SetDrawColorRGB(LerpRGB((*from).*field, (*to).*field, e.stepPer));
    return;
  }
  const auto& c = (*from).*field ? (*from).*field
                  : (*to).*field ? (*to).*field
                                 : (*e.standardProps).*field;
  if (c) SetDrawColorRGB(c);
}

// Without the element's alpha, which the caller multiplies in.
float BlendAlpha(const TGuiObject& e, SetField<TAlpha> field, const Ref<TProperties>& from,
                 const Ref<TProperties>& to) {
  const auto& f = (*from).*field;
  const auto& t = (*to).*field;
  if (f && t) return Lerp(f->a, t->a, e.stepPer);
  if (f) return f->a;
  if (t) return t->a;
  const auto& s = (*e.standardProps).*field;
  return s ? s->a : 1;
}

}  // namespace

// --- Property sets -------------------------------------------------------------------

void TProperties::copyFromProperties(const Ref<TProperties>& other) {
  if (!other) return;
  // These are taken over even when this set has its own; the values further down only fill gaps.
  // addDim, pinToString, onClick and onOver are not touched, so they do not come from a class.
  action = other->action;
  visible = other->visible;
  active = other->active;
  url = other->url;
  fontUrl = other->fontUrl;
  stepP = other->stepP;
  dim = CopyIfMissing(dim, other->dim);
  alpha = CopyIfMissing(alpha, other->alpha);
  shadow = CopyIfMissing(shadow, other->shadow);
  scale = CopyIfMissing(scale, other->scale);
  rgb = CopyIfMissing(rgb, other->rgb);
  tAlpha = CopyIfMissing(tAlpha, other->tAlpha);
  tShadow = CopyIfMissing(tShadow, other->tShadow);
  tScale = CopyIfMissing(tScale, other->tScale);
  tRgb = CopyIfMissing(tRgb, other->tRgb);
  outRgb = CopyIfMissing(outRgb, other->outRgb);
  textAddDim = CopyIfMissing(textAddDim, other->textAddDim);
  if (!img) img = other->img;
  if (!font) font = other->font;
  if (txt.empty()) txt = other->txt;
  if (dimAlign == 0) dimAlign = other->dimAlign;
}

Ref<TProperties> CopyProperties(const Ref<TProperties>& set) {
  if (!set) return nullptr;
  auto copy = NewInstance<TProperties>();
  copy->copyFromProperties(set);
  return copy;
}

Ref<TProperties> NewProperties() { return NewInstance<TProperties>(); }

int ActionCode(const std::string& name) {
  if (name == "OVER") return ACTION_OVER;
  if (name == "CLICK") return ACTION_CLICK;
  if (name == "UNACTIVE") return ACTION_UNACTIVE;
  return ACTION_STANDARD;
}

std::string StripQuotes(const std::string& text) { return ReplaceAll(text, "\"", ""); }

// --- Placing -------------------------------------------------------------------------

void TGuiObject::VectorMe(float dx, float dy, float t) {
  // The resting centre is remembered on the first call, so a layout place set later is not picked
  // up. With cx at 100 and dx -200, t 0 puts it at -100, t 0.25 at -50 and t 1 back at 100. x and
  // y stay unchanged.
  if (!wasRemembered) {
    startCX = dim->cx;
    startCY = dim->cy;
    wasRemembered = 1;
  }
  dim->cx = startCX + dx * (1 - t);
  dim->cy = startCY + dy * (1 - t);
}

void TGuiObject::SetState(int visibleFlag, int activeFlag) {
  visible = visibleFlag;
  active = activeFlag;
}

void TGuiObject::_InitPosByAlign() {
  auto target = pinTo.lock();
  if (!target || !standardProps) return;
  const TDim& p = *target->dim;
  const float ax = OffX(standardProps->addDim), ay = OffY(standardProps->addDim);
  // Aligned means inside the target's rectangle, touching the named side and centred along it,
  // before ADDDIM is added. For a target at (100, 50) of 200 by 100 and an element of 40 by 20,
  // RIGHT gives x = 100 + 200 - 40 = 260 and y = 50 + 50 - 10 = 90.
  switch (standardProps->dimAlign) {
    case 1:  // LEFT
      dim->x = p.x + ax;
      dim->y = p.y + p.h / 2 - dim->h / 2 + ay;
      break;
    case 2:  // UP
      dim->x = p.x + p.w / 2 - dim->w / 2 + ax;
      dim->y = p.y + ay;
      break;
    case 3:  // DOWN
      dim->x = p.x + p.w / 2 - dim->w / 2 + ax;
      dim->y = p.y + p.h - dim->h + ay;
      break;
    case 4:  // RIGHT
      dim->x = p.x + p.w - dim->w + ax;
      dim->y = p.y + p.h / 2 - dim->h / 2 + ay;
      break;
    default:
      break;
  }
}

void TGuiObject::_InitPosition() {
  const auto& s = standardProps;
  if (!s) return;
  // An aligned element has no place until it is pinned: before that _InitPosByAlign returns
  // without a change, and PinMeTo runs this again.
  if (s->dimAlign != 0) {
    _InitPosByAlign();
    return;
  }
  dim->x = s->dim->x + OffX(s->addDim);
  dim->y = s->dim->y + OffY(s->addDim);
  // One level deep: the pinned-to element's own layout position, not its final place.
  if (auto target = pinTo.lock(); target && target->standardProps) {
    const auto& ts = target->standardProps;
    dim->x += ts->dim->x + OffX(ts->addDim);
    dim->y += ts->dim->y + OffY(ts->addDim);
  }
}

void TGuiObject::_InitDimByImg() {
  dim->w = GetImgWidth(standardProps->img);
  dim->h = GetImgHeight(standardProps->img);
}

void TGuiObject::_InitDimByTxt() {
  if (standardProps->font) SetDrawFont(standardProps->font);
  dim->w = static_cast<float>(MeasureTextWidth(standardProps->txt));
  dim->h = static_cast<float>(MeasureTextHeight(standardProps->txt));
}

void TGuiObject::InitDim() {
  // Must run before InitObject, which uses the width and height to find the centre. A picture
  // decides the size before a text does, and a width already set is kept.
  if (dim->w != 0 || !standardProps) return;
  if (standardProps->img) _InitDimByImg();
  else if (!standardProps->txt.empty()) _InitDimByTxt();
}

void TGuiObject::InitObject() {
  _InitPosition();
  dim->cx = dim->x + dim->w / 2;
  dim->cy = dim->y + dim->h / 2;
}

void TGuiObject::PinMeTo(const Ref<TGuiObject>& element) {
  if (!element) return;
  pinTo = element;
  // The target owns the pinned element through this list, while pinTo is only a weak link back.
  // The place is worked out again because it now depends on the target.
  element->objects->AddLast(shared_from_this());
  InitObject();
}

Ref<TProperties> TGuiObject::GetPropertiesByAction(int action) {
  for (const auto& set : properties)
    if (set && set->action == action) return set;
  return nullptr;
}

Ref<TProperties> TGuiObject::GetPropertiesByActionString(const std::string&) { return nullptr; }

// --- Picture values ------------------------------------------------------------------

void TGuiObject::_drawObjectScale(const Ref<TProperties>& set) {
  if (const auto& s = OwnOrStandard(*this, set, &TProperties::scale))
    SetDrawScale(s->sx * scaleX, s->sy * scaleY);
}

void TGuiObject::_drawObjectAlpha(const Ref<TProperties>& set, float factor) {
  const auto& a = OwnOrStandard(*this, set, &TProperties::alpha);
  // Set alpha 0.8, element alpha 0.5 and factor 0.5 multiply to 0.2.
  SetDrawAlpha((a ? a->a : 1) * alpha * factor);
}

void TGuiObject::_drawObjectRGB(const Ref<TProperties>& set) {
  SetDrawColorRGB(OwnOrStandard(*this, set, &TProperties::rgb));
}

// The target set has its own picture, so that one fades in by stepPer over the present one, which
// stays at its full alpha.
void TGuiObject::_drawNormalImages() {
  SetDrawBlend(BLEND_ALPHA);
  _drawObjectScale(actProps);
  _drawObjectRGB(actProps);
  _drawObjectAlpha(actProps, 1);
  DrawImg(actProps->img, dim->cx, dim->cy);
  _drawObjectScale(docProps);
  _drawObjectRGB(docProps);
  _drawObjectAlpha(docProps, stepPer);
  DrawImg(docProps->img, dim->cx, dim->cy);
}

void TGuiObject::_drawOnlyProps() {
  // actProps can be Null when an inactive element has no UNACTIVE set. The standard set stands in,
  // and storing it here serves _drawText as well.
  if (!actProps) actProps = standardProps;
  _drawObjectScale(actProps);
  _drawObjectRGB(actProps);
  _drawObjectAlpha(actProps, 1);
  DrawImg(actProps->img, dim->cx + OffX(actProps->addDim), dim->cy + OffY(actProps->addDim));
}

void TGuiObject::_drawProperScale(const Ref<TProperties>& from, const Ref<TProperties>& to) {
  BlendScale(*this, &TProperties::scale, from, to);
}

void TGuiObject::_drawProperRGB(const Ref<TProperties>& from, const Ref<TProperties>& to) {
  BlendRGB(*this, &TProperties::rgb, from, to);
}

void TGuiObject::_drawProperAlpha(const Ref<TProperties>& from, const Ref<TProperties>& to) {
  SetDrawAlpha(BlendAlpha(*this, &TProperties::alpha, from, to) * alpha);
}

void TGuiObject::_drawImageStep() {
  _drawProperScale(actProps, docProps);
  _drawProperRGB(actProps, docProps);
  _drawProperAlpha(actProps, docProps);
  DrawImg(actProps->img, dim->cx + CountXStep(actProps, docProps),
          dim->cy + CountYStep(actProps, docProps));
}

float TGuiObject::CountXStep(const Ref<TProperties>& from, const Ref<TProperties>& to) {
  // An offset going from 4 to 10 has moved 3 at stepPer 0.5. This is the move beyond from's own
  // offset, not the place itself.
  return (OffX(to->addDim) - OffX(from->addDim)) * stepPer;
}

float TGuiObject::CountYStep(const Ref<TProperties>& from, const Ref<TProperties>& to) {
  return (OffY(to->addDim) - OffY(from->addDim)) * stepPer;
}

void TGuiObject::_drawImage() {
  if (actProps && docProps) {
    // A target with a picture is faded in over the present one; a target without one keeps the
    // present picture and blends only its scale, colour, alpha and offset.
    if (docProps->img) _drawNormalImages();
    else if (actProps->img) _drawImageStep();
    return;
  }
  _drawOnlyProps();
}

// --- Text values ---------------------------------------------------------------------

void TGuiObject::_drawMyText(const std::string& text, float x, float y) {
  if (text.empty()) return;
  // (x, y) is the centre: a text 80 wide at x 100 starts at 60. The size is measured with the draw
  // font, so the font must be set before calling.
  DrawTextAt(text, x - MeasureTextWidth(text) / 2, y - MeasureTextHeight(text) / 2);
}

void TGuiObject::_drawTextScale(const Ref<TProperties>& set) {
  if (const auto& s = OwnOrStandard(*this, set, &TProperties::tScale))
    SetDrawScale(s->sx * scaleX, s->sy * scaleY);
}

void TGuiObject::_drawTextAlpha(const Ref<TProperties>& set, float factor) {
  const auto& a = OwnOrStandard(*this, set, &TProperties::tAlpha);
  SetDrawAlpha((a ? a->a : 1) * alpha * factor);
}

void TGuiObject::_drawTextRGB(const Ref<TProperties>& set) {
  if (const auto& c = OwnOrStandard(*this, set, &TProperties::tRgb)) SetDrawColorRGB(c);
}

void TGuiObject::_drawTextRGBOutline(const Ref<TProperties>& set) {
  if (const auto& c = OwnOrStandard(*this, set, &TProperties::outRgb)) SetDrawColorRGB(c);
}

void TGuiObject::_drawTextFont(const Ref<TProperties>& set) {
  if (const auto& f = OwnOrStandard(*this, set, &TProperties::font)) SetDrawFont(f);
}

namespace {

// The shadow of a text drawn at (x, y): black, offset by the shadow's own offset.
void DrawShadowAt(TGuiObject& element, const Ref<TShadow>& shadow, float factor,
                  const std::string& text, float x, float y) {
  if (!shadow) return;
  // This changes the draw colour and alpha, so callers set the text's own after the shadow, not
  // before.
  SetDrawColor(0, 0, 0);
  SetDrawAlpha(factor * shadow->a * element.alpha);
  element._drawMyText(text, x + shadow->x, y + shadow->y);
}

float TextX(const TGuiObject& e, const Ref<TProperties>& set) {
  return e.dim->cx + OffX(set->addDim) + OffX(set->textAddDim);
}
float TextY(const TGuiObject& e, const Ref<TProperties>& set) {
  return e.dim->cy + OffY(set->addDim) + OffY(set->textAddDim);
}

}  // namespace

void TGuiObject::_drawTextShadow(const Ref<TProperties>& set, float factor) {
  DrawShadowAt(*this, set->tShadow, factor, set->txt, TextX(*this, set), TextY(*this, set));
}

void TGuiObject::_drawNormalTexts() {
  SetDrawBlend(BLEND_ALPHA);
  const auto& from = actProps;
  const auto& to = docProps;
  const float fx = TextX(*this, from), fy = TextY(*this, from);
  _drawTextScale(from);
  _drawTextFont(from);
  // Unlike the pictures, the old text fades out while the new one comes in: at stepPer 0.25 their
  // weights are 0.75 and 0.25.
  _drawTextShadow(from, 1 - stepPer);
  _drawTextAlpha(from, 1 - stepPer);
  _drawTextRGB(from);
  _drawMyText(from->txt, fx, fy);
  if (from->txt.empty() && to->txt.empty()) return;
  // A target set without a text of its own shows the text it blends from.
  const bool ownText = !to->txt.empty();
  const std::string& text = ownText ? to->txt : from->txt;
  const float tx = ownText ? TextX(*this, to) : fx, ty = ownText ? TextY(*this, to) : fy;
  _drawTextScale(to);
  _drawTextFont(to);
  DrawShadowAt(*this, to->tShadow, stepPer, text, tx, ty);
  _drawTextAlpha(to, stepPer);
  _drawTextRGB(to);
  _drawMyText(text, tx, ty);
}

void TGuiObject::_drawTextProps(const Ref<TProperties>& set) {
  if (set->txt.empty()) return;
  _drawTextScale(set);
  _drawTextFont(set);
  _drawTextShadow(set, 1);
  _drawTextAlpha(set, 1);
  _drawTextRGB(set);
  _drawMyText(set->txt, TextX(*this, set), TextY(*this, set));
}

void TGuiObject::_drawTextPropsOutline(const Ref<TProperties>& set,
                                       const Ref<TProperties>& second) {
  // The outline is four copies one pixel off along the diagonals, drawn before the text so that it
  // lies under it. It needs a text in the set itself and an outline colour there or in the
  // standard set.
  if (set->txt.empty() || !(set->outRgb || standardProps->outRgb)) return;
  _drawTextScale(set);
  _drawTextAlpha(set, 1);
  _drawTextRGBOutline(set);
  _drawTextFont(set);
  float x = TextX(*this, set), y = TextY(*this, set);
  if (second) {
    x += CountXStep(set, second);
    y += CountYStep(set, second);
  }
  static const float offsets[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
  for (const auto& o : offsets) _drawMyText(set->txt, x + o[0], y + o[1]);
}

void TGuiObject::_drawProperTextScale(const Ref<TProperties>& from, const Ref<TProperties>& to) {
  BlendScale(*this, &TProperties::tScale, from, to);
}

void TGuiObject::_drawProperTextRGB(const Ref<TProperties>& from, const Ref<TProperties>& to) {
  BlendRGB(*this, &TProperties::tRgb, from, to);
}

void TGuiObject::_drawProperTextAlpha(const Ref<TProperties>& from, const Ref<TProperties>& to) {
  SetDrawAlpha(BlendAlpha(*this, &TProperties::tAlpha, from, to) * alpha);
}

void TGuiObject::_drawProperTextShadow(const Ref<TProperties>& from, const Ref<TProperties>& to) {
  // Drawn under the blended text: the text blended from, at its place plus the step.
  const float x = TextX(*this, from) + CountXStep(from, to);
  const float y = TextY(*this, from) + CountYStep(from, to);
  // The shadow's strength follows the text alpha. With one in both sets it is interpolated, 1 to
  // 0.5 giving 0.75 at stepPer 0.5, and from's shadow is used. If only one set has it, that set's
  // shadow is drawn at factor 1. With neither, the standard set gives both shadow and alpha.
  if (from->tAlpha && to->tAlpha) {
    DrawShadowAt(*this, from->tShadow, Lerp(from->tAlpha->a, to->tAlpha->a, stepPer), from->txt,
                 x, y);
  } else if (from->tAlpha || to->tAlpha) {
    const auto& set = from->tAlpha ? from : to;
    DrawShadowAt(*this, set->tShadow, 1, from->txt, x, y);
  } else {
    const auto& s = standardProps;
    DrawShadowAt(*this, s->tShadow, s->tAlpha ? s->tAlpha->a : 1, from->txt, x, y);
  }
}

void TGuiObject::_drawTextStep() {
  _drawTextPropsOutline(actProps, docProps);
  _drawProperTextScale(actProps, docProps);
  // docProps has no font on this path, or _drawText would have chosen _drawNormalTexts.
  _drawTextFont(actProps);
  _drawProperTextShadow(actProps, docProps);
  _drawProperTextRGB(actProps, docProps);
  _drawProperTextAlpha(actProps, docProps);
  _drawMyText(actProps->txt, TextX(*this, actProps) + CountXStep(actProps, docProps),
              TextY(*this, actProps) + CountYStep(actProps, docProps));
}

void TGuiObject::_drawText() {
  if (actProps && docProps) {
    // A font alone is enough for the crossfade, as one font cannot be interpolated into another.
    if (!docProps->txt.empty() || docProps->font) _drawNormalTexts();
    else if (!actProps->txt.empty()) _drawTextStep();
    return;
  }
  if (!actProps) actProps = standardProps;
  _drawTextPropsOutline(actProps, nullptr);
  _drawTextProps(actProps);
}

void TGuiObject::draw() {
  // standardProps is the last fallback of the drawing methods and is read there without a test.
  if (!visible || !standardProps) return;
  SetDrawRotation(0);
  SetDrawBlend(BLEND_ALPHA);
  _drawImage();
  // Clears the picture's tint, since the text methods leave the colour alone when no set gives
  // one.
  SetDrawColor(255, 255, 255);
  _drawText();
}

// --- The pointer and the blend -------------------------------------------------------

void TGuiObject::_updateOver() {
  if (!active) {
    over = clicked = holded = 0;
    // Both ends are the same set, so the UNACTIVE look comes at once, without a blend from the
    // standard one.
    actProps = docProps = GetPropertiesByAction(ACTION_UNACTIVE);
    return;
  }
  // Kept from the previous update: without it neither a continued hold nor its end could be told.
  const int wasHeld = holded;
  clicked = over = holded = 0;
  if (mouse && mouse->inDim(dim)) {
    over = 1;
    if (docProps) lastAction = docProps->action;
    const bool pressed = mouse->leftPressed > 0;
    if (mouse->leftHolded || pressed) {
      docProps = GetPropertiesByAction(ACTION_CLICK);
      // A hold counts only when the press began on this element: pressing elsewhere
      // and sliding over it is no click on it.
      holded = (pressed || wasHeld) ? 1 : 0;
    } else {
      docProps = GetPropertiesByAction(ACTION_OVER);
    }
    // Going from OVER to CLICK, or back, starts the blend anew at 0; staying on the same set lets
    // it run on.
    if (docProps && docProps->action != lastAction) per = 0;
    dPer = 1;
  } else {
    // docProps stays set here, so the blend runs backwards to the standard set until _updatePer
    // drops it at 0.
    dPer = 0;
    actProps = standardProps;
  }
  // A click is the end of a hold, not the press: the press sets holded, and the first update
  // without it reports clicked once.
  if (wasHeld && !holded) clicked = 1;
}

void TGuiObject::_updatePer() {
  EaseToward(per, dPer, stepDelta * frameDelta);
  // The sine makes the blend rise fast and settle slowly: per 0.5 gives about 0.71, while 0 and 1
  // stay as they are.
  stepPer = static_cast<float>(SinDegrees(90 * per));
  if (dPer == 0 && per == 0) docProps = nullptr;
}

void TGuiObject::update() {
  _updateOver();
  _updatePer();
}
