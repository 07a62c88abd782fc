// Start-up and the run of the whole program, shared by the entry and the speed harness: the game,
// or the watching of a recording.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/Settings.h"
#include "audio/AudioDevice.h"

namespace kerovan::app {

class MainWindow;

// The sound as the program sets it up: its messages on standard error and its cache folder under
// the command's name, the message loop woken by the players' notifications, and the soundfont the
// settings name (else Debian's).
audio::AudioSetup GameAudio(const Settings& settings = {});

// Runs the game, recording the run; 0 when the player ends it, 1 when the start fails (no display,
// a missing face, the title music's player not open). `started` is called once the main window is
// shown.
int RunKerovan(const std::function<void(MainWindow&)>& started = {});

// Plays the recording at `path` in the window until Esc, from its `game`-th game (the ones before
// run unseen): 0 then, 1 when the start fails, 2 when the file cannot be read or is refused, or
// holds no such game (with the reason on standard error).
int WatchRecording(const std::string& path, int32_t game = 1);

// The entry's work: `kerovan`, `kerovan --watch FILE`, `kerovan --watch-best`, `kerovan --help`,
// `kerovan --version`; anything else prints the usage, status 2.
int RunCommandLine(int argc, char** argv);

}  // namespace kerovan::app
