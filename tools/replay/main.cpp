// kerovan-replay: drives the real rules from a script (a file, or standard input), prints state
// dumps and draws the frames for PNG files; or checks a recording from anywhere and prints its
// games. Exit status 0 on success, 2 for a bad command line, script line or refused recording, 1
// for any other failure.
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "core/RecordingCheck.h"
#include "core/Script.h"
#include "platform/Files.h"
#include "tools/replay/Replay.h"

namespace {

using kerovan::replay::Options;

constexpr const char* Usage =
    "usage: kerovan-replay [--events] [--no-draw] [SCRIPT]\n"
    "       kerovan-replay --verify FILE\n";

struct CommandLine {
  Options options;
  bool verify = false;
  std::string script;  // empty: standard input
};

// Returns false for anything it does not know.
bool ParseCommandLine(int argc, char** argv, CommandLine& line) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--events") {
      line.options.events = true;
    } else if (arg == "--no-draw") {
      line.options.draw = false;
    } else if (arg == "--verify") {
      line.verify = true;
    } else if (arg.starts_with("-") || !line.script.empty()) {
      return false;
    } else {
      line.script = arg;
    }
  }
  const bool plain = !line.options.events && line.options.draw;
  return !line.verify || (plain && !line.script.empty());
}

// Runs every line; a bad line stops the run at that line, with the steps before it done.
int RunScript(std::istream& in, const std::string& name, const Options& options) {
  int lineNumber = 0;
  try {
    kerovan::replay::Replay replay(options, &std::cout);
    std::string text;
    while (std::getline(in, text)) {
      ++lineNumber;
      if (auto step = kerovan::replay::ParseLine(text)) replay.Run(*step);
    }
    replay.Start();
  } catch (const kerovan::replay::ScriptError& error) {
    std::cout.flush();
    std::cerr << "kerovan-replay: " << name << ':' << lineNumber << ": " << error.what() << '\n';
    return 2;
  } catch (const std::exception& error) {
    std::cout.flush();
    std::cerr << "kerovan-replay: ";
    if (lineNumber > 0) std::cerr << name << ':' << lineNumber << ": ";
    std::cerr << error.what() << '\n';
    return 1;
  }
  if (in.bad()) {
    std::cerr << "kerovan-replay: cannot read " << name << '\n';
    return 1;
  }
  return 0;
}

int RunScriptFile(const CommandLine& line) {
  if (line.script.empty()) return RunScript(std::cin, "<stdin>", line.options);
  std::ifstream file(line.script);
  if (!file) {
    std::cerr << "kerovan-replay: cannot open " << line.script << ": " << std::strerror(errno)
              << '\n';
    return 2;
  }
  return RunScript(file, line.script, line.options);
}

void PrintSummary(const kerovan::replay::Replay& replay,
                  const kerovan::replay::RecordingCheck& check) {
  using kerovan::replay::CompletenessText;
  if (check.day) std::cout << "daily deal of " << kerovan::replay::DayText(*check.day) << '\n';
  int number = 0;
  for (const kerovan::replay::GameRecord& game : replay.Shell().Games()) {
    std::cout << "game " << ++number << ": " << game.score << (game.over ? "" : " (not over)")
              << '\n';
  }
  const std::optional<int32_t> saved = replay.Shell().Outside().SavedHighScore();
  std::cout << "saved high score: " << (saved ? std::to_string(*saved) : "none") << '\n';
  std::cout << CompletenessText(check) << '\n';
}

// Checks a recording from anywhere, plays what it holds and prints its games.
int VerifyRecording(const std::string& path) {
  using namespace kerovan::replay;
  std::string bytes;
  try {
    bytes = kerovan::platform::ReadFileUpTo(path, MaxRecordingBytes);
  } catch (const std::exception& error) {
    std::cerr << "kerovan-replay: " << error.what() << '\n';
    return 2;
  }
  RecordingCheck check;
  try {
    check = CheckRecording(bytes);
  } catch (const RecordingError& error) {
    std::cerr << "kerovan-replay: " << RefusalText(path, error) << '\n';
    return 2;
  }
  Replay replay({.events = false, .draw = false});
  bytes.resize(check.playableBytes);
  std::istringstream lines(bytes);
  for (std::string text; std::getline(lines, text);) {
    if (auto step = ParseLine(text)) replay.Run(*step);
  }
  replay.Start();
  PrintSummary(replay, check);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CommandLine line;
  if (!ParseCommandLine(argc, argv, line)) {
    std::cerr << Usage;
    return 2;
  }
  const int status = line.verify ? VerifyRecording(line.script) : RunScriptFile(line);
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "kerovan-replay: cannot write standard output\n";
    return 1;
  }
  return status;
}
