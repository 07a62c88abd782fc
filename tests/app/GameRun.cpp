// Starting and watching the real program.
#include "GameRun.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "core/Cues.h"

// Runs the program under test as a child process and watches it from outside. The constructor
// fills a working folder with sound files, and Start spawns the program there with an environment
// built afresh and standard error sent to a file, which ErrorOutput reads back. Environment
// overrides, arguments and the write restriction are read only in Start, so they must be set
// before it. The process id links the rest: it is above 0 from a successful Start until
// WaitForExit has seen the end, and signals and the destructor's kill go out only in that time.
extern char** environ;

namespace kerovan::testing {

namespace {
// Lowest byte first, as RIFF needs: 22050 is 0x5622, so four bytes come out as 22 56 00 00. Bits
// above the requested width are dropped.
void PutLe(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Highest byte first, as MIDI needs: 480 in two bytes comes out as 01 E0.
void PutBe(std::string& out, uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// 0.1 s of a quiet square wave, 16-bit mono at 22050 Hz.
std::string WaveFixture() {
  const uint32_t samples = 2205;
  std::string data;
  // The level flips every 25 samples, so a period is 50 samples, or 441 Hz. As signed 16-bit
  // values the two levels are 1024 and -1024.
  for (uint32_t i = 0; i < samples; ++i) PutLe(data, (i / 25) % 2 ? 0x0400 : 0xFC00, 2);
  std::string out = "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
  // for the data header make 36, plus 4410 bytes of samples.
  PutLe(out, 36 + static_cast<uint32_t>(data.size()), 4);
  out += "WAVEfmt ";
  PutLe(out, 16, 4);
  PutLe(out, 1, 2);
  PutLe(out, 1, 2);
  PutLe(out, 22050, 4);
  PutLe(out, 44100, 4);
  PutLe(out, 2, 2);
  PutLe(out, 16, 2);
  out += "data";
  PutLe(out, static_cast<uint32_t>(data.size()), 4);
  return out + data;
}

// One note of half a second, then the end of the track.
std::string MidiFixture() {
  // The length 0x83 0x60 is a variable-length number: 3 * 128 + 96 = 480 ticks, one quarter note
  // at the division written below, which lasts half a second at MIDI's default tempo. A braced
  // list keeps the zero bytes that a C string would end at.
  const std::string track = {0x00, '\x90', 60,   64,     '\x83', 0x60, '\x80',
                             60,   0,      0x00, '\xFF', 0x2F,   0x00};
  std::string out = "MThd";
  PutBe(out, 6, 4);
  PutBe(out, 0, 2);
  PutBe(out, 1, 2);
  PutBe(out, 480, 2);
  out += "MTrk";
  PutBe(out, static_cast<uint32_t>(track.size()), 4);
  return out + track;
}

std::vector<std::string> ChildEnvironment(const std::string& display, const std::string& dataHome,
                                          const std::string& configHome,
                                          const std::string& cacheHome) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string entry = *e;
    for (const char* name :
         {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=", "XDG_DATA_HOME=", "XDG_CONFIG_HOME=",
          "XDG_CACHE_HOME=", "SDL_AUDIODRIVER=", "ASAN_OPTIONS=", "LSAN_OPTIONS=", "LANGUAGE=",
          "LANG=", "LC_ALL=", "LC_MESSAGES="}) {
      // The "=" in each name makes the match exact: "LANG=" does not catch LANGUAGE, which
      // therefore has its own entry.
      if (entry.starts_with(name)) entry.clear();
    }
    if (!entry.empty()) env.push_back(entry);
  }
  // With no display the variable stays absent, rather than being set to an empty value.
  if (!display.empty()) env.push_back("DISPLAY=" + display);
  env.push_back("XDG_DATA_HOME=" + dataHome);
  env.push_back("XDG_CONFIG_HOME=" + configHome);
  env.push_back("XDG_CACHE_HOME=" + cacheHome);
  env.push_back("SDL_AUDIODRIVER=dummy");
  // The tests read the game's English words, whatever the machine's language.
  env.push_back("LC_ALL=C.UTF-8");
  // Leaks are looked for at the program's end; only those inside system libraries are let pass.
  env.push_back("LSAN_OPTIONS=suppressions=" KEROVAN_LSAN_SUPPRESSIONS ":print_suppressions=0");
  return env;
}
}  // namespace

void WriteSoundFiles(const std::string& folder, const std::vector<std::string>& leftOut) {
  const std::filesystem::path generated = KEROVAN_SOUND_DIR;
  // All or nothing: a single missing generated file turns every cue to fixtures, so the two kinds
  // never mix in one folder.
  bool useGenerated = std::all_of(CueTable.begin(), CueTable.end(), [&](const CueEntry& entry) {
    return std::filesystem::exists(generated / entry.file);
  });
  for (const CueEntry& entry : CueTable) {
    const std::string file(entry.file);
    if (std::find(leftOut.begin(), leftOut.end(), file) != leftOut.end()) continue;
    std::string path = folder + "/" + file;
    if (useGenerated) {
      std::filesystem::copy_file(generated / file, path);
    } else {
      WriteText(path, IsMusic(entry.cue) ? MidiFixture() : WaveFixture());
    }
  }
}

GameRun::GameRun(const std::string& display, const std::vector<std::string>& leftOut)
    : display_(display) {
  WriteSoundFiles(work_.Path().string(), leftOut);
}

void GameRun::FillScoreTable() {
  std::filesystem::create_directories(dataHome_.File("kerovan"));
  std::string table;
  for (int game = 1; game <= 10; ++game) {
    table += "best 2147483647 2026-01-01 00:00:00 2026-01-01_00-00-00.replay " +
             std::to_string(game) + " Unbeaten\n";
  }
  WriteText(ScoreFile(), table);
}

GameRun::~GameRun() {
  if (pid_ > 0) {
    // The guard above matters: kill with -1 would signal every process this user may signal. The
    // wait afterwards reaps the child, so no zombie is left.
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

void GameRun::Start() {
  std::vector<std::string> env = ChildEnvironment(display_, dataHome_.Path().string(),
                                                  configHome_.Path().string(), KEROVAN_MUSIC_CACHE);
  for (const std::string& entry : overrides_) {
    // The name keeps its "=", as in "XDG_CACHE_HOME=". Erasing before adding leaves one entry per
    // name, so the last override of a variable wins.
    const std::string name = entry.substr(0, entry.find('=') + 1);
    std::erase_if(env, [&](const std::string& e) { return e.starts_with(name); });
    env.push_back(entry);
  }
  std::vector<char*> envp;
  // These pointers lead into the strings of env, which must not change from here until the spawn.
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string program = KEROVAN_PROGRAM;
  std::vector<std::string> command = {program};
  for (std::string& argument : arguments_) command.push_back(argument);
  if (withoutWriteOverride_ && geteuid() == 0) {
    // The superuser's new program gets only the capabilities of the bounding set.
    command.insert(command.begin(), {"/usr/bin/setpriv", "--bounding-set=-dac_override", "--"});
  }
  // Built only once the command is complete, because inserting words at its front moves the
  // strings.
  std::vector<char*> argv;
  for (std::string& word : command) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, work_.Path().c_str());
  std::string errors = work_.File("stderr.txt");
  posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // posix_spawn returns the error number instead of setting errno.
  int failed = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) throw std::runtime_error("cannot start " + program + ": " + strerror(failed));
}

void GameRun::Signal(int signal) {
  if (pid_ > 0) kill(pid_, signal);
}

// The child is checked before the clock, so a timeout of 0 still looks once. After the end has
// been reported, a further call finds no child and gives nothing once its timeout is over.
std::optional<int> GameRun::WaitForExit(std::chrono::milliseconds timeout) {
  auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    int status = 0;
    if (pid_ > 0 && waitpid(pid_, &status, WNOHANG) == pid_) {
      // A reaped id may be given to another process, so it is forgotten at once.
      pid_ = -1;
      ExpectNoSanitizerReport();
      // Death by a signal is reported as shells do: SIGKILL, 9, gives 137.
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    if (std::chrono::steady_clock::now() > end) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

std::string GameRun::ErrorOutput() const { return ReadText(work_.File("stderr.txt")); }

// A leak, a memory error or undefined behaviour in the run fails the test, whatever its exit.
void GameRun::ExpectNoSanitizerReport() const {
  const std::string errors = ErrorOutput();
  for (const char* report : {"ERROR: LeakSanitizer", "ERROR: AddressSanitizer", "runtime error:"}) {
    EXPECT_EQ(errors.find(report), std::string::npos) << errors;
  }
}

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  auto end = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

// If the pipe cannot be opened, status keeps the caller's value; a shell that did not exit
// normally gives -1.
std::string CommandOutput(const std::string& command, int& status) {
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {};
  std::string output;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  const int raw = pclose(pipe);
  status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return output;
}

}  // namespace kerovan::testing
