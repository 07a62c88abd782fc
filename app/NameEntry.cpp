// The name entry's editing steps and the user's name from the system.
#include "app/NameEntry.h"

#include <pwd.h>
#include <unistd.h>

#include "app/ScoreTable.h"

namespace kerovan::app {

namespace {
constexpr char FirstCharacter = ' ';
constexpr int Characters = '~' - ' ' + 1;
}  // namespace

NameEntry::NameEntry(std::string_view name) : start_(CleanName(name)), name_(start_) {
  if (start_.find_first_not_of(' ') == std::string::npos) start_ = name_ = "Player";
}

void NameEntry::Type(char c) {
  if (IsNameCharacter(c) && name_.size() < MaxNameLength) name_ += c;
}

void NameEntry::Erase() {
  if (!name_.empty()) name_.pop_back();
}

void NameEntry::StepLetter(int steps) {
  if (name_.empty()) {
    name_ = "A";
    return;
  }
  const int at = name_.back() - FirstCharacter;
  name_.back() =
      static_cast<char>(FirstCharacter + ((at + steps) % Characters + Characters) % Characters);
}

void NameEntry::AddLetter() { Type(name_.empty() ? 'A' : name_.back()); }

// A name erased to nothing, or to spaces, is not a name: the one it started with stays.
void NameEntry::Accept() {
  if (name_.find_first_not_of(' ') == std::string::npos) name_ = start_;
  done_ = true;
}

void NameEntry::Keep() {
  name_ = start_;
  done_ = true;
}

std::string SystemUserName() {
  if (const passwd* user = getpwuid(getuid())) {
    std::string gecos = user->pw_gecos != nullptr ? user->pw_gecos : "";
    gecos = gecos.substr(0, gecos.find(','));  // the full name is the first of its fields
    std::string name = CleanName(gecos);
    if (name.find_first_not_of(' ') != std::string::npos) return name;
    name = CleanName(user->pw_name != nullptr ? user->pw_name : "");
    if (!name.empty()) return name;
  }
  return "Player";
}

}  // namespace kerovan::app
