// The text set-up that the stage, the window's overlay and the dialog share: font files found
// through fontconfig by family name (a missing face is an error that names the Debian package to
// install), and faces opened with SDL_ttf at the screen's 96 dots per inch, SDL_ttf started for as
// long as a face is open.
#pragma once

#include <SDL2/SDL_ttf.h>

#include <memory>
#include <string>

#include "view/Surface.h"

namespace kerovan::view {

// The file of the installed face whose family is exactly `family` (e.g. "IPAPGothic"). Throws
// std::runtime_error naming the family and `packageHint` (e.g. "fonts-ipafont-gothic") when no
// installed face has that family name; fontconfig's nearest substitute is never taken.
std::string FindFontFile(const char* family, const char* packageHint);

// The stage's one face: proportional Japanese Gothic.
constexpr const char* StageFontFamily = "IPAPGothic";
constexpr const char* StageFontPackage = "fonts-ipafont-gothic";

// Closes the face, then lets SDL_ttf go (it counts its starts and stops at the last).
struct FaceCloser {
  void operator()(TTF_Font* face) const;
};
using Face = std::unique_ptr<TTF_Font, FaceCloser>;

// The face in `file` at `points`. Sizes are points at 96 dots per inch, whatever a display would
// report (Xvfb says 100, and SDL cannot read it). Starts SDL_ttf for as long as the face is open.
// Throws std::runtime_error naming the file and the reason.
Face OpenFontFile(const std::string& file, int points);
// The face of exactly `family` (see FindFontFile) at `points`.
Face OpenFace(const char* family, const char* packageHint, int points);
// The same face at another size, at 96 dots per inch; false when SDL_ttf cannot set it.
bool ResizeFace(TTF_Font* face, int points);

// `text` (UTF-8) in `colour` on a transparent surface of its own, antialiased; an empty text is a
// space's width. Throws std::runtime_error naming the text.
SurfacePtr RenderText(TTF_Font* face, const std::string& text, SDL_Color colour);

}  // namespace kerovan::view
