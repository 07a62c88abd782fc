// The message loop: it waits for the next event or the earliest timer deadline, whichever comes
// first, with the thread asleep in between; one timer tick and one event per round, so neither
// can starve the other.
#include "platform/Application.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/ForkedChildren.h"
#include "platform/Form.h"
#include "platform/Translation.h"

namespace kerovan::platform {

namespace {

// Most game controllers report 125 times a second.
constexpr int ControllerReportMs = 8;
// With none open, looking for one plugged in (two system calls) is done a few times a second.
constexpr auto PlugCheckPeriod = std::chrono::milliseconds(250);

unsigned WindowIdOf(const SDL_Event& event) {
  switch (event.type) {
    case SDL_WINDOWEVENT:
      return event.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return event.key.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return event.button.windowID;
    case SDL_MOUSEMOTION:
      return event.motion.windowID;
    case SDL_MOUSEWHEEL:
      return event.wheel.windowID;
    default:
      return 0;
  }
}

bool IsInput(const SDL_Event& event) {
  if (event.type == SDL_WINDOWEVENT) return event.window.event == SDL_WINDOWEVENT_CLOSE;
  return event.type == SDL_KEYDOWN || event.type == SDL_KEYUP ||
         event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP ||
         event.type == SDL_MOUSEMOTION || event.type == SDL_MOUSEWHEEL;
}

bool IsControllerInput(const SDL_Event& event) {
  return event.type == SDL_CONTROLLERBUTTONDOWN || event.type == SDL_CONTROLLERBUTTONUP ||
         event.type == SDL_CONTROLLERAXISMOTION;
}

}  // namespace

Application::Application() = default;

Application::~Application() {
  for (SDL_GameController* controller : controllers_) SDL_GameControllerClose(controller);
  if (initialized_) SDL_Quit();
}

void Application::Initialize() {
  // The error box runs in a child process; it must not outlive the game.
  EndForkedChildrenWithProcess();
  // Under X without a GPU the default path presents through a software OpenGL, ten times dearer.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // The forms decide what a close request means.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // SIGINT and SIGTERM end the program at once, as for any command: SDL would turn them into a
  // quit event, which an open error box never reads. Nothing is saved at exit, so nothing is lost.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  const char* display = std::getenv("DISPLAY");
  const std::string displayName = display ? display : "";
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    throw DisplayError(
        Fill(Tr("cannot open the display \"{1}\": {2}"), {displayName, SDL_GetError()}));
  }
  initialized_ = true;
  // Without a display SDL falls back to drawing nowhere; that is no place for a game window.
  const char* driver = SDL_GetCurrentVideoDriver();
  bool chosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
  if (!chosen && driver != nullptr &&
      (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    throw DisplayError(Fill(Tr("cannot open the display \"{1}\": there is no X or Wayland display"),
                            {displayName}));
  }
  SDL_StopTextInput();
  // Controllers plugged in already are announced as added, like those plugged in later. The loop
  // reads them itself (see ProcessMessagesUntil): left to SDL, one open controller turns every wait
  // into a poll every millisecond, five times the CPU of the whole game.
  SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  wait_.Start();
}

void Application::ShowError(const std::string& message) const {
  std::fprintf(stderr, "%s: %s\n", title_.c_str(), message.c_str());
  std::fflush(stderr);
  SDL_Window* focused = SDL_GetKeyboardFocus();
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title_.c_str(), message.c_str(), nullptr);
  // The window that had the keys has them again: the box is not another program taking the focus.
  if (focused != nullptr) SDL_SetWindowInputFocus(focused);
}

void Application::HideIdlePointer(Clock::duration idle) {
  pointerIdle_.SetInterval(idle);
  pointerIdle_.onTimer = [this] {
    pointerIdle_.SetEnabled(false);
    SDL_ShowCursor(SDL_DISABLE);
  };
  if (std::find(timers_.begin(), timers_.end(), &pointerIdle_) == timers_.end()) {
    AddTimer(pointerIdle_);
  }
  pointerIdle_.Restart(idle);
}

void Application::ShowOrHidePointer(const SDL_Event& event) {
  if (pointerIdle_.Interval() == Clock::duration::zero()) return;
  if (event.type == SDL_MOUSEMOTION) {
    if (SDL_ShowCursor(SDL_QUERY) == SDL_DISABLE) SDL_ShowCursor(SDL_ENABLE);
    pointerIdle_.Restart(pointerIdle_.Interval());
  } else if (event.type == SDL_KEYDOWN) {
    pointerIdle_.SetEnabled(false);
    if (SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE) SDL_ShowCursor(SDL_DISABLE);
  }
}

void Application::AddForm(Form& form) { forms_.push_back(&form); }

void Application::RemoveForm(Form& form) {
  forms_.erase(std::remove(forms_.begin(), forms_.end(), &form), forms_.end());
  if (modal_ == &form) modal_ = nullptr;
}

void Application::AddTimer(Timer& timer) { timers_.push_back(&timer); }

void Application::RemoveTimer(Timer& timer) {
  timers_.erase(std::remove(timers_.begin(), timers_.end(), &timer), timers_.end());
}

void Application::Run() {
  ProcessMessagesUntil([] { return false; });
}

// Each round also reads the game controllers (moved, taken out; with none open, a few times a
// second, for one plugged in); while one is open the wait lasts at most one controller report.
void Application::ProcessMessagesUntil(const std::function<bool()>& done) {
  while (!terminated_ && !done()) {
    ReadControllers();
    Timer* next = NextTimer();
    if (next != nullptr && next->Due(Clock::now())) FireTimer(*next);
    if (terminated_ || done()) break;

    next = NextTimer();
    int timeoutMs = next != nullptr ? MillisecondsUntil(next->Deadline(), Clock::now()) : -1;
    if (!controllers_.empty() && (timeoutMs < 0 || timeoutMs > ControllerReportMs)) {
      timeoutMs = ControllerReportMs;
    }
    SDL_Event event;
    if (!wait_.Next(event, timeoutMs, AnyWindow())) continue;
    try {
      Dispatch(event);
    } catch (const std::exception& error) {
      ShowError(error.what());
    }
  }
}

void Application::Sleep(int milliseconds) { SDL_Delay(static_cast<Uint32>(milliseconds)); }

Timer* Application::NextTimer() const {
  Timer* next = nullptr;
  for (Timer* timer : timers_) {
    if (timer->Enabled() && (next == nullptr || timer->Deadline() < next->Deadline())) {
      next = timer;
    }
  }
  return next;
}

void Application::FireTimer(Timer& timer) {
  timer.Advance(Clock::now());
  if (!timer.onTimer) return;
  try {
    timer.onTimer();
  } catch (const std::exception& error) {
    ShowError(error.what());
  }
}

void Application::Dispatch(const SDL_Event& event) {
  ShowOrHidePointer(event);
  for (const EventHandler& handler : handlers_) {
    if (handler(event)) return;
  }
  if (event.type == SDL_QUIT) {
    Terminate();
    return;
  }
  if (PlugController(event)) return;
  if (IsControllerInput(event)) {
    Form* target = modal_ != nullptr ? modal_ : MainForm();
    if (target != nullptr) target->HandleEvent(event);
    return;
  }
  Form* form = FormOfWindow(WindowIdOf(event));
  if (form == nullptr) return;
  // The window system does not enforce modality, so the other forms' input is dropped here.
  if (modal_ != nullptr && form != modal_ && IsInput(event)) return;
  form->HandleEvent(event);
}

void Application::ReadControllers() {
  const Clock::time_point now = Clock::now();
  if (controllers_.empty() && now - controllersRead_ < PlugCheckPeriod) return;
  controllersRead_ = now;
  SDL_GameControllerUpdate();
}

// A controller that cannot be opened (no mapping, taken away at once) is left out.
bool Application::PlugController(const SDL_Event& event) {
  if (event.type == SDL_CONTROLLERDEVICEADDED) {
    SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
    if (controller != nullptr) controllers_.push_back(controller);
    return true;
  }
  if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
    SDL_GameController* controller = SDL_GameControllerFromInstanceID(event.cdevice.which);
    auto found = std::find(controllers_.begin(), controllers_.end(), controller);
    if (controller == nullptr || found == controllers_.end()) return true;
    SDL_GameControllerClose(controller);
    controllers_.erase(found);
    return true;
  }
  return false;
}

SDL_Window* Application::AnyWindow() const {
  return forms_.empty() ? nullptr : forms_.front()->Window();
}

Form* Application::FormOfWindow(unsigned windowId) const {
  if (windowId == 0) return nullptr;
  for (Form* form : forms_) {
    if (form->WindowId() == windowId) return form;
  }
  return nullptr;
}

}  // namespace kerovan::platform
