// Boards written as text, the way the player sees them, and a fixture that starts a game on one.
//
// A board is a list of lines from a top row down to row 0. Each line is read from its right end:
// its last character is column 0 (the rightmost column on screen), and a short line leaves the
// columns to its left empty. '.' is an empty cell, '#' a burst tile, 'a'..'z' the kinds 0..25 and
// 'A'..'X' the kinds 26..49.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "RecordingShell.h"
#include "core/Game.h"
#include "core/GameState.h"
#include "core/Layout.h"

namespace kerovan::testing {

inline int32_t KindOf(char ch) {
  if (ch == '.') return NoPanel;
  if (ch == '#') return BurstKind;
  if (ch >= 'a' && ch <= 'z') return ch - 'a';
  if (ch >= 'A' && ch <= 'X') return 26 + (ch - 'A');
  ADD_FAILURE() << "no kind for '" << ch << "'";
  return NoPanel;
}

inline char CharOf(int32_t kind) {
  if (kind == NoPanel) return '.';
  if (kind == BurstKind) return '#';
  if (kind >= 0 && kind < 26) return static_cast<char>('a' + kind);
  if (kind >= 26 && kind < PictureKinds) return static_cast<char>('A' + (kind - 26));
  return '?';
}

// The eight rows of the playfield as text, row 7 first, thirteen characters each.
inline std::vector<std::string> BoardLines(const GameState& s) {
  std::vector<std::string> lines;
  for (int row = PlayRows - 1; row >= 0; --row) {
    std::string line;
    for (int col = PlayColumns - 1; col >= 0; --col) line += CharOf(s.Cells[row][col].Kind);
    lines.push_back(line);
  }
  return lines;
}

// A board picture brought to the form BoardLines gives, for comparing.
inline std::vector<std::string> Board(const std::vector<std::string_view>& lines) {
  EXPECT_LE(lines.size(), static_cast<size_t>(PlayRows)) << "a board has eight rows";
  if (lines.size() > static_cast<size_t>(PlayRows)) return {};
  std::vector<std::string> out(PlayRows - lines.size(), std::string(PlayColumns, '.'));
  for (std::string_view line : lines) {
    EXPECT_LE(line.size(), static_cast<size_t>(PlayColumns)) << line;
    out.push_back(std::string(PlayColumns - line.size(), '.') + std::string(line));
  }
  return out;
}
inline std::vector<std::string> Board(std::initializer_list<std::string_view> lines) {
  return Board(std::vector<std::string_view>(lines));
}

// Sets the kinds of the whole board (column 13 and the rows above 7 empty) from a picture, and
// `LiveColumns` to the columns up to the leftmost one that holds a panel: in a game every column
// in play holds panels, and the column pass would take out an empty one. Positions stay.
inline void SetBoard(GameState& s, const std::vector<std::string_view>& lines) {
  for (auto& row : s.Cells)
    for (Cell& cell : row) cell.Kind = NoPanel;
  std::vector<std::string> rows = Board(lines);
  s.LiveColumns = 0;
  for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
    const std::string& line = rows[PlayRows - 1 - row];
    for (int col = 0; col < PlayColumns; ++col) {
      s.Cells[row][col].Kind = KindOf(line[PlayColumns - 1 - col]);
      if (s.Cells[row][col].Kind != NoPanel && col + 1 > s.LiveColumns) s.LiveColumns = col + 1;
    }
  }
}
inline void SetBoard(GameState& s, std::initializer_list<std::string_view> lines) {
  SetBoard(s, std::vector<std::string_view>(lines));
}

class CoreTest : public ::testing::Test {
 protected:
  static constexpr int64_t StartClock = 1700000000;

  // A game in progress, started from the title screen by Enter, on the given board (the deal's
  // board when none is given), with everything recorded so far forgotten.
  void StartGame() {
    shell_.clock = StartClock;
    game_.CreateMainWindow();
    game_.KeyDown(Key::Enter);
    Forget();
  }
  void StartGame(std::initializer_list<std::string_view> board) {
    StartGame();
    SetBoard(s_, board);
  }

  // A shot already in flight over the given column, its top edge at y before the next frame.
  void ShotInFlight(int32_t col, int32_t y, char kind) {
    s_.CannonX = CannonXFor(col);
    s_.ShotX = s_.CannonX + 12;
    s_.ShotY = y;
    s_.ShotKind = KindOf(kind);
    s_.ShotFlying = 1;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) game_.FrameTick();
  }
  void Seconds(int n) {
    for (int i = 0; i < n; ++i) game_.CountdownTick();
  }
  void Forget() {
    shell_.calls.clear();
    shell_.shots.clear();
    shell_.huds.clear();
    shell_.played.clear();
  }

  RecordingShell shell_;
  Game game_{shell_, shell_};
  GameState& s_ = game_.State();
};

// The calls of one quiet playing frame: nothing lands, nothing matches.
inline const std::vector<std::string> QuietFrame = {"fill black", "draw cannon", "draw shot", "hud",
                                                    "draw board"};

}  // namespace kerovan::testing
