// The mini-game joins the application frame here.
#pragma once

void JoinMinigame();
