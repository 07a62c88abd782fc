// The high-score file "KRV.INI" in the user's data folder: section "HIGHSCORE", key "KRVHS".
#pragma once

#include <cstdint>
#include <iostream>
#include <string>

namespace kerovan::app {

class HighScoreFile {
 public:
  // The file in the user's data folder for this program.
  HighScoreFile();
  // The file in `folder`, saying what cannot be read on `messages`.
  explicit HighScoreFile(std::string folder, std::ostream& messages = std::cerr);

  const std::string& Path() const { return path_; }

  // The stored high score, or `defaultValue` when there is no usable one. A file that is there but
  // cannot be read (no regular file, too large, no permission) is said once per run.
  int32_t Read(int32_t defaultValue) const;
  // Stores `value`, creating the folder when needed. Throws std::runtime_error naming the file.
  void Write(int32_t value) const;
  // Stores the larger of `value` and the score the file holds now: another copy of the game may
  // have stored a higher one since this one read it.
  void WriteKeepingHigher(int32_t value) const;

 private:
  void SayUnreadable(const std::string& reason) const;

  std::string folder_;
  std::string path_;
  std::ostream* messages_;
  mutable bool unreadableSaid_ = false;
};

}  // namespace kerovan::app
