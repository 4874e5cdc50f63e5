// How the menus join the application frame.
#pragma once

void JoinMenus();
