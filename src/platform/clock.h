// The millisecond clock. Its origin varies from run to run (so boards do not repeat
// when the generator is seeded from it); it does not wrap for weeks.
#pragma once

int GetMillisecondClock();
void SleepMilliseconds(int ms);
