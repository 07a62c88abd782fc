// The sound cues and the two pieces of music: one table gives each its name (as the replay tool
// and the tests print it) and the sound file its player opens, in the order the players are opened.
// Everything else that lists the cues derives from this table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kerovan {

enum class Cue : int32_t {
  ShotCue,     // a fire key
  ClickCue,    // the exit command
  GameMusic,   // looped from the first game on
  TitleMusic,  // looped on the title screen
  StickCue,    // a shot joins a column
  HyuCue,      // a match is marked
  FailureCue,  // game over
  ShiftCue,    // an emptied column leaves the board
};

struct CueEntry {
  Cue cue;
  std::string_view name;
  std::string_view file;
};

inline constexpr std::array<CueEntry, 8> CueTable = {{
    {Cue::ShotCue, "ShotCue", "Shot.wav"},
    {Cue::ClickCue, "ClickCue", "Click.wav"},
    {Cue::GameMusic, "GameMusic", "Sound.mid"},
    {Cue::TitleMusic, "TitleMusic", "Music.mid"},
    {Cue::StickCue, "StickCue", "Stick.wav"},
    {Cue::HyuCue, "HyuCue", "Hyu.wav"},
    {Cue::FailureCue, "FailureCue", "Failure.wav"},
    {Cue::ShiftCue, "ShiftCue", "Shift.wav"},
}};

inline constexpr std::size_t CueCount = CueTable.size();

// The table is indexed by the cue: its rows stand in the order of the enumeration.
constexpr bool CueTableInEnumOrder() {
  for (std::size_t i = 0; i < CueCount; ++i) {
    if (static_cast<std::size_t>(CueTable[i].cue) != i) return false;
  }
  return true;
}
static_assert(CueTableInEnumOrder(), "CueTable must list the cues in the order of enum Cue");

constexpr std::size_t IndexOf(Cue cue) { return static_cast<std::size_t>(cue); }
constexpr std::string_view CueName(Cue cue) { return CueTable[IndexOf(cue)].name; }
constexpr std::string_view CueFile(Cue cue) { return CueTable[IndexOf(cue)].file; }
constexpr bool IsMusic(Cue cue) { return CueFile(cue).ends_with(".mid"); }

}  // namespace kerovan
