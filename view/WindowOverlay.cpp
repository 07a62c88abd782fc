// The pause picture and the volume indicator, composed over a copy of the stage row by row.
#include "view/WindowOverlay.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "core/GameState.h"
#include "core/Layout.h"
#include "view/Fonts.h"

namespace kerovan::view {
namespace {

constexpr SDL_Color White{255, 255, 255, 255};

constexpr int PausePoints = 72;
constexpr int PauseOutline = 3;  // a black rim keeps the word readable over bright panels
constexpr int LabelPoints = 20;
constexpr int HintPoints = 16;
constexpr int HintMargin = 10;
constexpr int HintPadding = 5;

// The volume indicator: a framed black box near the top of the play field, its label, then a
// step of the bar for each level.
constexpr int BoxTop = 20;
constexpr int BoxPadding = 10;
constexpr int BoxFrame = 2;
constexpr int LabelGap = 12;
constexpr int StepWidth = 18;
constexpr int StepHeight = 26;
constexpr int StepGap = 5;

constexpr Rgb LitStep = Colour::Lime;
// Used in place of LitStep while muted, so the bar still shows the level that is set.
constexpr Rgb MutedStep = Colour::Green;  // the lit steps, dimmed
constexpr Rgb UnlitStep{64, 64, 64};

// Half the brightness: each channel shifted down by one bit.
void CopyDimmed(const uint32_t* from, uint32_t* to, int width) {
  // The shift carries each channel's lowest bit into the top bit of the channel below, and the
  // mask clears those strays: 0xFF01FF shifts to 0x7F80FF and is masked to 0x7F007F.
  for (int x = 0; x < width; ++x) to[x] = (from[x] >> 1) & 0x7F7F7F;
}

}  // namespace

SDL_Rect PlayField() {
  // RightColumnX is the left edge of the last column, so the first lies PlayColumns - 1 steps to
  // its left; the width below adds one TileWidth to take in the last tile whole.
  const int left = RightColumnX - (PlayColumns - 1) * CellStep;
  return SDL_Rect{left, 0, RightColumnX + TileWidth - left, StageHeight};
}

WindowOverlay::WindowOverlay(const OverlayWords& words) {
  const std::string file = FindFontFile(StageFontFamily, StageFontPackage);
  const Face big = OpenFontFile(file, PausePoints);
  pauseText_ = RenderText(big.get(), words.pause, White);
  // The outline is a setting of the face and lasts for later renderings, so the plain word has to
  // be rendered before this.
  TTF_SetFontOutline(big.get(), PauseOutline);
  pauseOutline_ = RenderText(big.get(), words.pause, SDL_Color{0, 0, 0, 255});
  const Face small = OpenFontFile(file, LabelPoints);
  volumeText_ = RenderText(small.get(), words.volume, White);
  mutedText_ = RenderText(small.get(), words.muted, White);
  const Face hint = OpenFontFile(file, HintPoints);
  hintText_ = RenderText(hint.get(), words.optionsHint, White);
}

// At least one step keeps the clamp's range valid and the gap count in VolumeArea from going
// negative: level 7 of 5 becomes 5, and level 2 of 0 becomes 1 of 1.
void WindowOverlay::ShowVolume(int level, int steps, bool muted) {
  steps_ = std::max(steps, 1);
  level_ = std::clamp(level, 0, steps_);
  muted_ = muted;
  volumeShown_ = true;
}

void WindowOverlay::ShowOptions(const OptionsView& view) {
  if (!options_) options_ = std::make_unique<OptionsPicture>();
  options_->Draw(view);
  optionsShown_ = true;
}

// The options picture is kept after HideOptions, so this still gives the area to show again once
// the screen has gone.
SDL_Rect WindowOverlay::OptionsArea() const { return options_ ? options_->Area() : SDL_Rect{}; }

SDL_Rect WindowOverlay::HintArea() const {
  const int width = hintText_->w + 2 * HintPadding, height = hintText_->h + 2 * HintPadding;
  return SDL_Rect{StageWidth - HintMargin - width, StageHeight - HintMargin - height, width,
                  height};
}

SDL_Rect WindowOverlay::PauseArea() const { return SDL_Rect{0, 0, StageWidth, StageHeight}; }

SDL_Rect WindowOverlay::VolumeArea() const {
  // Room for the wider label, so muting does not resize the box. With ten steps the bar takes 10 *
  // 18 + 9 * 5 = 225 pixels.
  const int labelWidth = std::max(volumeText_->w, mutedText_->w);
  const int width =
      2 * BoxPadding + labelWidth + LabelGap + steps_ * StepWidth + (steps_ - 1) * StepGap;
  const SDL_Rect field = PlayField();
  return SDL_Rect{field.x + (field.w - width) / 2, BoxTop, width, 2 * BoxPadding + StepHeight};
}

SDL_Rect WindowOverlay::PanelArea() const {
  // Ask for the area before HidePanel when the panel is to go; afterwards it is empty.
  if (!panel_) return SDL_Rect{};
  return SDL_Rect{(StageWidth - panel_->w) / 2, (StageHeight - panel_->h) / 2, panel_->w,
                  panel_->h};
}

SDL_Surface* WindowOverlay::Picture(SDL_Surface* stage, const SDL_Rect& area, bool paused) {
  if (!paused && !volumeShown_ && !optionsShown_ && !hintShown_ && !panel_) {
    // From here the copy no longer follows the stage, so the next overlay has to start with every
    // row.
    current_ = false;
    return stage;
  }
  const SDL_Rect whole{0, 0, StageWidth, StageHeight};
  SDL_Rect rows{0, area.y, StageWidth, area.h};
  if (!current_) rows = whole;
  // Made when an overlay first shows: a new stage-sized picture costs milliseconds of page
  // faults, which the start-up need not wait for.
  if (!picture_) picture_ = MakeSurface(StageWidth, StageHeight, "window");
  current_ = true;
  // Clipping to the stage lets Compose copy rows without a bounds check: y -5 with height 20
  // becomes rows 0 to 14. An empty area composes nothing.
  if (SDL_IntersectRect(&rows, &whole, &rows)) Compose(stage, rows, paused);
  return picture_.get();
}

// Needs picture_ made and `rows` inside the stage. The rows are first restored from the stage,
// which wipes the overlays drawn there before; of the overlays, later ones cover earlier ones.
void WindowOverlay::Compose(SDL_Surface* stage, const SDL_Rect& rows, bool paused) {
  SDL_Surface* picture = picture_.get();
  for (int y = rows.y; y < rows.y + rows.h; ++y) {
    if (paused) {
      CopyDimmed(PixelRow(stage, y), PixelRow(picture, y), StageWidth);
    } else {
      std::copy_n(PixelRow(stage, y), StageWidth, PixelRow(picture, y));
    }
  }
  // Each overlay is drawn whole, and the clip keeps it out of rows that were not just restored.
  SDL_SetClipRect(picture, &rows);
  if (paused) DrawPause();
  if (hintShown_) DrawHint();
  if (optionsShown_) options_->Blit(picture);
  if (volumeShown_) DrawVolume();
  if (panel_) DrawPanel();
  SDL_SetClipRect(picture, nullptr);
}

void WindowOverlay::DrawPause() {
  const SDL_Rect field = PlayField();
  const int x = field.x + (field.w - pauseText_->w) / 2;
  const int y = field.y + (field.h - pauseText_->h) / 2;
  // The outlined word is larger by PauseOutline on each side, so it starts that much further up
  // and left, and goes down first to lie under the white one.
  SDL_Rect rim{x - PauseOutline, y - PauseOutline, 0, 0};
  SDL_BlitSurface(pauseOutline_.get(), nullptr, picture_.get(), &rim);
  SDL_Rect at{x, y, 0, 0};
  SDL_BlitSurface(pauseText_.get(), nullptr, picture_.get(), &at);
}

void WindowOverlay::DrawHint() {
  const SDL_Rect box = HintArea();
  FillRect(picture_.get(), box, Colour::Black);
  SDL_Rect at{box.x + HintPadding, box.y + HintPadding, 0, 0};
  SDL_BlitSurface(hintText_.get(), nullptr, picture_.get(), &at);
}

void WindowOverlay::DrawVolume() {
  SDL_Surface* picture = picture_.get();
  const SDL_Rect box = VolumeArea();
  DrawFramedBox(picture, box, BoxFrame);
  SDL_Surface* label = muted_ ? mutedText_.get() : volumeText_.get();
  SDL_Rect at{box.x + BoxPadding, box.y + (box.h - label->h) / 2, 0, 0};
  SDL_BlitSurface(label, nullptr, picture, &at);
  // Measured back from the right edge, so the bar stays in place whichever label is drawn.
  const int firstStep = box.x + box.w - BoxPadding - steps_ * StepWidth - (steps_ - 1) * StepGap;
  for (int step = 0; step < steps_; ++step) {
    // Steps count from 0: level 3 lights steps 0, 1 and 2, and level 0 lights none.
    const Rgb colour = step >= level_ ? UnlitStep : (muted_ ? MutedStep : LitStep);
    FillRect(picture,
             {firstStep + step * (StepWidth + StepGap), box.y + BoxPadding, StepWidth, StepHeight},
             colour);
  }
}

void WindowOverlay::DrawPanel() {
  // A local copy, because SDL_BlitSurface writes the clipped rectangle back into it.
  SDL_Rect at = PanelArea();
  SDL_BlitSurface(panel_.get(), nullptr, picture_.get(), &at);
}

}  // namespace kerovan::view
