// A header that reaches outside the standard library and core/, for the include check to find.
#pragma once

#include <cstdint>

#include "core/GameState.h"
#include <SDL2/SDL.h>
#include "view/StagePainter.h"
