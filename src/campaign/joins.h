// How the campaign's screens join the application frame.
#pragma once

void JoinCampaign();
