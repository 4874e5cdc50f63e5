// How the board's effects join the application frame: their lists made by the main
// routine, their pictures read by the loading table, their reset.
#pragma once

void JoinEffects();
