// The whole platform layer: what the game stands on.
#pragma once

#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/core.h"
#include "platform/dialogs.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/list.h"
#include "platform/lua_host.h"
#include "platform/mathx.h"
#include "platform/object.h"
#include "platform/random.h"
#include "platform/strings.h"
