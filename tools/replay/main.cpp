// kerovan-replay: drives the real rules from a script (a file, or standard input), prints state
// dumps and draws the frames for PNG files. Exit status 0 on success, 2 for a bad command line or
// script line, 1 for any other failure.
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "tools/replay/Replay.h"
#include "tools/replay/Script.h"

namespace {

using kerovan::replay::Options;

constexpr const char* Usage = "usage: kerovan-replay [--events] [--no-draw] [SCRIPT]\n";

struct CommandLine {
  Options options;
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
    } else if (arg.starts_with("-") || !line.script.empty()) {
      return false;
    } else {
      line.script = arg;
    }
  }
  return true;
}

// Runs every line; a bad line stops the run at that line, with the steps before it done.
int RunScript(std::istream& in, const std::string& name, const Options& options) {
  int lineNumber = 0;
  try {
    kerovan::replay::Replay replay(options, &std::cout);
    replay.Start();
    std::string text;
    while (std::getline(in, text)) {
      ++lineNumber;
      if (auto step = kerovan::replay::ParseLine(text)) replay.Run(*step);
    }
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

}  // namespace

int main(int argc, char** argv) {
  CommandLine line;
  if (!ParseCommandLine(argc, argv, line)) {
    std::cerr << Usage;
    return 2;
  }
  int status = 0;
  if (line.script.empty()) {
    status = RunScript(std::cin, "<stdin>", line.options);
  } else {
    std::ifstream file(line.script);
    if (!file) {
      std::cerr << "kerovan-replay: cannot open " << line.script << ": " << std::strerror(errno)
                << '\n';
      return 2;
    }
    status = RunScript(file, line.script, line.options);
  }
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "kerovan-replay: cannot write standard output\n";
    return 1;
  }
  return status;
}
