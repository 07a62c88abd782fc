// Nothing of the game is left once it ends by a signal while its error box is up: the box runs in
// a child process holding a copy of the game's X connection, which would keep the game's windows
// on the screen as long as the box stayed.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "GameRun.h"
#include "XServer.h"

namespace kerovan::testing {
namespace {

using namespace std::chrono_literals;

// The fields of /proc/PID/stat after the command's name: the state first, then the parent's id;
// nothing for a process that has gone, also while its file was being read (which fails the read).
std::string StatAfterName(pid_t pid) {
  std::string stat;
  try {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    stat.assign(std::istreambuf_iterator<char>(in), {});
  } catch (const std::ios_base::failure&) {
    return "";
  }
  size_t close = stat.rfind(')');
  return close == std::string::npos ? "" : stat.substr(close + 2);
}

// Whether `pid` runs (a process that has ended but is not yet reaped does not).
bool Runs(pid_t pid) {
  const std::string stat = StatAfterName(pid);
  return !stat.empty() && stat[0] != 'Z' && stat[0] != 'X';
}

// The processes of `program` that `parent` started.
std::vector<pid_t> ChildrenRunning(const std::string& program, pid_t parent) {
  const std::filesystem::path wanted = std::filesystem::canonical(program);
  std::vector<pid_t> found;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = std::stoi(name);
    std::istringstream fields(StatAfterName(pid));
    std::string state;
    pid_t parentOfIt = 0;
    std::error_code error;
    if (fields >> state >> parentOfIt && parentOfIt == parent &&
        std::filesystem::read_symlink(entry.path() / "exe", error) == wanted) {
      found.push_back(pid);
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
  GameRun run(x_.DisplayName(), {"Music.mid"});
  run.Start();
  ASSERT_TRUE(WaitFor([&] { return BoxShown(); }, 30s)) << "no error box: " << run.ErrorOutput();
  const std::vector<pid_t> box = ChildrenRunning(KEROVAN_PROGRAM, run.Pid());
  ASSERT_EQ(box.size(), 1u) << "the box is not in a process of its own";

  run.Signal(GetParam().signal);
  EXPECT_TRUE(run.WaitForExit(10s)) << "the program runs on";
  EXPECT_TRUE(WaitFor([&] { return x_.WindowCount() == windowsBefore && !Runs(box[0]); }, 10s))
      << x_.WindowCount() - windowsBefore << " windows of the game are left; its box "
      << (Runs(box[0]) ? "runs on" : "has ended");
  if (Runs(box[0])) kill(box[0], SIGKILL);
}

INSTANTIATE_TEST_SUITE_P(Signals, NothingLeftBehind,
                         ::testing::Values(Ending{"SIGTERM", SIGTERM}, Ending{"SIGINT", SIGINT},
                                           Ending{"SIGKILL", SIGKILL}),
                         [](const ::testing::TestParamInfo<Ending>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace kerovan::testing
