// The real program heard through SDL's disk audio driver under a private X server: a fire, a
// landing, a match and a column removal each leave their own cue in the captured output, found by
// the cue file's samples at the time the rules play it; the game music plays again at the end of
// each pass without a gap; the volume keys and the mute set the level heard, and the next start
// keeps it. The shots are planned with the rules from the deal the window shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

#include "GameRun.h"
#include "Oracle.h"
#include "ShotPlan.h"
#include "SoundMatch.h"
#include "SpaceKey.h"
#include "XServer.h"
#include "core/Layout.h"
#include "tests/audio/SoundFixtures.h"

namespace kerovan::testing {
namespace {

using namespace std::chrono_literals;

// The main window's client area at its first size: the stage, one to one.
constexpr int ClientWidth = StageWidth, ClientHeight = StageHeight;
constexpr int Rate = 44100;
// Where a cue sounds, its loudest part correlates with the capture at 0.7 to 0.9 over the music,
// elsewhere at most about 0.4; and it sounds at its file's level.
constexpr double Heard = 0.55;
constexpr int Quiet = 300;  // at or below this a frame is silence (full scale 32767)

int64_t MsToFrames(double ms) { return static_cast<int64_t>(ms * Rate / 1000); }
double FramesToMs(int64_t frames) { return static_cast<double>(frames) * 1000 / Rate; }

// The disk driver's file while the program writes it: 16-bit stereo frames at 44.1 kHz.
class DiskCapture {
 public:
  explicit DiskCapture(std::string path) : path_(std::move(path)) {}
  const std::string& Path() const { return path_; }

  // Frames written so far. The driver writes each buffer after mixing it, so a sound started now
  // lands at this frame or later.
  int64_t FramesNow() const {
    std::error_code error;
    const auto bytes = std::filesystem::file_size(path_, error);
    return error ? 0 : static_cast<int64_t>(bytes / 4);
  }

  // Left and right summed: a cue sounds alike on both sides.
  std::vector<float> Mono() const {
    std::ifstream in(path_, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<float> mono(bytes.size() / 4);
    for (size_t i = 0; i < mono.size(); ++i) {
      int16_t left, right;
      std::memcpy(&left, &bytes[4 * i], 2);
      std::memcpy(&right, &bytes[4 * i + 2], 2);
      mono[i] = (static_cast<float>(left) + static_cast<float>(right)) / 2;
    }
    return mono;
  }

 private:
  std::string path_;
};

// Where the output stream stands at this moment. The driver's file grows by two buffers at a time
// (its writes are buffered), so its length lags the mixer by up to 23 ms; the moments when the
// length steps up are exact, and from the last of them the stream runs on at 44.1 kHz.
class StreamClock {
 public:
  explicit StreamClock(const DiskCapture& capture)
      : thread_([this, &capture] {
          while (!stop_) {
            const int64_t frames = capture.FramesNow();
            {
              std::lock_guard<std::mutex> lock(mutex_);
              if (frames != frames_) {
                frames_ = frames;
                step_ = std::chrono::steady_clock::now();
              }
            }
            std::this_thread::sleep_for(250us);
          }
        }) {}
  ~StreamClock() {
    stop_ = true;
    thread_.join();
  }
  StreamClock(const StreamClock&) = delete;
  StreamClock& operator=(const StreamClock&) = delete;

  int64_t FramesNow() const {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::chrono::duration<double, std::milli> since =
        std::chrono::steady_clock::now() - step_;
    return frames_ + MsToFrames(since.count());
  }

 private:
  mutable std::mutex mutex_;
  int64_t frames_ = 0;
  std::chrono::steady_clock::time_point step_ = std::chrono::steady_clock::now();
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// The build's file of a cue.
std::string GeneratedFile(Cue cue) {
  return std::string(KEROVAN_SOUND_DIR) + "/" + std::string(CueFile(cue));
}

// The samples of a generated cue: a mono 16-bit PCM wave file at 44.1 kHz.
std::vector<float> ReadCue(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  auto word = [&](size_t at, int size) {
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
    return value;
  };
  bool pcm = false;
  for (size_t at = 12; at + 8 <= bytes.size(); at += 8 + word(at + 4, 4) + (word(at + 4, 4) & 1)) {
    const std::string id = bytes.substr(at, 4);
    if (id == "fmt ") {
      pcm = word(at + 8, 2) == 1 && word(at + 10, 2) == 1 && word(at + 12, 4) == Rate &&
            word(at + 22, 2) == 16;
    }
    if (id == "data" && pcm) {
      std::vector<float> samples(std::min<size_t>(word(at + 4, 4), bytes.size() - at - 8) / 2);
      for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<int16_t>(word(at + 8 + 2 * i, 2));
      }
      return samples;
    }
  }
  throw std::runtime_error(path + ": not a mono 16-bit PCM wave file at 44100 Hz");
}

class HeardRun {
 public:
  explicit HeardRun(XServer& x, const std::string& captureFile)
      : run(x.DisplayName()), capture(captureFile) {
    run.SetEnvironment("SDL_AUDIODRIVER", "disk");
    run.SetEnvironment("SDL_DISKAUDIOFILE", capture.Path());
  }
  GameRun run;
  DiskCapture capture;
};

class SoundInGame : public ::testing::Test {
 protected:
  std::optional<ScreenWindow> MainWindow() {
    std::optional<ScreenWindow> main;
    WaitFor(
        [&] {
          for (const ScreenWindow& w : x_.Windows("Kerovan")) {
            if (w.viewable && w.width == ClientWidth && w.height == ClientHeight) main = w;
          }
          return main.has_value();
        },
        30s);
    return main;
  }
  bool Shows(const ScreenWindow& main, Replay& replay) {
    return WaitFor(
        [&] {
          return SameAsStage(x_.Grab(main.x, main.y, ClientWidth, ClientHeight), replay.Stage(),
                             {0, 0, ClientWidth, ClientHeight});
        },
        30s);
  }
  // Enter starts a game; the replay whose deal the window shows, of the seconds around the key.
  std::unique_ptr<Replay> StartGame(const ScreenWindow& main) {
    const int64_t first = std::time(nullptr);
    x_.Keys({"Return"});
    // A busy machine reads the key a few seconds late.
    std::vector<std::unique_ptr<Replay>> games = StartedGames(first, first + 5, 0);
    std::unique_ptr<Replay> shown;
    WaitFor(
        [&] {
          Picture picture = x_.Grab(main.x, main.y, ClientWidth, ClientHeight);
          for (auto& game : games) {
            if (SameAsStage(picture, game->Stage(), {0, 0, ClientWidth, ClientHeight})) {
              shown = std::move(game);
              return true;
            }
          }
          return false;
        },
        30s);
    return shown;
  }

  XServer x_;
  kerovan::testing::TempFolder captureFolder_;
};

constexpr int PlanLimit = 20;  // shots; about 12 s of play

// How long the test takes from now when Enter is pressed in `second` and `plan` is played: the
// wait, then each shot's aim, fire and landing.
double TestMs(int64_t second, const std::vector<Shot>& plan) {
  double ms = 1000.0 * static_cast<double>(second - std::time(nullptr));
  for (const Shot& shot : plan) ms += 100 + shot.Milliseconds() + 150;
  return ms;
}

// The second of the next minute to press Enter in: of those planned in about two seconds, the
// one whose deal lets a column be emptied soonest (the wait for the second and the shots
// together); 0 if none does. Seconds that have passed while planning are given up.
int64_t ChooseSecond(std::vector<Shot>& plan) {
  const auto start = std::chrono::steady_clock::now();
  const int64_t last = std::time(nullptr) + 60;
  int64_t best = 0;
  for (int64_t second = std::time(nullptr) + 2; second < last; ++second) {
    if (second <= std::time(nullptr)) continue;
    std::vector<Shot> shots = PlanColumnRemoval(DealAt(second), PlanLimit);
    const bool bestGone = best <= std::time(nullptr);
    if (!shots.empty() && (bestGone || TestMs(second, shots) < TestMs(best, plan))) {
      plan = shots;
      best = second;
    }
    if (best > std::time(nullptr) && std::chrono::steady_clock::now() - start > 2s) break;
  }
  return best > std::time(nullptr) ? best : 0;
}

const char* KeyName(uint16_t key) { return key == Key::Left ? "Left" : "Right"; }

TEST_F(SoundInGame, FireLandingMatchAndColumnRemovalEachLeaveTheirCue) {
  HeardRun program(x_, captureFolder_.File("capture.raw"));
  GameRun& run = program.run;
  const DiskCapture& capture = program.capture;
  run.Start();
  std::optional<ScreenWindow> main = MainWindow();
  ASSERT_TRUE(main) << run.ErrorOutput();

  std::vector<Shot> plan;
  const auto planning = std::chrono::steady_clock::now();
  const int64_t second = ChooseSecond(plan);
  ASSERT_NE(second, 0) << "no deal of the next minute lets a column be emptied";
  std::printf("planned %zu shots in %.1f s, for Enter %lld s from now\n", plan.size(),
              std::chrono::duration<double>(std::chrono::steady_clock::now() - planning).count(),
              static_cast<long long>(second - std::time(nullptr)));
  std::this_thread::sleep_until(std::chrono::system_clock::from_time_t(second) + 200ms);
  std::unique_ptr<Replay> game = StartGame(*main);
  ASSERT_NE(game, nullptr) << "Enter did not show a new game's first frame";
  if (!(game->State() == DealAt(second))) {
    plan = PlanColumnRemoval(game->State(), PlanLimit);
    ASSERT_FALSE(plan.empty()) << "the deal shown lets no column be emptied within the plan";
  }

  SpaceKey space(x_.DisplayName(), main->id);
  const StreamClock clock(capture);
  // Each shot: aim, then fire once the shot sits in the cannon, then wait for the board to settle.
  std::vector<int64_t> fired;  // where the output stream stood at each fire key
  for (const Shot& shot : plan) {
    std::vector<std::string> aim;
    for (uint16_t key : shot.aim) {
      aim.push_back(KeyName(key));
      game->PressKey(key);
    }
    if (!aim.empty()) x_.Keys(aim);
    game->Ticks(1);
    std::this_thread::sleep_for(100ms);
    fired.push_back(clock.FramesNow());
    space.Press();
    game->PressKey(Key::Space);
    game->Ticks(shot.frames);
    std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(shot.Milliseconds())) +
                                150ms);
  }
  EXPECT_TRUE(Shows(*main, *game)) << "the game did not follow the planned shots";
  x_.Keys({"Escape"});
  EXPECT_EQ(run.WaitForExit(15s), 0) << run.ErrorOutput();
  const std::vector<float> heard = capture.Mono();

  struct Expected {
    Cue cue;
    size_t shot;
  };
  auto firstWith = [&](Cue cue) {
    for (size_t i = 0; i < plan.size(); ++i) {
      if (plan[i].Played(cue)) return i;
    }
    return plan.size();
  };
  const std::vector<Expected> expected = {{Cue::ShotCue, 0},
                                          {Cue::StickCue, 0},
                                          {Cue::HyuCue, firstWith(Cue::HyuCue)},
                                          {Cue::ShiftCue, plan.size() - 1}};
  for (const Expected& e : expected) {
    const std::string file(CueFile(e.cue));
    SCOPED_TRACE(file);
    ASSERT_LT(e.shot, plan.size());
    const std::vector<float> cue = ReadCue(GeneratedFile(e.cue));
    const double due = plan[e.shot].When(e.cue);
    const int64_t from = fired[e.shot] + MsToFrames(due - 20);
    const Match m = FindCue(heard, cue, from, fired[e.shot] + MsToFrames(due + 300));
    std::printf("%-10s shot %2zu: correlation %.2f, level %.2f; starts %.1f ms after %s\n",
                file.c_str(), e.shot, m.correlation, m.level,
                FramesToMs(m.at - fired[e.shot]) - due, due == 0 ? "the key" : "its frame was due");
    EXPECT_GE(m.correlation, Heard);
    EXPECT_NEAR(m.level, 1.0, 0.2);
  }

  // Every fire key's cue, and how long after the key it starts in the capture.
  const std::vector<float> shotCue = ReadCue(GeneratedFile(Cue::ShotCue));
  std::vector<double> delays;
  for (size_t i = 0; i < plan.size(); ++i) {
    const Match m = FindCue(heard, shotCue, fired[i] - MsToFrames(20), fired[i] + MsToFrames(100));
    if (m.correlation >= Heard) {
      delays.push_back(FramesToMs(m.at - fired[i]));
    } else {
      std::printf("fire key of shot %zu: best correlation %.2f, %.1f ms after the key\n", i,
                  m.correlation, FramesToMs(m.at - fired[i]));
    }
  }
  EXPECT_EQ(delays.size(), plan.size()) << "a fire key's cue was not heard";
  std::sort(delays.begin(), delays.end());
  if (!delays.empty()) {
    std::printf("fire key to its cue, %zu keys: least %.1f, median %.1f, most %.1f ms\n",
                delays.size(), delays.front(), delays[delays.size() / 2], delays.back());
  }

  // Before the first match, neither the match's cue nor the removal's is heard.
  const size_t matched = firstWith(Cue::HyuCue);
  for (const Cue later : {Cue::HyuCue, Cue::ShiftCue}) {
    const std::vector<float> cue = ReadCue(GeneratedFile(later));
    const Match m = FindCue(heard, cue, fired[0], fired[matched]);
    std::printf("%-10s before the first match: correlation %.2f\n",
                std::string(CueFile(later)).c_str(), m.correlation);
    EXPECT_LT(m.correlation, Heard) << CueFile(later);
  }
}

TEST_F(SoundInGame, GameMusicPlaysAgainAtTheEndOfEachPassWithoutAGap) {
  HeardRun music(x_, captureFolder_.File("capture.raw"));
  // A held chord of 1.5 s for the game music, so that several passes fit; a silent title piece,
  // so that whatever sounds after Enter is the game music.
  constexpr int PassMs = 1500;
  const std::string gameMusic = music.run.WorkFile(std::string(CueFile(Cue::GameMusic)));
  const std::string titleMusic = music.run.WorkFile(std::string(CueFile(Cue::TitleMusic)));
  std::filesystem::remove(gameMusic);
  test::WriteHeldChord(gameMusic, PassMs);
  std::filesystem::remove(titleMusic);
  test::WriteFile(titleMusic,
                  test::SmfBytes(480, {{test::Tempo(0, 500000), test::EndOfTrack(28800)}}));
  music.run.Start();
  std::optional<ScreenWindow> main = MainWindow();
  ASSERT_TRUE(main) << music.run.ErrorOutput();
  std::this_thread::sleep_for(300ms);
  const int64_t enter = music.capture.FramesNow();
  ASSERT_NE(StartGame(*main), nullptr) << "Enter did not start a game";
  std::this_thread::sleep_for(std::chrono::milliseconds(3 * PassMs + 1000));
  const int64_t end = music.capture.FramesNow();
  x_.Keys({"Escape"});
  EXPECT_EQ(music.run.WaitForExit(15s), 0) << music.run.ErrorOutput();

  const test::Capture out(music.capture.Path());
  const int64_t start = out.FirstSound(0, Quiet);
  ASSERT_GE(start, enter) << "sound before the game started";
  const double gap = FramesToMs(out.LongestQuiet(start, end, Quiet));
  std::printf("game music heard %.0f ms after Enter; %.1f s of it; longest gap %.1f ms\n",
              FramesToMs(start - enter), FramesToMs(end - start) / 1000, gap);
  EXPECT_GE(FramesToMs(end - start), 3 * PassMs) << "fewer than three passes were heard";
  EXPECT_LE(gap, 50);
}

// The shot's cue made a steady tone and every other sound silent: what a fire key leaves in the
// capture is the level of the sound. Full at first; the volume keys step it (by symbol: minus, the
// keypad's minus, the unshifted equals sign); M silences it and brings it back; the next start,
// with the same settings folder, comes back at that level and mute.
TEST_F(SoundInGame, MuteAndTheVolumeKeysSetTheLevelHeardAndTheNextStartKeepsIt) {
  constexpr int ToneMs = 400;
  auto prepare = [&](HeardRun& program) {
    for (const char* silent : {"Click.wav", "Stick.wav", "Hyu.wav", "Failure.wav", "Shift.wav"}) {
      test::WriteToneWav(program.run.WorkFile(silent), 440, 100, 0.0);
    }
    test::WriteToneWav(program.run.WorkFile("Shot.wav"), 440, ToneMs);
    const auto silence = test::SmfBytes(480, {{test::Tempo(0, 500000), test::EndOfTrack(960)}});
    for (const char* piece : {"Music.mid", "Sound.mid"}) {
      std::filesystem::remove(program.run.WorkFile(piece));
      test::WriteFile(program.run.WorkFile(piece), silence);
    }
  };
  // Each step's keys, then a fire key, its moment in the output stream noted; a move between
  // fires keeps the columns low. The run ends with F2 twice, each awaited in the settings file
  // `settings`: by then the last fire key has been acted on, heard or not.
  struct Step {
    std::vector<std::string> keys;
    const char* what;
  };
  auto play = [&](HeardRun& program, const std::vector<Step>& steps, const std::string& settings) {
    std::vector<int64_t> fired;
    program.run.Start();
    std::optional<ScreenWindow> main = MainWindow();
    EXPECT_TRUE(main) << program.run.ErrorOutput();
    if (!main) return fired;
    EXPECT_NE(StartGame(*main), nullptr) << "Enter did not start a game";
    const StreamClock clock(program.capture);
    for (const Step& step : steps) {
      std::vector<std::string> keys = step.keys;
      keys.push_back("Left");
      x_.Keys(keys);
      std::this_thread::sleep_for(200ms);
      fired.push_back(clock.FramesNow());
      x_.Keys({"space"});
      std::this_thread::sleep_for(1500ms);
    }
    for (const char* marks : {"ColourMarks=true", "ColourMarks=false"}) {
      x_.Keys({"F2"});
      EXPECT_TRUE(WaitFor([&] { return ReadText(settings).find(marks) != std::string::npos; }, 5s))
          << "F2 did not write " << marks;
    }
    std::this_thread::sleep_for(200ms);  // the stream runs on past the last key acted on
    x_.Keys({"Escape"});
    EXPECT_EQ(program.run.WaitForExit(15s), 0) << program.run.ErrorOutput();
    return fired;
  };
  // The tone's level after a fire key: its RMS past the fade-in, or 0 where nothing sounds.
  auto levelAfter = [&](const test::Capture& out, int64_t key) {
    const int64_t start = out.FirstSound(key, Quiet);
    if (start < 0 || start > key + MsToFrames(1300)) return 0.0;
    return out.Rms(start + MsToFrames(30), start + MsToFrames(ToneMs - 60));
  };

  HeardRun first(x_, captureFolder_.File("first.raw"));
  prepare(first);
  const std::vector<Step> firstSteps = {
      {{}, "at full volume"},
      {{"minus", "minus", "minus", "KP_Subtract", "KP_Subtract", "KP_Subtract", "equal"}, "at 5"},
      {{"m"}, "muted"},
      {{"m"}, "unmuted, at 5"},
      {{"KP_Add", "minus", "m"}, "muted again"},
  };
  const std::vector<int64_t> firstFired = play(first, firstSteps, first.run.SettingsFile());
  ASSERT_EQ(firstFired.size(), firstSteps.size());
  EXPECT_EQ(ReadText(first.run.SettingsFile()),
            "[Sound]\nVolume=5\nMute=true\n[Display]\nColourMarks=false\n");

  HeardRun second(x_, captureFolder_.File("second.raw"));
  prepare(second);
  second.run.SetEnvironment("XDG_CONFIG_HOME", first.run.ConfigHome().Path().string());
  const std::vector<Step> secondSteps = {{{}, "muted at the start"}, {{"m"}, "unmuted, at 5"}};
  const std::vector<int64_t> secondFired = play(second, secondSteps, first.run.SettingsFile());
  ASSERT_EQ(secondFired.size(), secondSteps.size());

  const test::Capture firstOut(first.capture.Path());
  const test::Capture secondOut(second.capture.Path());
  const double full = levelAfter(firstOut, firstFired[0]);
  ASSERT_GT(full, 1000) << "the shot's tone was not heard at full volume";
  // A silent fire key is followed by another step's heard fire, or by the end of its run: nothing
  // sounds from the key until then.
  struct Heard {
    const test::Capture& out;
    int64_t key;
    const char* what;
    double share;  // of the full level
    int64_t next;  // the next fire key, or the end of the capture
  };
  const Heard heard[] = {{firstOut, firstFired[1], firstSteps[1].what, 0.5, firstFired[2]},
                         {firstOut, firstFired[2], firstSteps[2].what, 0.0, firstFired[3]},
                         {firstOut, firstFired[3], firstSteps[3].what, 0.5, firstFired[4]},
                         {firstOut, firstFired[4], firstSteps[4].what, 0.0, firstOut.Frames()},
                         {secondOut, secondFired[0], secondSteps[0].what, 0.0, secondFired[1]},
                         {secondOut, secondFired[1], secondSteps[1].what, 0.5, secondOut.Frames()}};
  for (const Heard& h : heard) {
    const double level = levelAfter(h.out, h.key);
    std::printf("%-22s RMS %7.1f, %.3f of full (%.1f)\n", h.what, level, level / full, full);
    if (h.share == 0) {
      EXPECT_LE(h.out.Peak(h.key, h.next), Quiet) << h.what << ": not silent";
    } else {
      EXPECT_NEAR(level / full, h.share, 0.05) << h.what;
    }
  }
}

// Not run by default (a pass of the game music is 53 s): where the real game music's second pass
// starts, found by the first pass's own samples, and the quietest stretch around the join.
//   kerovan-app-sound-tests --gtest_also_run_disabled_tests --gtest_filter='*RealGameMusic*'
TEST_F(SoundInGame, DISABLED_RealGameMusicJoinsItsSecondPass) {
  HeardRun music(x_, captureFolder_.File("capture.raw"));
  music.run.Start();
  std::optional<ScreenWindow> main = MainWindow();
  ASSERT_TRUE(main) << music.run.ErrorOutput();
  const int64_t enter = music.capture.FramesNow();
  ASSERT_NE(StartGame(*main), nullptr);
  constexpr double PassMs = 53333.3;  // 32 bars at 144 beats a minute
  std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(PassMs) + 4000));
  x_.Keys({"Escape"});
  EXPECT_EQ(music.run.WaitForExit(15s), 0) << music.run.ErrorOutput();

  const std::vector<float> heard = music.capture.Mono();
  double worst = 0;
  for (double offsetMs : {500.0, 1000.0, 2000.0}) {
    const int64_t from = enter + MsToFrames(offsetMs);
    const std::vector<float> piece(heard.begin() + from, heard.begin() + from + 4096);
    const int64_t due = from + MsToFrames(PassMs);
    const Match m = FindCue(heard, piece, due - MsToFrames(500), due + MsToFrames(500));
    const double late = FramesToMs(m.at - due);
    worst = std::max(worst, std::abs(late));
    std::printf("%.1f s into pass 1 recurs %.1f ms %s one pass later (correlation %.2f)\n",
                offsetMs / 1000, std::abs(late), late >= 0 ? "after" : "before", m.correlation);
  }
  const test::Capture out(music.capture.Path());
  const int64_t join = enter + MsToFrames(PassMs);
  std::printf(
      "longest silence within 1 s of the join: %.1f ms\n",
      FramesToMs(out.LongestQuiet(join - MsToFrames(1000), join + MsToFrames(1000), Quiet)));
  EXPECT_LE(worst, 50);
}

}  // namespace
}  // namespace kerovan::testing
