// Start-up in its fixed order: application, title, main window (its components, the run set up,
// the title music), the hidden dialog, the run's recorder, then show the main window and run the
// message loop.
#include "app/Start.h"

#include <cstdio>
#include <ctime>
#include <optional>
#include <string>

#include "app/GameOverDialog.h"
#include "app/MainWindow.h"
#include "app/ReplayFolder.h"
#include "app/RunRecorder.h"
#include "core/Recording.h"
#include "platform/Application.h"
#include "platform/MediaPlayer.h"

namespace kerovan::app {

namespace {
constexpr const char* Title = "Kerovan";

void PrintError(const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", Title, message.c_str());
}

// Without the title music's player the start fails, as the first Play of it would.
bool TitleMusicReady(platform::Application& app, const MainWindow& window) {
  if (window.PlayerOpen(Cue::TitleMusic)) return true;
  app.ShowError("cannot play the title music: the player of \"" +
                window.PlayerPath(Cue::TitleMusic) + "\" is not open");
  return false;
}

int RunGameWindows(platform::Application& app, const std::function<void(MainWindow&)>& started) {
  // The dialog is created after the main window but destroyed after it too: the players, which
  // go with the main window, may still post their last notifications, and SDL wakes the loop
  // through the newest window, which must then still exist.
  std::optional<GameOverDialog> gameOverDialog;
  replay::Recording recording;
  MainWindow mainWindow(app, HighScoreFile());
  mainWindow.Record(recording);
  mainWindow.Create();
  if (!TitleMusicReady(app, mainWindow)) return 1;
  gameOverDialog.emplace(app);
  mainWindow.SetGameOverDialog(&*gameOverDialog);
  RunRecorder recorder(recording, ReplayFolder(), std::time(nullptr), PrintError);
  recorder.FlushEverySecond(app);
  mainWindow.Show();
  if (started) started(mainWindow);
  app.Run();
  recorder.Finish();
  return 0;
}

// The application around `windows`: display, sound, and an error box for what escapes.
int RunApplication(const std::function<int(platform::Application&)>& windows) {
  platform::Application app;
  app.SetTitle(Title);
  try {
    app.Initialize();
  } catch (const platform::DisplayError& error) {
    PrintError(error.what());
    return 1;
  }
  platform::OpenAudio();
  int status = 1;
  try {
    status = windows(app);
  } catch (const std::exception& error) {
    app.ShowError(error.what());
  }
  platform::CloseAudio();
  return status;
}

}  // namespace

int RunKerovan(const std::function<void(MainWindow&)>& started) {
  return RunApplication([&](platform::Application& app) { return RunGameWindows(app, started); });
}

}  // namespace kerovan::app
