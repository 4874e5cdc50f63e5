// The board's joins with the application frame and the campaign.
#pragma once

void JoinMatch3();
