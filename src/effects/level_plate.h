// The plate at the top of the game screen and the map that names the level being played.
#pragma once

#include <string>

#include "platform/object.h"

class TImage;
class TImageFont;

// `plate` with its top-left corner at (730, 13), then `caption` in `font` centred on x 824
// (half its width truncated) at y 30 over its shadow, all at `alpha`; a caption wider than
// the plate's face takes a smaller size of the font, its middle where the full size has
// it. Without a font, the plate alone. Leaves the font set and, after a caption, white at
// alpha 1.
void DrawLevelPlate(const Ref<TImage>& plate, const Ref<TImageFont>& font, const std::string& caption,
                    float alpha);
