// Nothing of the game is left once it ends by a signal while its error box is up: the box runs in
// a child process holding a copy of the game's X connection, which would keep the game's windows
// on the screen as long as the box stayed.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GameRun.h"
#include "XServer.h"

namespace kerovan::testing {
namespace {

using namespace std::chrono_literals;

// The running processes of `program` (a process that has ended but not been reaped has no
// program any more).
std::vector<pid_t> ProcessesOf(const std::string& program) {
  const std::filesystem::path wanted = std::filesystem::canonical(program);
  std::vector<pid_t> found;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code error;
    if (std::filesystem::read_symlink(entry.path() / "exe", error) == wanted) {
      found.push_back(std::stoi(name));
    }
  }
  return found;
}

struct Ending {
  const char* name;
  int signal;
};

void PrintTo(const Ending& ending, std::ostream* out) { *out << ending.name; }

class NothingLeftBehind : public ::testing::TestWithParam<Ending> {
 protected:
  bool BoxShown() {
    for (const ScreenWindow& w : x_.Windows("Kerovan")) {
      if (w.viewable) return true;
    }
    return false;
  }

  XServer x_;
};

TEST_P(NothingLeftBehind, NoWindowBoxOrProcessOnceASignalEndsTheGame) {
  const size_t windowsBefore = x_.WindowCount();
  ASSERT_TRUE(ProcessesOf(KEROVAN_PROGRAM).empty()) << "another run of the program is going on";
  GameRun run(x_.DisplayName(), {"Music.mid"});
  run.Start();
  ASSERT_TRUE(WaitFor([&] { return BoxShown(); }, 30s)) << "no error box: " << run.ErrorOutput();
  ASSERT_EQ(ProcessesOf(KEROVAN_PROGRAM).size(), 2u) << "the box is not in a process of its own";

  run.Signal(GetParam().signal);
  EXPECT_TRUE(run.WaitForExit(2s)) << "the program runs on";
  EXPECT_TRUE(WaitFor(
      [&] { return x_.WindowCount() == windowsBefore && ProcessesOf(KEROVAN_PROGRAM).empty(); },
      2s))
      << x_.WindowCount() - windowsBefore << " windows and " << ProcessesOf(KEROVAN_PROGRAM).size()
      << " processes of the game are left";
  for (pid_t left : ProcessesOf(KEROVAN_PROGRAM)) kill(left, SIGKILL);
}

INSTANTIATE_TEST_SUITE_P(Signals, NothingLeftBehind,
                         ::testing::Values(Ending{"SIGTERM", SIGTERM}, Ending{"SIGINT", SIGINT},
                                           Ending{"SIGKILL", SIGKILL}),
                         [](const ::testing::TestParamInfo<Ending>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace kerovan::testing
