// The game-over dialog: drawn in software on a white face, "Game Over" in blue Mincho, two classic
// push buttons with a focus mark; keys, the mouse and a game controller choose, the close box
// answers Cancel.
#include "app/GameOverDialog.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <stdexcept>

#include "platform/Application.h"
#include "platform/Translation.h"
#include "view/Fonts.h"

namespace kerovan::app {

namespace {
// The designed frame is 269 x 135 at (320, 327); inside a border of 4 pixels a side and a 19-pixel
// caption (the frame the main window's size is designed with) that leaves this client area.
constexpr int DialogClientWidth = 261;
constexpr int DialogClientHeight = 108;
constexpr int DialogLeft = 320;
constexpr int DialogTop = 327;

constexpr const char* LabelText = "Game Over";
constexpr SDL_Rect LabelRect{16, 8, 229, 48};
constexpr int LabelPoints = 36;  // 48 pixels at 96 dots per inch
constexpr int ButtonPoints = 9;  // 12 pixels

constexpr SDL_Color White{255, 255, 255, 255};
constexpr SDL_Color Blue{0, 0, 255, 255};
constexpr SDL_Color Black{0, 0, 0, 255};
constexpr SDL_Color ButtonFace{212, 208, 200, 255};
constexpr SDL_Color Shadow{128, 128, 128, 255};

platform::FormPlacement DialogPlacement() {
  platform::FormPlacement placement;
  placement.clientWidth = DialogClientWidth;
  placement.clientHeight = DialogClientHeight;
  placement.centred = false;
  placement.left = DialogLeft;
  placement.top = DialogTop;
  return placement;
}

// The Mincho face available here is wider than the one the dialog was designed with: the text is
// made smaller until the whole of it fits the label, rather than cut off at the label's edge.
void FitToWidth(TTF_Font* font, const char* text, int width) {
  for (int points = LabelPoints; points > 1; --points) {
    int w = 0, h = 0;
    if (!view::ResizeFace(font, points)) return;
    if (TTF_SizeUTF8(font, text, &w, &h) != 0 || w <= width) return;
  }
}

SDL_Surface* RenderText(TTF_Font* font, const std::string& text, SDL_Color colour) {
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), colour);
  if (surface == nullptr) {
    throw std::runtime_error(
        platform::Fill(platform::Tr("cannot draw the text \"{1}\": {2}"), {text, TTF_GetError()}));
  }
  return surface;
}

void Fill(SDL_Surface* surface, int x, int y, int w, int h, SDL_Color colour) {
  SDL_Rect rect{x, y, w, h};
  SDL_FillRect(surface, &rect, SDL_MapRGB(surface->format, colour.r, colour.g, colour.b));
}

// A one-pixel frame: `topLeft` on the top and left edges, `bottomRight` on the others.
void Frame(SDL_Surface* surface, int x, int y, int w, int h, SDL_Color topLeft,
           SDL_Color bottomRight) {
  Fill(surface, x, y, w, 1, topLeft);
  Fill(surface, x, y, 1, h, topLeft);
  Fill(surface, x, y + h - 1, w, 1, bottomRight);
  Fill(surface, x + w - 1, y, 1, h, bottomRight);
}

// The dotted focus rectangle: every other pixel black.
void FocusMark(SDL_Surface* surface, int x, int y, int w, int h) {
  for (int i = 0; i < w; i += 2) {
    Fill(surface, x + i, y, 1, 1, Black);
    Fill(surface, x + i, y + h - 1, 1, 1, Black);
  }
  for (int i = 0; i < h; i += 2) {
    Fill(surface, x, y + i, 1, 1, Black);
    Fill(surface, x + w - 1, y + i, 1, 1, Black);
  }
}
}  // namespace

GameOverDialog::GameOverDialog(platform::Application& app, const Controls& controls)
    : Form(app, app.Title(), DialogPlacement()), controls_(controls) {
  const view::Face labelFont = view::OpenFace("IPAPMincho", "fonts-ipafont-mincho", LabelPoints);
  FitToWidth(labelFont.get(), LabelText, LabelRect.w);
  const view::Face buttonFont =
      view::OpenFace(view::StageFontFamily, view::StageFontPackage, ButtonPoints);
  labelText_ = RenderText(labelFont.get(), LabelText, Blue);
  for (size_t i = 0; i < buttons_.size(); ++i) {
    captionText_[i] = RenderText(buttonFont.get(), buttons_[i].caption, Black);
  }
}

GameOverDialog::~GameOverDialog() {
  for (SDL_Surface* text : captionText_) SDL_FreeSurface(text);
  SDL_FreeSurface(labelText_);
}

// The dialog's modal result, as the rules take it: only "again" plays on; "end" and the close
// box both end the program.
DialogAnswer GameOverDialog::Ask(platform::Form& owner) {
  switch (ShowModal(&owner)) {
    case platform::ModalResult::Ok:
      return DialogAnswer::Again;
    case platform::ModalResult::No:
      return DialogAnswer::End;
    default:
      return DialogAnswer::Closed;
  }
}

// Every showing starts afresh: "again" has the focus, first in the tab order.
void GameOverDialog::Shown() {
  focus_ = 0;
  pressed_ = -1;
  Draw();
}

void GameOverDialog::KeyDown(const SDL_KeyboardEvent& key) {
  const ControlRow* row = controls_.FindKey(Context::Dialog, key.keysym.sym, key.keysym.scancode);
  if (row != nullptr && (key.repeat == 0 || row->repeats)) Act(row->action);
}

void GameOverDialog::ControllerButton(const SDL_ControllerButtonEvent& button) {
  if (button.state != SDL_PRESSED) return;
  const ControlRow* row = controls_.Find(Context::Dialog, PadButton(button.button));
  if (row != nullptr) Act(row->action);
}

void GameOverDialog::Act(const Action& action) {
  switch (action.command) {
    case Command::MoveFocus:
      MoveFocus();
      break;
    case Command::Choose:
      Click(focus_);
      break;
    default:
      if (otherAction) otherAction(action);
      break;
  }
}

void GameOverDialog::MoveFocus() {
  focus_ = 1 - focus_;
  Draw();
}

void GameOverDialog::MouseDown(const SDL_MouseButtonEvent& button) {
  if (button.button != SDL_BUTTON_LEFT) return;
  pressed_ = ButtonAt(button.x, button.y);
  if (pressed_ >= 0) focus_ = pressed_;
  Draw();
}

// A click is a press and a release on the same button.
void GameOverDialog::MouseUp(const SDL_MouseButtonEvent& button) {
  if (button.button != SDL_BUTTON_LEFT || pressed_ < 0) return;
  int released = ButtonAt(button.x, button.y);
  int pressed = pressed_;
  pressed_ = -1;
  Draw();
  if (released == pressed) Click(pressed);
}

void GameOverDialog::Click(int button) {
  if (button == 0) ChooseAgain();
  if (button == 1) ChooseEnd();
}

int GameOverDialog::ButtonAt(int x, int y) const {
  for (size_t i = 0; i < buttons_.size(); ++i) {
    const Button& b = buttons_[i];
    if (x >= b.left && x < b.left + b.width && y >= b.top && y < b.top + b.height) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

void GameOverDialog::Draw() {
  SDL_Surface* surface = Surface();
  Fill(surface, 0, 0, surface->w, surface->h, White);
  SDL_Rect clip = LabelRect;
  SDL_SetClipRect(surface, &clip);
  SDL_Rect at{LabelRect.x, LabelRect.y, 0, 0};
  SDL_BlitSurface(labelText_, nullptr, surface, &at);
  SDL_SetClipRect(surface, nullptr);
  for (size_t i = 0; i < buttons_.size(); ++i) DrawButton(surface, static_cast<int>(i));
  Update();
}

// A classic push button: a raised bevel, sunk while pressed; the focused one has a black outline
// and a dotted rectangle around its caption.
void GameOverDialog::DrawButton(SDL_Surface* surface, int index) {
  const Button& b = buttons_[static_cast<size_t>(index)];
  bool focused = index == focus_;
  bool pressed = index == pressed_;
  int x = b.left, y = b.top, w = b.width, h = b.height;
  Fill(surface, x, y, w, h, ButtonFace);
  if (focused) {
    Frame(surface, x, y, w, h, Black, Black);
    x += 1, y += 1, w -= 2, h -= 2;
  }
  if (pressed) {
    Frame(surface, x, y, w, h, Shadow, Shadow);
  } else {
    Frame(surface, x, y, w, h, White, Black);
    Frame(surface, x + 1, y + 1, w - 2, h - 2, ButtonFace, Shadow);
  }
  SDL_Surface* text = captionText_[static_cast<size_t>(index)];
  int shift = pressed ? 1 : 0;
  SDL_Rect at{b.left + (b.width - text->w) / 2 + shift, b.top + (b.height - text->h) / 2 + shift, 0,
              0};
  SDL_BlitSurface(text, nullptr, surface, &at);
  if (focused) FocusMark(surface, b.left + 4, b.top + 4, b.width - 8, b.height - 8);
}

}  // namespace kerovan::app
