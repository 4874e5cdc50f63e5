// The reach of the power-up chips by the upgrade level the player bought for them (the
// firing itself is the game screen's, in power_up_chips.cpp).
#pragma once

// Cells the dynamite reaches along each of the four ways from its own.
int DynamiteReach(int upgradeLevel);
// The radius of the bomb's blast (its square loses its corners beyond radius 1).
int BombRadius(int upgradeLevel);
