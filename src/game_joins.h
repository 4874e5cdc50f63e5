// Every folder above the application frame joins it here (app/joins.h), before the main
// routine: in the game from main.cpp, in the tests from the game fixture.
#pragma once

void JoinGame();
