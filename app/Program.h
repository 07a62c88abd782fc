// The program's name, as its window titles and its messages give it.
#pragma once

namespace kerovan::app {

constexpr const char* ProgramName = "Kerovan";
// The command's name, as its folders (data, settings, cache) and the sound's messages give it.
constexpr const char* CommandName = "kerovan";

}  // namespace kerovan::app
