// The name asked for at a game over that enters the score table: up to MaxNameLength characters the
// stage's font shows. The keyboard types and erases; a gamepad or the mouse picks letters from the
// row of letters (up and down change the last letter, right adds one, left erases). Enter accepts
// what is shown; Esc gives back the name the entry started with.
#pragma once

#include <string>
#include <string_view>

namespace kerovan::app {

class NameEntry {
 public:
  // Starts with `name` (cleaned to what a name may hold).
  explicit NameEntry(std::string_view name);

  const std::string& Name() const { return name_; }
  bool Done() const { return done_; }

  void Type(char c);  // ignored when not a name character or when the name is full
  void Erase();
  // The last letter one step on (or back) through the characters a name may hold; on an empty name
  // the first step adds one.
  void StepLetter(int steps);
  void AddLetter();  // a copy of the last letter (or 'A') to be changed with StepLetter
  void Accept();
  void Keep();  // back to the name it started with, and done

 private:
  std::string start_;
  std::string name_;
  bool done_ = false;
};

// The name the system knows the user by (the full name of the password entry, else the login),
// cleaned; "Player" when neither gives anything.
std::string SystemUserName();

}  // namespace kerovan::app
