// Falling leaves.
#include "effects/leaves.h"

#include "app/delta_time.h"
#include "platform/draw.h"
#include "platform/random.h"

Ref<TImage> leafImages[kLeafImages];
Ref<TList<TLeaf>> leafList = NewList<TLeaf>();

namespace {

// Below this the leaf is out of sight for good.
constexpr float kLeafGone = 900;

}  // namespace

Ref<TLeaf> TLeaf::CreateLeaf(float x) {
  Ref<TLeaf> leaf = NewInstance<TLeaf>();
  leaf->x = x;
  leaf->y = -150;
  // Drawn one by one in a fixed order (argument order is not defined in C++).
  leaf->n = RandomInt(0, kLeafImages - 1);
  leaf->ady = static_cast<float>(RandomInt(1, 3));
  leaf->adRot = static_cast<float>(RandomInt(3, 5));
  if (RandomInt(0, 1) == 1) leaf->adRot = -leaf->adRot;
  leaf->s = static_cast<float>(RandomDouble(0.25, 0.7));
  if (!leafList) leafList = NewList<TLeaf>();
  leaf->link = leafList->AddLast(leaf);
  return leaf;
}

void TLeaf::update() {
  y += ady * frameDelta;
  if (y > kLeafGone) {
    if (Ref<TLink<TLeaf>> mine = link.lock()) mine->Remove();
  }
  rot += adRot * frameDelta;
}

void TLeaf::draw(float dx) {
  update();
  SetDrawColor(255, 255, 255);
  SetDrawRotation(rot);
  SetDrawAlpha(1);
  SetDrawBlend(BLEND_ALPHA);
  SetDrawScale(s, s);
  if (n >= 0 && n < kLeafImages) DrawImageAt(leafImages[n], x + dx, y);
}

void DrawLeaves(float dx) {
  if (!leafList) return;
  // A leaf that falls out removes itself; the walk goes on past it.
  for (const Ref<TLeaf>& leaf : *leafList) leaf->draw(dx);
}

void SetupFrame() {}

void ResetLeaves() {
  if (leafList) leafList->Clear();
  else leafList = NewList<TLeaf>();
  for (Ref<TImage>& slot : leafImages) slot = nullptr;
}
