// Start-up in its fixed order: application, title, main window (its components, the run set up,
// the title music), the hidden dialog, then show the main window and run the message loop.
#include "app/Start.h"

#include <cstdio>
#include <optional>

#include "app/GameOverDialog.h"
#include "app/MainWindow.h"
#include "app/Program.h"
#include "app/SettingsFile.h"
#include "platform/Application.h"
#include "platform/MediaPlayer.h"

namespace kerovan::app {

namespace {
int RunWindows(platform::Application& app, const std::function<void(MainWindow&)>& started) {
  // The dialog is created after the main window but destroyed after it too: the players, which
  // go with the main window, may still post their last notifications, and SDL wakes the loop
  // through the newest window, which must then still exist.
  std::optional<GameOverDialog> gameOverDialog;
  SettingsFile settings;
  settings.Load();
  MainWindow mainWindow(app, HighScoreFile(), std::move(settings));
  mainWindow.Create();
  // Without the title music's player the start fails, as the first Play of it would.
  if (!mainWindow.PlayerOpen(Cue::TitleMusic)) {
    app.ShowError("cannot play the title music: the player of \"" +
                  mainWindow.PlayerPath(Cue::TitleMusic) + "\" is not open");
    return 1;
  }
  gameOverDialog.emplace(app);
  mainWindow.SetGameOverDialog(&*gameOverDialog);
  mainWindow.Show();
  if (started) started(mainWindow);
  app.Run();
  return 0;
}
}  // namespace

int RunKerovan(const std::function<void(MainWindow&)>& started) {
  platform::Application app;
  app.SetTitle(ProgramName);
  try {
    app.Initialize();
  } catch (const platform::DisplayError& error) {
    std::fprintf(stderr, "%s: %s\n", ProgramName, error.what());
    return 1;
  }
  platform::OpenAudio();
  int status = 1;
  try {
    status = RunWindows(app, started);
  } catch (const std::exception& error) {
    app.ShowError(error.what());
  }
  platform::CloseAudio();
  return status;
}

}  // namespace kerovan::app
