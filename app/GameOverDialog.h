// The game-over dialog: "Game Over" and the push buttons "again" and "end". Created hidden at
// start-up and reused at every game over.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "app/Controls.h"
#include "core/Shell.h"
#include "platform/Form.h"

struct SDL_Rect;

namespace kerovan::app {

class GameOverDialog : public platform::Form {
 public:
  // Finds its two faces through fontconfig; throws std::runtime_error naming a missing one. Its
  // keys and buttons are the rows of the dialog's context in `controls`.
  explicit GameOverDialog(platform::Application& app,
                          const Controls& controls = Controls::Standard());
  ~GameOverDialog() override;

  // Shows the dialog modally over `owner` and returns the player's answer.
  DialogAnswer Ask(platform::Form& owner);

  void ChooseAgain() { modalResult = platform::ModalResult::Ok; }
  void ChooseEnd() { modalResult = platform::ModalResult::No; }

  int FocusedButton() const { return focus_; }  // 0 "again", 1 "end"

  // Carries out the actions of the dialog's context other than its own two (the sound keys work
  // here too).
  std::function<void(const Action&)> otherAction;

 protected:
  void KeyDown(const SDL_KeyboardEvent& key) override;
  void MouseDown(const SDL_MouseButtonEvent& button) override;
  void MouseUp(const SDL_MouseButtonEvent& button) override;
  void ControllerButton(const SDL_ControllerButtonEvent& button) override;
  void Paint() override { Draw(); }
  void Shown() override;

 private:
  struct Button {
    int left, top, width, height;
    std::string caption;
  };
  void Act(const Action& action);
  void Click(int button);
  void MoveFocus();
  int ButtonAt(int x, int y) const;
  void Draw();
  void DrawButton(SDL_Surface* surface, int index);

  const Controls& controls_;
  SDL_Surface* labelText_ = nullptr;
  std::array<SDL_Surface*, 2> captionText_{};
  std::array<Button, 2> buttons_{{{8, 64, 120, 25, "again"}, {136, 64, 120, 25, "end"}}};
  int focus_ = 0;
  int pressed_ = -1;  // the button held down by the mouse
};

}  // namespace kerovan::app
