// The board's joins with the application frame and the campaign.
#pragma once

void JoinMatch3();

// The game screen's calls into the power-up bar and the power-ups (power_up_bar.cpp).
void JoinPowerUpBar();
