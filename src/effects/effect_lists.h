// The process-wide lists of the board's effects and the one reset that tests call.
#pragma once

// Every effect list emptied and every effect picture dropped, as at the start of the run.
void ResetEffects();
