// The one random generator: the minimal-standard generator (multiplier 48271,
// modulus 2^31-1, initial state 0x1234).
#pragma once

// A seed that would lock the generator (0 or a multiple of the modulus) is mapped to a
// valid state.
void SetRandomSeed(int seed);
int GetRandomState();
// Uniform in the inclusive range; the bounds may come in either order.
int RandomInt(int low, int high);
// Uniform in [low, high).
double RandomDouble(double low, double high);
