// What the window shows over the stage, never drawn into it: the pause picture (the stage dimmed,
// "PAUSE" centred over the play field), the options screen, the volume indicator (the level as a
// bar of steps) and a panel (the score table's pictures).
// The window's picture is a copy of the stage with these drawn over it, brought up to date only in
// the rows that are to be shown. Whether the game is paused is the window's to say at each picture;
// the overlay keeps no copy of it.
#pragma once

#include <SDL2/SDL.h>

#include <memory>
#include <utility>

#include "view/OptionsPicture.h"
#include "view/Surface.h"

namespace kerovan::view {

// The thirteen columns of the board, over the whole height of the stage.
SDL_Rect PlayField();

// The overlay's words, in the player's language (UTF-8); English unless the program says.
struct OverlayWords {
  const char* pause = "PAUSE";
  const char* volume = "Volume";
  const char* muted = "Muted";
  const char* optionsHint = "O: options";  // on the title screen and the pause picture
};

class WindowOverlay {
 public:
  // Finds the stage font and writes the labels; throws std::runtime_error.
  explicit WindowOverlay(const OverlayWords& words = {});
  WindowOverlay(const WindowOverlay&) = delete;
  WindowOverlay& operator=(const WindowOverlay&) = delete;

  // The volume `level` of `steps` (lit steps of the bar; grey and "Muted" when muted).
  void ShowVolume(int level, int steps, bool muted);
  void HideVolume() { volumeShown_ = false; }
  bool VolumeShown() const { return volumeShown_; }

  // The hint that says where the options are ("O: options"), in the stage's lower right corner:
  // the window shows it over the title screen and the pause picture.
  void ShowHint(bool shown) { hintShown_ = shown; }
  bool HintShown() const { return hintShown_; }

  // The options screen, as `view` says (view/OptionsPicture), over the pause and under the volume.
  void ShowOptions(const OptionsView& view);
  void HideOptions() { optionsShown_ = false; }
  bool OptionsShown() const { return optionsShown_; }

  // A picture centred over the stage (the score table's name entry or table), or none.
  void ShowPanel(SurfacePtr panel) { panel_ = std::move(panel); }
  void HidePanel() { panel_.reset(); }

  // Where each overlay changes the picture, in stage coordinates: what the window shows again when
  // it appears, changes or goes. The pause dims the whole stage.
  SDL_Rect PauseArea() const;
  SDL_Rect VolumeArea() const;
  SDL_Rect OptionsArea() const;
  SDL_Rect HintArea() const;
  SDL_Rect PanelArea() const;  // empty while no panel shows

  // The picture the window shows: `stage` itself while nothing shows over it; otherwise the
  // overlay's own copy of the stage with the overlays drawn over it (the pause picture when
  // `paused`), up to date in every row that `area` spans (in all of them when the overlays have
  // just appeared). Only those rows may be shown from it before the next call.
  SDL_Surface* Picture(SDL_Surface* stage, const SDL_Rect& area, bool paused);

 private:
  void Compose(SDL_Surface* stage, const SDL_Rect& rows, bool paused);
  void DrawPause();
  void DrawVolume();
  void DrawHint();
  void DrawPanel();

  SurfacePtr picture_;  // none until an overlay first shows
  SurfacePtr pauseText_;
  SurfacePtr pauseOutline_;
  SurfacePtr volumeText_;
  SurfacePtr mutedText_;
  SurfacePtr hintText_;
  std::unique_ptr<OptionsPicture> options_;  // none until the options first show
  bool optionsShown_ = false;
  bool hintShown_ = false;
  SurfacePtr panel_;
  bool volumeShown_ = false;
  int level_ = 0;
  int steps_ = 1;
  bool muted_ = false;
  bool current_ = false;  // the copy has followed the stage at every call since the overlays showed
};

}  // namespace kerovan::view
