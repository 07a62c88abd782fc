// The program's name, as its window titles and its messages give it.
#pragma once

namespace kerovan::app {

constexpr const char* ProgramName = "Kerovan";

}  // namespace kerovan::app
