// Start-up in its fixed order: application, title, the game's pause, the game's shell, main window
// (its components, the run set up, the title music), the hidden dialog, the run's recorder, then
// show the main window and run the message loop. Watching a recording starts the same way with the
// watching shell, no dialog and no recorder.
#include "app/Start.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameOverDialog.h"
#include "app/GameShell.h"
#include "app/InstallLayout.h"
#include "app/MainWindow.h"
#include "app/PlayerControls.h"
#include "app/Program.h"
#include "app/ReplayFolder.h"
#include "app/RunRecorder.h"
#include "app/ScoreKeeper.h"
#include "app/SettingsFile.h"
#include "app/SoundFolders.h"
#include "app/Statistics.h"
#include "app/WatchProcess.h"
#include "app/WatchShell.h"
#include "audio/AudioDevice.h"
#include "audio/MusicCache.h"
#include "core/Recording.h"
#include "core/RecordingCheck.h"
#include "platform/Application.h"
#include "platform/DataFolder.h"
#include "platform/EventWait.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Pause.h"
#include "platform/Translation.h"

namespace kerovan::app {

namespace {
using platform::Tr;

// One line, as every refusal of the game is.
std::string Usage() {
  return std::string(
             Tr("usage: kerovan [--watch FILE [--game N] | --watch-best | --scores | --stats "
                "| --help | --version]")) +
         "\n";
}

// What --help prints: README and the manual page give the same options (a test compares them).
std::string HelpText() {
  std::string text = Usage() + "\n";
  for (const char* line :
       {Tr("An action puzzle game: fire panels into the columns and match their pictures."),
        Tr("Without an option the game starts in its window."), "",
        Tr("  --watch FILE   play the recording FILE in the window instead of a game"),
        Tr("  --game N       with --watch: run the games before the N-th unseen, then watch it"),
        Tr("  --watch-best   watch best.replay, the run that holds the best game so far"),
        Tr("  --scores       print the table of the best games and end"),
        Tr("  --stats        print the statistics of the games played and end"),
        Tr("  --help         print this help and end"),
        Tr("  --version      print the program's version and end"), "",
        Tr("The keys, the files and the settings are described in the manual page kerovan(6).")}) {
    text += std::string(line) + "\n";
  }
  return text;
}

void PrintError(const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", ProgramName, message.c_str());
}

// The temporary files of replacements killed midway, in the game's own folders: those of the
// files the game replaces, a minute old at least (a younger one may be another running copy's
// write under way).
void RemoveAbandonedWrites() {
  constexpr std::chrono::minutes Age{1};
  for (const std::string& path :
       {HighScoreFile().Path(), SettingsFile().Path(), BestReplayPath(ReplayFolder()),
        ScoreFile().Path(), StatisticsFile().Path()}) {
    const std::filesystem::path file(path);
    platform::RemoveAbandonedTemporaries(
        file.parent_path().string(),
        [name = file.filename().string()](std::string_view target) { return target == name; }, Age);
  }
  audio::RemoveAbandonedCacheWrites(platform::UserCacheFolder(CommandName));
}

// Without the title music's player the start fails, as the first Play of it would.
bool TitleMusicReady(platform::Application& app, const WindowShell& shell) {
  if (shell.Players().IsOpen(Cue::TitleMusic)) return true;
  app.ShowError(platform::Fill(Tr("cannot play the title music: the player of \"{1}\" is not open"),
                               {shell.Players().Path(Cue::TitleMusic)}));
  return false;
}

// The game of the table's `row` in a second window; what the table then says of it.
std::string WatchTableGame(const ScoreKeeper& scores, WatchProcesses& watchers, size_t row) {
  const std::vector<ScoreEntry> shown = scores.ShownEntries();
  if (row >= shown.size()) return {};
  const WatchRefusal refusal =
      WatchGame(watchers, OwnProgramPath(), ReplayFolder(), shown[row].run, shown[row].game);
  if (!refusal.Refused()) return Tr("The game opens in a window of its own.");
  PrintError(refusal.message);
  return refusal.shown;
}

// What the windows of a run are given: the application, the sound, the game's pause, and the
// settings read at the start (the main window takes them over).
struct Run {
  platform::Application& app;
  audio::AudioDevice& audio;
  platform::Pause& pause;
  SettingsFile& settings;
};

int RunGameWindows(const Run& run, const std::function<void(MainWindow&)>& started) {
  platform::Application& app = run.app;
  // The dialog is created after the main window but destroyed after the players too: they go
  // with the shell and may still post their last notifications, and SDL wakes the loop through
  // the newest window, which must then still exist.
  std::optional<GameOverDialog> gameOverDialog;
  replay::Recording recording;
  PlayerControls playerControls(run.settings.Path(), std::cerr);
  playerControls.Load();
  const Controls& controls = playerControls.Table();
  GameShell shell(app, run.audio, run.pause, HighScoreFile());
  MainWindow mainWindow(app, run.audio, shell, run.pause, std::move(run.settings), controls);
  mainWindow.UseOptions(playerControls);
  mainWindow.Record(recording);
  mainWindow.Create();
  if (!TitleMusicReady(app, shell)) return 1;
  gameOverDialog.emplace(app, controls);
  mainWindow.SetGameOverDialog(&*gameOverDialog);
  ScoreKeeper scores(ScoreFile(), PrintError);
  RunRecorder recorder(recording, ReplayFolder(), std::time(nullptr), PrintError,
                       scores.RunsInTables());
  recorder.FlushEverySecond(app);
  scores.Record(recording, recorder);
  shell.KeepScores(scores);
  WatchProcesses watchers(app);
  mainWindow.showScores = [&] {
    mainWindow.OpenScoreTable(scores.Title(), scores.Rows(), scores.Footer());
  };
  mainWindow.watchGame = [&](size_t row) { return WatchTableGame(scores, watchers, row); };
  mainWindow.Show();
  if (started) started(mainWindow);
  app.Run();
  recorder.Finish();
  return 0;
}

int RunWatchWindow(const Run& run, std::string recording, int32_t game) {
  platform::Application& app = run.app;
  // The settings apply while watching, and what the player changes is not kept.
  run.settings.KeepUnwritten();
  WatchShell shell(app, run.audio, run.pause, std::move(recording));
  shell.StartAtGame(game);
  MainWindow window(app, run.audio, shell, run.pause, std::move(run.settings),
                    Controls::Standard());
  window.Create();
  if (!TitleMusicReady(app, shell)) return 1;
  window.Show();
  app.Run();
  return 0;
}

// The application around `windows`: display, sound, the game's pause, and an error box for what
// escapes. The loop hands the sound its events and looks for a missing device.
int RunApplication(const std::function<int(const Run&)>& windows) {
  platform::Application app;
  app.SetTitle(ProgramName);
  try {
    app.Initialize();
  } catch (const platform::DisplayError& error) {
    PrintError(error.what());
    return 1;
  }
  SettingsFile settings;
  settings.Load();
  platform::Pause pause;
  audio::AudioDevice audio(GameAudio(settings.Current()), pause);
  app.AddEventHandler([&audio](const SDL_Event& event) { return audio.HandleEvent(event); });
  app.AddTimer(audio.RetryTimer());
  audio.Open();
  int status = 1;
  try {
    status = windows({app, audio, pause, settings});
  } catch (const std::exception& error) {
    app.ShowError(error.what());
  }
  audio.Close();
  app.RemoveTimer(audio.RetryTimer());
  return status;
}

// The games a recording holds: each answered one, and the one dealt after the last answer.
int32_t GamesIn(std::string_view recording) {
  int32_t answers = 0;
  bool dealtSince = false;
  size_t start = 0;
  while (start < recording.size()) {
    const size_t end = std::min(recording.find('\n', start), recording.size());
    const std::string_view line = recording.substr(start, end - start);
    start = end + 1;
    if (line.starts_with("answer ")) {
      ++answers;
      dealtSince = false;
    } else if (line == "key Enter" || line.starts_with("clock ")) {
      dealtSince = true;
    }
  }
  return answers + (dealtSince ? 1 : 0);
}

// The checked recording's whole lines, or nothing after saying why it is refused.
std::optional<std::string> ReadRecording(const std::string& path) {
  std::string bytes;
  replay::RecordingCheck check;
  try {
    bytes = platform::ReadFileUpTo(path, replay::MaxRecordingBytes);
    check = replay::CheckRecording(bytes);
  } catch (const replay::RecordingError& error) {
    PrintError(replay::RefusalText(path, error));
    return std::nullopt;
  } catch (const std::runtime_error& error) {
    PrintError(error.what());
    return std::nullopt;
  }
  if (!check.Complete()) PrintError(path + ": " + replay::CompletenessText(check));
  bytes.resize(check.playableBytes);
  return bytes;
}
}  // namespace

audio::AudioSetup GameAudio(const Settings& settings) {
  audio::AudioSetup setup;
  if (!settings.soundFont.empty()) setup.soundFonts = {settings.soundFont};
  setup.say = [](const std::string& line) {
    std::fprintf(stderr, "%s: %s\n", CommandName, line.c_str());
  };
  setup.cacheFolder = platform::UserCacheFolder(CommandName);
  setup.wake = platform::WakeMessageLoop;
  return setup;
}

int RunKerovan(const std::function<void(MainWindow&)>& started) {
  RemoveAbandonedWrites();
  return RunApplication([&](const Run& run) { return RunGameWindows(run, started); });
}

int WatchRecording(const std::string& path, int32_t game) {
  std::optional<std::string> recording = ReadRecording(path);
  if (!recording) return 2;
  const int32_t games = GamesIn(*recording);
  if (game > games) {
    PrintError(platform::Fill(Tr("{1}: there is no game {2} (the run holds {3})"),
                              {path, std::to_string(game), std::to_string(games)}));
    return 2;
  }
  return RunApplication(
      [&](const Run& run) { return RunWatchWindow(run, std::move(*recording), game); });
}

namespace {
int PrintScores() {
  std::string message;
  const std::vector<ScoreEntry> entries = ScoreFile().Read(message);
  if (!message.empty()) PrintError(message);
  std::fputs(ScoresText(entries, ReplayFolder()).c_str(), stdout);
  return 0;
}

int PrintStatistics() {
  std::string message;
  const Statistics statistics = StatisticsFile().Read(message);
  if (!message.empty()) PrintError(message);
  std::fputs(StatisticsReport(statistics).c_str(), stdout);
  return 0;
}
}  // namespace

int RunCommandLine(int argc, char** argv) {
  platform::SetUpTranslations(
      InstalledDataFolder(platform::ProgramFolder(), LocaleFolderFromProgram));
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.empty()) return RunKerovan();
  if (args.size() == 1 && args[0] == "--help") {
    std::fputs(HelpText().c_str(), stdout);
    return 0;
  }
  if (args.size() == 1 && args[0] == "--version") {
    std::printf("kerovan %s\n", KEROVAN_VERSION);
    return 0;
  }
  if (args.size() == 1 && args[0] == "--watch-best") {
    return WatchRecording(BestReplayPath(ReplayFolder()), 1);
  }
  if (args.size() == 1 && args[0] == "--scores") return PrintScores();
  if (args.size() == 1 && args[0] == "--stats") return PrintStatistics();
  if (args.size() == 2 && args[0] == "--watch") return WatchRecording(std::string(args[1]), 1);
  if (args.size() == 4 && args[0] == "--watch" && args[2] == "--game") {
    const std::optional<int32_t> game = platform::ParseInt32(args[3]);
    if (game && *game >= 1) return WatchRecording(std::string(args[1]), *game);
  }
  std::fputs(Usage().c_str(), stderr);
  return 2;
}

}  // namespace kerovan::app
