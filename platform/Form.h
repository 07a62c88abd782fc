// A form: one top-level window, hidden until shown, drawn in software onto its window surface. A
// scalable form may be resized, maximised and shown on the full screen; its picture keeps its size
// and is scaled into the window. Subclasses react to keys, mouse buttons, game controllers, close
// requests, exposure, the focus going and the window being minimised; `ShowModal` runs a nested
// message loop until the form has a modal result.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/StageScaler.h"

struct SDL_Window;
struct SDL_Surface;
struct SDL_KeyboardEvent;
struct SDL_MouseButtonEvent;
struct SDL_ControllerButtonEvent;
struct SDL_ControllerAxisEvent;
union SDL_Event;

namespace kerovan::platform {

class Application;

// How a modal form was left; the numbers are those the replay scripts give the game-over dialog's
// answers (tools/replay/README.md).
enum class ModalResult : int { None = 0, Ok = 1, Cancel = 2, No = 7 };

struct FormPlacement {
  int clientWidth = 0;
  int clientHeight = 0;
  bool centred = true;  // otherwise the outer frame's top-left corner goes to (left, top)
  int left = 0;
  int top = 0;
  // Resizable and high-DPI, down to half the client size; Present scales the picture to fit.
  bool scalable = false;
};

class Form {
 public:
  // Creates the window hidden; throws std::runtime_error with the system's reason.
  Form(Application& app, const std::string& caption, const FormPlacement& placement);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  SDL_Window* Window() const { return window_; }
  uint32_t WindowId() const;
  Application& App() const { return app_; }

  void Show();
  void Hide();
  bool Visible() const;
  void SetIcon(SDL_Surface* icon);
  void TakeFocus();

  // The window's own surface, to draw on; Update shows what was drawn.
  SDL_Surface* Surface();
  void Update();
  // Shows `picture` scaled to fit the window (see FitStage): one to one at the client size given
  // at creation. Only the rows of `changed` (picture coordinates: what changed since the window
  // last showed the picture) are drawn and sent to the display, unless the window's surface or
  // size changed since the last Repaint; then all of it is.
  void Present(SDL_Surface* picture, const SDL_Rect& changed);
  // Draws and shows all of `picture` and the bars, e.g. when the window system lost the window's
  // contents or its size changed.
  void Repaint(SDL_Surface* picture);
  // The point of the picture shown at `x`, `y` of the window (a mouse event's coordinates), if the
  // picture is there.
  std::optional<SDL_Point> PicturePoint(int x, int y) const;

  // Switches between the desktop's full-screen mode (the display's mode unchanged) and the window
  // at its previous size and place.
  void ToggleFullScreen();
  bool FullScreen() const;

  // Shows the form, keeps the other forms from taking input, runs the message loop until the
  // modal result is set, hides the form and returns the result. The result starts at None.
  // With an owner, the form is shown as its dialog and the owner has the keyboard focus again
  // afterwards.
  ModalResult ShowModal(Form* owner = nullptr);
  ModalResult modalResult = ModalResult::None;

  // Called by the message loop with every event of this form's window.
  void HandleEvent(const SDL_Event& event);

 protected:
  virtual void KeyDown(const SDL_KeyboardEvent& /*key*/) {}
  virtual void MouseDown(const SDL_MouseButtonEvent& /*button*/) {}
  virtual void MouseUp(const SDL_MouseButtonEvent& /*button*/) {}
  // Game controllers have no window: their input goes to the modal form, or else to the main form.
  virtual void ControllerButton(const SDL_ControllerButtonEvent& /*button*/) {}
  virtual void ControllerAxis(const SDL_ControllerAxisEvent& /*axis*/) {}
  // The close box, the system menu or the window manager's close key: a modal form answers
  // Cancel, any other form ends the application.
  virtual void CloseRequest();
  // The window needs drawing again (also after its size changed).
  virtual void Paint() {}
  // The form was shown (modally or not) and can draw.
  virtual void Shown() {}
  // The window lost the keyboard focus: to another program's window, or to another of ours.
  virtual void FocusLost() {}
  // The window was minimised or taken off the screen.
  virtual void Hidden() {}

 private:
  void PlaceOuterFrame();

  Application& app_;
  FormPlacement placement_;
  SDL_Window* window_ = nullptr;
  bool placed_ = false;
  SDL_Rect windowed_{};                  // the window's place and size before the full screen
  StageLayout layout_{};                 // where the last Repaint put the picture
  SDL_Surface* shownSurface_ = nullptr;  // the window surface of that Repaint
};

}  // namespace kerovan::platform
