// The server runs in the foreground as a child of the test; pactl and parec run as commands.
#include "PulseServer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <thread>

// Runs a PulseAudio server and the pactl and parec commands as child processes, all through one
// spawning helper, with results coming back as exit codes or as files in a temporary folder. The
// constructor puts the server's address into the test's environment first, because the commands
// inherit it from there. Starting polls until the server answers; listing streams and recording
// depend on that. The stored process id tells whether there is a server to kill.
extern char** environ;

namespace kerovan::testing {

namespace {

// Starts `arguments` with its standard output and error going to files, in the test's environment
// with `overrides` ("NAME=value") over it.
pid_t Spawn(const std::vector<std::string>& arguments, const std::string& output,
            const std::string& errors, std::vector<std::string> overrides = {}) {
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  // The pointers lead into the strings of `overrides`, this function's own copy, which must stay
  // unchanged until the spawn below.
  for (std::string& entry : overrides) envp.push_back(entry.data());
  for (char** e = environ; *e != nullptr; ++e) {
    bool overridden = false;
    for (const std::string& entry : overrides) {
      // The length takes in the '=', so "HOME=/x" compares five characters and leaves a variable
      // such as HOMEPAGE alone. Each override therefore needs an '='.
      overridden |= std::strncmp(*e, entry.c_str(), entry.find('=') + 1) == 0;
    }
    if (!overridden) envp.push_back(*e);
  }
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Output is truncated, so a reader sees only this run; errors are appended, so server.log keeps
  // what earlier starts wrote.
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                   0644);
  pid_t pid = -1;
  // The error number is the return value, not errno.
  const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) {
    throw std::runtime_error("cannot start " + arguments[0] + ": " + std::strerror(failed));
  }
  return pid;
}

// Waits for the child and reaps it; one ended by a signal gives -1, so it never passes for
// success.
int ExitStatus(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool OnPath(const char* program) {
  return std::system((std::string("command -v ") + program + " > /dev/null").c_str()) == 0;
}

}  // namespace

PulseServer::PulseServer() {
  setenv("PULSE_SERVER", Address().c_str(), 1);
  setenv("PULSE_COOKIE", Cookie().c_str(), 1);
}

// Members are destroyed after this body, so the server is gone before its folder.
PulseServer::~PulseServer() {
  Kill();
  unsetenv("PULSE_SERVER");
  unsetenv("PULSE_COOKIE");
}

bool PulseServer::Installed() { return OnPath("pulseaudio") && OnPath("pactl") && OnPath("parec"); }

void PulseServer::Start() {
  // Its state and runtime files stay in the folder; as the superuser it must be told that it is
  // not the system's server.
  const std::string folder = folder_.Path().string();
  // Staying in the foreground makes `pid_` the server itself, which Kill needs. With -n only the
  // modules named here load; the sink name must match Record's "nul.monitor" and the socket
  // Address().
  pid_ = Spawn(
      {"pulseaudio", "--daemonize=no", "--system=false", "--exit-idle-time=-1", "-n",
       "--use-pid-file=no", "--load=module-null-sink sink_name=nul",
       "--load=module-native-protocol-unix auth-anonymous=1 socket=" + folder_.File("native")},
      "/dev/null", folder_.File("server.log"), {"XDG_RUNTIME_DIR=" + folder, "HOME=" + folder});
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end) {
    if (ExitStatus(Spawn({"pactl", "info"}, "/dev/null", "/dev/null")) == 0) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // `pid_` is still set here, so Kill or the destructor ends a server that never answered.
  throw std::runtime_error("the PulseAudio server did not answer: " +
                           ReadText(folder_.File("server.log")));
}

void PulseServer::Kill() {
  // kill() with -1 or 0 would signal whole groups of processes.
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  // Waiting ensures the old process has ended before a new Start uses the same socket path.
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

std::vector<std::string> PulseServer::Streams() const {
  const std::string list = folder_.File("streams.txt");
  // A failed pactl looks the same as a server without streams.
  if (ExitStatus(Spawn({"pactl", "list", "short", "sink-inputs"}, list, "/dev/null")) != 0) {
    return {};
  }
  std::vector<std::string> lines;
  std::string text = ReadText(list);
  // Empty lines are skipped and the last needs no newline: "a\n\nb" gives "a" and "b".
  for (std::size_t at = 0, end; at < text.size(); at = end + 1) {
    end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    if (end > at) lines.push_back(text.substr(at, end - at));
  }
  return lines;
}

// For 400 ms it waits for 17640 frames of 4 bytes, 70560 bytes. The result may be longer, or
// shorter if the deadline passes.
std::vector<int16_t> PulseServer::Record(int milliseconds) const {
  const std::string file = folder_.File("record.raw");
  const pid_t parec = Spawn({"parec", "--device=nul.monitor", "--raw", "--format=s16le",
                             "--rate=44100", "--channels=2", "--latency-msec=20"},
                            file, folder_.File("parec.log"));
  // Until the file holds that much: parec takes a while to start and connect on a busy machine.
  const std::uintmax_t wanted = static_cast<std::uintmax_t>(milliseconds) * 44100 / 1000 * 4;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds) +
                   std::chrono::seconds(30);
  std::error_code error;
  // While the file is missing, file_size returns the largest value, so only `error` keeps the loop
  // waiting.
  while (std::filesystem::file_size(file, error) < wanted || error) {
    if (std::chrono::steady_clock::now() > end) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // parec ends in order on SIGINT, and waiting for it means the file no longer grows when read.
  kill(parec, SIGINT);
  ExitStatus(parec);
  const std::string bytes = ReadText(file);
  std::vector<int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}

// Both channels count alike; an empty recording gives 0 instead of a division by zero.
double PulseServer::RecordLevel(int milliseconds) const {
  const std::vector<int16_t> samples = Record(milliseconds);
  double sum = 0;
  for (const int16_t sample : samples) sum += static_cast<double>(sample) * sample;
  return samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

}  // namespace kerovan::testing
