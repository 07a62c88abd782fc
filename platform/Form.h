// A form in the manner of the old class library: one top-level window of fixed client size,
// hidden until shown, drawn in software onto its window surface. Subclasses react to keys, mouse
// buttons, close requests and exposure; `ShowModal` runs a nested message loop until the form has
// a modal result.
#pragma once

#include <cstdint>
#include <string>

struct SDL_Window;
struct SDL_Surface;
struct SDL_KeyboardEvent;
struct SDL_MouseButtonEvent;
union SDL_Event;

namespace kerovan::platform {

class Application;

// Modal results, as the old class library numbers them.
constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;
constexpr int mrNo = 7;

struct FormPlacement {
  int clientWidth = 0;
  int clientHeight = 0;
  bool centred = true;  // otherwise the outer frame's top-left corner goes to (left, top)
  int left = 0;
  int top = 0;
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
  // Shows `picture` at the client area's top-left corner, sending the display only what changed
  // since the last Present.
  void Present(SDL_Surface* picture);
  // Copies and shows all of `picture`, e.g. when the window system lost the window's contents.
  void Repaint(SDL_Surface* picture);

  // Shows the form, keeps the other forms from taking input, runs the message loop until the
  // modal result is set, hides the form and returns the result. The result starts at mrNone.
  // With an owner, the form is shown as its dialog and the owner has the keyboard focus again
  // afterwards.
  int ShowModal(Form* owner = nullptr);
  int ModalResult = mrNone;

  // Called by the message loop with every event of this form's window.
  void HandleEvent(const SDL_Event& event);

 protected:
  virtual void KeyDown(const SDL_KeyboardEvent& /*key*/) {}
  virtual void MouseDown(const SDL_MouseButtonEvent& /*button*/) {}
  virtual void MouseUp(const SDL_MouseButtonEvent& /*button*/) {}
  // The close box, the system menu or the window manager's close key: a modal form answers
  // mrCancel, any other form ends the application.
  virtual void CloseRequest();
  // The window needs drawing again.
  virtual void Paint() {}
  // The form was shown (modally or not) and can draw.
  virtual void Shown() {}

 private:
  void PlaceOuterFrame();

  Application& app_;
  FormPlacement placement_;
  SDL_Window* window_ = nullptr;
  bool placed_ = false;
};

}  // namespace kerovan::platform
