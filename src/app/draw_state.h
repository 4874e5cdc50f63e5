// The drawing state most pictures and lines are drawn in.
#pragma once

// White, upright, unscaled and alpha-blended, at `alpha`. Unlike ResetDrawState it keeps
// the origin, the viewport and the font, which a screen may have set for the whole frame.
void PlainDrawState(float alpha = 1);
