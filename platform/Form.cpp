// Top-level windows drawn in software, the picture scaled into them, full screen, and the modal
// loop.
#include "platform/Form.h"

#include <SDL.h>

#include <stdexcept>

#include "platform/Application.h"
#include "platform/Translation.h"
#include "platform/XDesktop.h"

namespace kerovan::platform {

Form::Form(Application& app, const std::string& caption, const FormPlacement& placement)
    : app_(app), placement_(placement) {
  int x = placement.centred ? SDL_WINDOWPOS_CENTERED : placement.left;
  int y = placement.centred ? SDL_WINDOWPOS_CENTERED : placement.top;
  Uint32 flags = SDL_WINDOW_HIDDEN;
  if (placement.scalable) flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  window_ =
      SDL_CreateWindow(caption.c_str(), x, y, placement.clientWidth, placement.clientHeight, flags);
  if (window_ == nullptr) {
    throw std::runtime_error(
        Fill(Tr("cannot create the window \"{1}\": {2}"), {caption, SDL_GetError()}));
  }
  if (placement.scalable) {
    SDL_SetWindowMinimumSize(window_, placement.clientWidth / 2, placement.clientHeight / 2);
  }
  app_.AddForm(*this);
}

Form::~Form() {
  app_.RemoveForm(*this);
  SDL_DestroyWindow(window_);
}

uint32_t Form::WindowId() const { return SDL_GetWindowID(window_); }

void Form::Show() {
  SDL_ShowWindow(window_);
  if (!placed_) PlaceOuterFrame();
  placed_ = true;
  TakeFocus();  // a window that is shown is the active one
  Shown();
}

void Form::Hide() { SDL_HideWindow(window_); }

bool Form::Visible() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) != 0; }

void Form::SetIcon(SDL_Surface* icon) { SDL_SetWindowIcon(window_, icon); }

void Form::TakeFocus() { SDL_SetWindowInputFocus(window_); }

// A window manager that frames the window reports its borders only once the window is shown;
// then the frame, not the client area, goes to the designed place.
void Form::PlaceOuterFrame() {
  if (placement_.centred) return;
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) return;
  if (top == 0 && left == 0) return;
  SDL_SetWindowPosition(window_, placement_.left + left, placement_.top + top);
}

SDL_Surface* Form::Surface() {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) {
    throw std::runtime_error(Fill(Tr("cannot draw in the window \"{1}\": {2}"),
                                  {SDL_GetWindowTitle(window_), SDL_GetError()}));
  }
  return surface;
}

void Form::Update() { SDL_UpdateWindowSurface(window_); }

// Only the rows the change spans are drawn and sent to the display: a still frame costs nothing,
// a flying shot a band of some eighty rows.
void Form::Present(SDL_Surface* picture, const SDL_Rect& changed) {
  SDL_Surface* surface = Surface();
  if (surface != shownSurface_ || picture->format->format != surface->format->format ||
      !(FitStage(picture->w, picture->h, surface->w, surface->h) == layout_)) {
    Repaint(picture);
    return;
  }
  const SDL_Rect whole{0, 0, picture->w, picture->h};
  SDL_Rect rows{};
  if (!SDL_IntersectRect(&changed, &whole, &rows)) return;
  SDL_Rect band = DrawStageRows(picture, surface, layout_, rows.y, rows.y + rows.h - 1);
  SDL_UpdateWindowSurfaceRects(window_, &band, 1);
}

void Form::Repaint(SDL_Surface* picture) {
  SDL_Surface* surface = Surface();
  StageLayout layout = FitStage(picture->w, picture->h, surface->w, surface->h);
  FillBars(surface, layout);
  if (picture->format->format != surface->format->format || surface->format->BytesPerPixel != 4) {
    SDL_BlitScaled(picture, nullptr, surface, &layout.target);  // converts; Present repaints
    shownSurface_ = nullptr;
    Update();
    return;
  }
  DrawStageRows(picture, surface, layout, 0, picture->h - 1);
  layout_ = layout;
  shownSurface_ = surface;
  Update();
}

bool Form::FullScreen() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
         SDL_WINDOW_FULLSCREEN_DESKTOP;
}

// Without a window manager nobody carries out SDL's request for the full screen or back: the
// window is then laid over the display, and given its size and place back, here. A maximised
// window is left to the window manager.
void Form::ToggleFullScreen() {
  if (FullScreen()) {
    SDL_SetWindowFullscreen(window_, 0);
    if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) == 0) {
      SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
      SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    }
    return;
  }
  SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
  SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
  if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    throw std::runtime_error(Fill(Tr("cannot show the window \"{1}\" on the full screen: {2}"),
                                  {SDL_GetWindowTitle(window_), SDL_GetError()}));
  }
  SDL_Rect display{};
  if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &display) == 0) {
    PlaceWhereUnmanaged(window_, display);
  }
}

ModalResult Form::ShowModal(Form* owner) {
  modalResult = ModalResult::None;
  Form* outerModal = app_.ModalForm();
  app_.SetModalForm(this);
  Surface();  // before the transient hint: making the surface may recreate the window
  if (owner != nullptr) SDL_SetWindowModalFor(window_, owner->Window());
  Show();
  app_.ProcessMessagesUntil([this] { return modalResult != ModalResult::None; });
  if (modalResult == ModalResult::None)
    modalResult = ModalResult::Cancel;  // the application was told to end
  Hide();
  app_.SetModalForm(outerModal);
  if (owner != nullptr) owner->TakeFocus();
  return modalResult;
}

void Form::CloseRequest() {
  if (app_.ModalForm() == this) {
    modalResult = ModalResult::Cancel;
  } else {
    app_.Terminate();
  }
}

void Form::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
      KeyDown(event.key);
      break;
    case SDL_MOUSEBUTTONDOWN:
      MouseDown(event.button);
      break;
    case SDL_MOUSEBUTTONUP:
      MouseUp(event.button);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      ControllerButton(event.cbutton);
      break;
    case SDL_CONTROLLERAXISMOTION:
      ControllerAxis(event.caxis);
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) CloseRequest();
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        Paint();
      }
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) FocusLost();
      if (event.window.event == SDL_WINDOWEVENT_MINIMIZED ||
          event.window.event == SDL_WINDOWEVENT_HIDDEN) {
        Hidden();
      }
      break;
    default:
      break;
  }
}

std::optional<SDL_Point> Form::PicturePoint(int x, int y) const {
  const SDL_Rect& shown = layout_.target;
  const SDL_Point point{x, y};
  if (!SDL_PointInRect(&point, &shown)) return std::nullopt;
  return SDL_Point{(x - shown.x) * placement_.clientWidth / shown.w,
                   (y - shown.y) * placement_.clientHeight / shown.h};
}

}  // namespace kerovan::platform
