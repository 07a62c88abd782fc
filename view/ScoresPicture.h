// The pictures of the score table that the window shows over the stage: the name entry at a game
// over that enters the table, and the table itself (rank, score, name, date), a row of it chosen to
// be watched. Drawn in the stage's font; the window places them (view/WindowOverlay's panel). The
// words are the player's language's (platform::Tr).
#pragma once

#include <SDL_rect.h>

#include <cstddef>
#include <cstdint>
#include <optional>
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

// The table as shown.
struct ScoresView {
  std::string title;
  std::vector<ScoreRow> rows;
  std::string footer;            // the statistics, in a line under the rows
  std::string help;              // the keys that act on the table
  std::optional<size_t> chosen;  // the row chosen to be watched: drawn on a bar
  std::string note;              // what became of the last try to watch it
};

class ScoresPicture {
 public:
  ScoresPicture();  // finds the stage font; throws std::runtime_error
  ScoresPicture(const ScoresPicture&) = delete;
  ScoresPicture& operator=(const ScoresPicture&) = delete;

  // "A new best game: SCORE", the name with its cursor, and how to end the entry.
  SurfacePtr NameEntry(int32_t score, const std::string& name, int maxLength) const;
  // The title, then each row ranked from 1, then the footer, the note and the help, each in a line
  // of its own when it is not empty.
  SurfacePtr Table(const ScoresView& view) const;
  // The row of `view`'s table at `point` of its picture, if any.
  std::optional<size_t> RowAt(const ScoresView& view, SDL_Point point) const;

 private:
  // Where the first row of the table begins in its picture.
  int FirstRowY() const;

  Face face_;
  Face big_;
};

}  // namespace kerovan::view
