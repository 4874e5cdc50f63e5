// The profiles join the application frame: the profile list and the name entry dialog as
// screen objects, the profile list read at start-up and at the end of loading, the
// campaign steps of the main loop, the profiles' part of SaveAll and the resets.
#pragma once

void JoinProfiles();
