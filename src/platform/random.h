// The one random generator: the minimal-standard generator (multiplier 48271,
// modulus 2^31-1, initial state 0x1234). Every draw first moves the state on:
// state = state * 48271 mod (2^31 - 1), then uses v = state - 1 (0 <= v < 2^31 - 2).
#pragma once

// The seed taken modulo 2^31-1 into 0 .. 2^31-2 (negative seeds too); a seed that would
// lock the generator (0 or a multiple of the modulus) gives the initial state 0x1234.
void SetRandomSeed(int seed);
int GetRandomState();
// Uniform in the inclusive range; the bounds may come in either order. With
// n = high - low + 1: low + v mod n, where a draw with v >= (2^31 - 2) - (2^31 - 2) mod n
// is thrown away and drawn again (so every value is equally likely). A range wider
// than 2^31 - 2 takes v = v1 * (2^31 - 2) + v2 from two draws, the same way.
int RandomInt(int low, int high);
// Uniform in [low, high): low + (v / (2^31 - 2)) * (high - low), one draw; a result
// that rounds up to high becomes the next double below it.
double RandomDouble(double low, double high);
