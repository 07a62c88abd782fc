// The application object: the title, the error box, the forms and timers, and the one message loop
// that drives them all on the program's one thread. Events that no form owns (a device's, a
// player's) go to the handlers the program adds.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/EventWait.h"
#include "platform/Timer.h"

union SDL_Event;
struct _SDL_GameController;

namespace kerovan::platform {

class Form;

// There is no display to open a window on.
class DisplayError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Application {
 public:
  Application();
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Connects to the display and chooses the cheap presentation path (a plain framebuffer, no
  // OpenGL), and starts SDL's game controller support (the game goes on without it when that
  // fails). Throws DisplayError naming the display when there is none.
  void Initialize();

  void SetTitle(std::string title) { title_ = std::move(title); }
  const std::string& Title() const { return title_; }

  // The error box: a message box captioned with the title, the message, an error icon and OK.
  // The same text goes to standard error, also when no box can be shown. The window that had the
  // keyboard focus before the box has it again afterwards.
  void ShowError(const std::string& message) const;

  // Asked first, in the order they were added, about every event the loop takes: true when the
  // handler has dealt with it (then no one else sees it). For as long as the loop runs.
  using EventHandler = std::function<bool(const SDL_Event& event)>;
  void AddEventHandler(EventHandler handler) { handlers_.push_back(std::move(handler)); }

  // Forms and timers take part in the loop from when they are added until they are removed.
  void AddForm(Form& form);
  void RemoveForm(Form& form);
  void AddTimer(Timer& timer);
  void RemoveTimer(Timer& timer);

  // Runs the message loop until Terminate. An error that escapes a handler is shown in the error
  // box and the loop goes on.
  void Run();
  // The loop itself, also run by a modal form: returns once `done` holds or Terminate was called.
  void ProcessMessagesUntil(const std::function<bool()>& done);
  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }

  // While a form is modal, the other forms take no input (keys, mouse, controllers, close
  // requests).
  void SetModalForm(Form* form) { modal_ = form; }
  Form* ModalForm() const { return modal_; }
  // The first form added (the main window); it takes the game controllers' input while no form is
  // modal.
  Form* MainForm() const { return forms_.empty() ? nullptr : forms_.front(); }
  // The game controllers open now: each one plugged in, before the start or since.
  size_t ControllerCount() const { return controllers_.size(); }

  // From now on the mouse pointer hides over the program's windows once it has been still for
  // `idle` and whenever a key is pressed, and shows again as soon as it moves.
  void HideIdlePointer(Clock::duration idle);

  // Blocks the thread; events that arrive meanwhile wait in the queue.
  static void Sleep(int milliseconds);

 private:
  Timer* NextTimer() const;
  void FireTimer(Timer& timer);
  void Dispatch(const SDL_Event& event);
  Form* FormOfWindow(unsigned windowId) const;
  SDL_Window* AnyWindow() const;
  void ReadControllers();
  bool PlugController(const SDL_Event& event);
  void ShowOrHidePointer(const SDL_Event& event);

  std::vector<EventHandler> handlers_;
  std::vector<_SDL_GameController*> controllers_;
  Clock::time_point controllersRead_{};
  std::string title_;
  std::vector<Form*> forms_;
  EventWait wait_;
  std::vector<Timer*> timers_;
  Form* modal_ = nullptr;
  Timer pointerIdle_{Clock::duration::zero()};  // hides the pointer; no interval: never hidden
  bool terminated_ = false;
  bool initialized_ = false;
};

}  // namespace kerovan::platform
