// Every context of the table of controls, and its name in a test's messages.
#pragma once

#include <array>
#include <cstddef>

#include "app/Controls.h"

namespace kerovan::app {

inline constexpr std::array<Context, 9> AllContexts = {
    Context::Title,   Context::Game,      Context::Pause,
    Context::Dialog,  Context::Watching,  Context::WatchingPaused,
    Context::Options, Context::NameEntry, Context::ScoreTable};

inline const char* NameOf(Context context) {
  constexpr const char* Names[] = {"title",   "game",       "pause",
                                   "dialog",  "watching",   "watching paused",
                                   "options", "name entry", "score table"};
  return Names[static_cast<size_t>(context)];
}

}  // namespace kerovan::app
