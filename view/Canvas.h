// The stage's canvas: a 32-bit picture with one drawing state (brush colour and style, font size
// and colour) that persists between operations, and the few operations the game draws with:
// a one-to-one rectangle copy from a sheet, a fill, and text at a point. Rendered texts are cached.
// The operations are recorded and carried out when the picture is read, and then only where they
// differ from those the picture shows: a frame like the last one costs a comparison.
#pragma once

#include <map>
#include <string>
#include <tuple>

#include "view/DrawList.h"
#include "view/Fonts.h"
#include "view/Surface.h"

namespace kerovan::view {

// A rectangle with exclusive right and bottom edges, as the copies are given.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

class Canvas {
 public:
  // A black canvas of the given size whose texts use the face in `fontFile`.
  Canvas(int width, int height, std::string fontFile);
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // The picture, brought up to date with every operation given so far.
  SDL_Surface* Surface();
  // The part of the picture that changed since the last call (brought up to date first); empty
  // when nothing did.
  SDL_Rect TakeChangedArea();
  // Draws the whole picture afresh from the operations given since the last fill.
  void RedrawAll();

  // Copies `source` of `sheet` one to one so that its top-left lands on (x, y). The parts of the
  // source rectangle outside the sheet are not read and leave the canvas untouched there; the
  // destination is clipped to the canvas.
  void CopyRect(int x, int y, SDL_Surface* sheet, Rect source);

  // Sets the brush colour; this also makes the brush solid.
  void SetBrushColour(Rgb colour);
  void SetBrushClear() { brushClear_ = true; }
  void SetFont(int points, Rgb colour);

  // Fills the whole canvas with the brush colour.
  void FillAll();

  // Writes UTF-8 `text` with its top-left corner at (x, y) in the current font. With a solid brush
  // the text's cell (its advance width by the font's height) is filled with the brush colour first.
  void TextOut(int x, int y, const std::string& text);

  // The font's cell height at `points`, and the advance width of `text` at `points`.
  int FontHeight(int points);
  int TextWidth(int points, const std::string& text);

  // The largest size, from `maxPoints` down to 1, at which `text` is at most `width` wide.
  int FittingPoints(const std::string& text, int maxPoints, int width);

  // Whether the face has a glyph for every character of `text`.
  bool Covers(const std::string& text);

  // How many texts have been rasterized so far; a text drawn before comes from the cache.
  int RenderCount() const { return static_cast<int>(texts_.size()); }

 private:
  struct RenderedText {
    SurfacePtr glyphs;  // ARGB, blended onto the canvas
    int advance = 0;
  };
  TTF_Font* Font(int points);
  const RenderedText& Rendered(const std::string& text);
  void Record(const DrawOp& op);
  void BringUpToDate();
  void Paint(const SDL_Rect& area);
  void Draw(const DrawOp& op, const SDL_Rect& area);
  void FillArea(const SDL_Rect& area, uint32_t pixel);

  SurfacePtr surface_;
  SDL_Rect whole_{};
  DrawList given_;  // the operations since the last fill: what the picture is to show
  DrawList shown_;  // those the picture shows
  SDL_Rect changed_{};
  std::string fontFile_;
  std::map<int, Face> fonts_;  // by points
  std::map<std::tuple<int, uint32_t, std::string>, RenderedText> texts_;
  Rgb brushColour_ = Colour::White;
  bool brushClear_ = false;
  int fontPoints_ = 9;
  Rgb fontColour_ = Colour::Black;
};

}  // namespace kerovan::view
