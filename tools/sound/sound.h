// The three kinds of sound a description makes: effects (WAV), music and ambient loops
// (Ogg Vorbis).
#pragma once

#include "common/description.h"
#include "sound/dsp.h"

namespace snd {

Buffer RenderEffect(const art::Group& fx, art::Rng& rng);
// `loop` tells whether the piece repeats: then its tail is folded onto its start.
Buffer RenderMusic(const art::Group& piece, art::Rng& rng, bool loop);
Buffer RenderAmbient(const art::Group& amb, art::Rng& rng);

}  // namespace snd
