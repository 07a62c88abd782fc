// The pictures of the score table that the window shows over the stage: the name entry at a game
// over that enters the table, and the table itself (rank, score, name, date). Drawn in the stage's
// font; the window places them (view/WindowOverlay's panel).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "view/Fonts.h"
#include "view/Surface.h"

namespace kerovan::view {

struct ScoreRow {
  int32_t score = 0;
  std::string name;
  std::string when;    // "YYYY-MM-DD HH:MM"
  bool fresh = false;  // the game just entered: drawn in another colour
};

class ScoresPicture {
 public:
  ScoresPicture();  // finds the stage font; throws std::runtime_error
  ScoresPicture(const ScoresPicture&) = delete;
  ScoresPicture& operator=(const ScoresPicture&) = delete;

  // "A new best game: SCORE", the name with its cursor, and how to end the entry.
  SurfacePtr NameEntry(int32_t score, const std::string& name, int maxLength) const;
  // The title, then each row ranked from 1, then `footer` (the statistics) and the keys that end
  // it.
  SurfacePtr Table(const std::string& title, const std::vector<ScoreRow>& rows,
                   const std::string& footer = "") const;

 private:
  Face face_;
  Face big_;
};

}  // namespace kerovan::view
