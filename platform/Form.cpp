// Top-level windows drawn in software, and the modal loop.
#include "platform/Form.h"

#include <SDL.h>

#include <cstring>
#include <stdexcept>

#include "platform/Application.h"

namespace kerovan::platform {

Form::Form(Application& app, const std::string& caption, const FormPlacement& placement)
    : app_(app), placement_(placement) {
  int x = placement.centred ? SDL_WINDOWPOS_CENTERED : placement.left;
  int y = placement.centred ? SDL_WINDOWPOS_CENTERED : placement.top;
  window_ = SDL_CreateWindow(caption.c_str(), x, y, placement.clientWidth, placement.clientHeight,
                             SDL_WINDOW_HIDDEN);
  if (window_ == nullptr) {
    throw std::runtime_error("cannot create the window \"" + caption + "\": " + SDL_GetError());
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
    throw std::runtime_error(std::string("cannot draw in the window \"") +
                             SDL_GetWindowTitle(window_) + "\": " + SDL_GetError());
  }
  return surface;
}

void Form::Update() { SDL_UpdateWindowSurface(window_); }

// Only the band of rows that differs from what the window shows is copied and sent to the
// display: a still title screen costs a comparison, a flying shot a band of some eighty rows.
void Form::Present(SDL_Surface* picture) {
  SDL_Surface* surface = Surface();
  if (picture->format->format != surface->format->format || picture->w > surface->w ||
      picture->h > surface->h) {
    Repaint(picture);
    return;
  }
  const size_t rowBytes = static_cast<size_t>(picture->w) * picture->format->BytesPerPixel;
  auto source = [&](int y) {
    return static_cast<const uint8_t*>(picture->pixels) + y * picture->pitch;
  };
  auto target = [&](int y) { return static_cast<uint8_t*>(surface->pixels) + y * surface->pitch; };
  int first = 0;
  while (first < picture->h && std::memcmp(source(first), target(first), rowBytes) == 0) ++first;
  if (first == picture->h) return;
  int last = picture->h - 1;
  while (last > first && std::memcmp(source(last), target(last), rowBytes) == 0) --last;
  for (int y = first; y <= last; ++y) std::memcpy(target(y), source(y), rowBytes);
  SDL_Rect band{0, first, picture->w, last - first + 1};
  SDL_UpdateWindowSurfaceRects(window_, &band, 1);
}

void Form::Repaint(SDL_Surface* picture) {
  SDL_Surface* surface = Surface();
  SDL_BlitSurface(picture, nullptr, surface, nullptr);
  Update();
}

int Form::ShowModal(Form* owner) {
  ModalResult = mrNone;
  Form* outerModal = app_.ModalForm();
  app_.SetModalForm(this);
  Surface();  // before the transient hint: making the surface may recreate the window
  if (owner != nullptr) SDL_SetWindowModalFor(window_, owner->Window());
  Show();
  app_.ProcessMessagesUntil([this] { return ModalResult != mrNone; });
  if (ModalResult == mrNone) ModalResult = mrCancel;  // the application was told to end
  Hide();
  app_.SetModalForm(outerModal);
  if (owner != nullptr) owner->TakeFocus();
  return ModalResult;
}

void Form::CloseRequest() {
  if (app_.ModalForm() == this) {
    ModalResult = mrCancel;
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
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) CloseRequest();
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED) Paint();
      break;
    default:
      break;
  }
}

}  // namespace kerovan::platform
