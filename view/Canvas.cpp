// The stage's canvas: clipped one-to-one copies, fills, and cached text.
#include "view/Canvas.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "platform/Translation.h"

namespace kerovan::view {
namespace {

SDL_Color SdlColour(Rgb c) { return SDL_Color{c.r, c.g, c.b, 255}; }

// The code points of UTF-8 `text` (the game's own texts, so well formed).
std::u32string CodePoints(const std::string& text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    auto byte = static_cast<unsigned char>(text[i]);
    // The lead byte tells how many bytes follow, and the mask below keeps its payload bits. For C3
    // A9, extra is 1, the mask 0x1F leaves 3, and the next byte makes (3 << 6) | 0x29 = 0xE9.
    int extra = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
    char32_t cp = extra == 0 ? byte : byte & (0x3F >> extra);
    for (int k = 1; k <= extra && i + k < text.size(); ++k) {
      cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

}  // namespace

SurfacePtr MakeSurface(int width, int height, const char* what) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, StageFormat));
  if (!s) {
    throw std::runtime_error(
        platform::Fill(platform::Tr("cannot create a picture of {1} x {2} ({3}): {4}"),
                       {std::to_string(width), std::to_string(height), what, SDL_GetError()}));
  }
  SDL_FillRect(s.get(), nullptr, 0);
  return s;
}

Canvas::Canvas(int width, int height, std::string fontFile)
    : surface_(MakeSurface(width, height, "stage")),
      whole_{0, 0, width, height},
      fontFile_(std::move(fontFile)) {
  // The new picture is black, as a black fill would leave it.
  given_.push_back(DrawOp{.kind = DrawKind::Fill, .box = whole_, .colour = 0});
  // Both lists start alike, so the initial black does not count as a change.
  shown_ = given_;
}

SDL_Surface* Canvas::Surface() {
  BringUpToDate();
  return surface_.get();
}

SDL_Rect Canvas::TakeChangedArea() {
  BringUpToDate();
  // Handing the area over also empties it, so each change is reported once.
  return std::exchange(changed_, SDL_Rect{});
}

// Paints without comparing the lists. The comparison sees a sheet only by its address, so this is
// the way to show pixels that changed inside a sheet already drawn.
void Canvas::RedrawAll() {
  Paint(whole_);
  shown_ = given_;
  changed_ = whole_;
}

void Canvas::Record(const DrawOp& op) { given_.push_back(op); }

void Canvas::BringUpToDate() {
  const SDL_Rect area = ChangedArea(shown_, given_);
  // Recorded boxes are never empty, so an empty area means that the lists are equal and shown_
  // needs no copy.
  if (SDL_RectEmpty(&area)) return;
  Paint(area);
  shown_ = given_;
  // Areas add up until TakeChangedArea collects them, so a call to Surface in between loses
  // nothing.
  SDL_UnionRect(&changed_, &area, &changed_);
}

// Every operation since the fill, each cut to `area`: inside it the picture ends as a redraw of
// the whole would leave it, outside it nothing is touched.
void Canvas::Paint(const SDL_Rect& area) {
  // The clip rectangle serves the SDL calls in the text case; fills and copies write pixels
  // directly and are cut by the intersection in Draw instead. It is lifted again afterwards.
  SDL_SetClipRect(surface_.get(), &area);
  for (const DrawOp& op : given_) Draw(op, area);
  SDL_SetClipRect(surface_.get(), nullptr);
}

void Canvas::Draw(const DrawOp& op, const SDL_Rect& area) {
  SDL_Rect part{};
  if (!SDL_IntersectRect(&op.box, &area, &part)) return;
  SDL_Surface* stage = surface_.get();
  switch (op.kind) {
    case DrawKind::Fill:
      FillArea(part, op.colour);
      break;
    case DrawKind::Copy:
      // op.x and op.y belong to the box's corner, so the source moves on by as much as the part
      // starts inside the box: with the box at 100, op.x 32 and the part at 110, reading starts at
      // column 42. The rows are copied raw, without conversion or blending, so the sheet must have
      // the stage's pixel format.
      for (int row = 0; row < part.h; ++row) {
        const uint32_t* from =
            PixelRow(op.source, op.y + part.y - op.box.y + row) + op.x + (part.x - op.box.x);
        std::memcpy(PixelRow(stage, part.y + row) + part.x, from,
                    static_cast<size_t>(part.w) * sizeof(uint32_t));
      }
      break;
    case DrawKind::Text:  // SDL's fill and blit keep to the clip rectangle, `area`
      if (op.cellWidth > 0) {
        SDL_Rect cell{op.x, op.y, op.cellWidth, op.cellHeight};
        SDL_FillRect(stage, &cell, op.colour);
      }
      if (op.source != nullptr) {
        SDL_Rect at{op.x, op.y, 0, 0};
        SDL_BlitSurface(op.source, nullptr, stage, &at);
      }
      break;
  }
}

// Our own loop: SDL's fill takes about twice as long as a copy of the stage here.
void Canvas::FillArea(const SDL_Rect& area, uint32_t pixel) {
  SDL_Surface* stage = surface_.get();
  for (int y = area.y; y < area.y + area.h; ++y) {
    uint32_t* row = PixelRow(stage, y) + area.x;
    if (pixel == 0) {  // black, the playing frame's fill
      std::memset(row, 0, static_cast<size_t>(area.w) * sizeof(uint32_t));
    } else {
      std::fill_n(row, area.w, pixel);
    }
  }
}

void Canvas::CopyRect(int x, int y, SDL_Surface* sheet, Rect source) {
  // Keep the source inside the sheet, moving the destination along with each cut edge.
  Rect src{std::max(source.left, 0), std::max(source.top, 0), std::min(source.right, sheet->w),
           std::min(source.bottom, sheet->h)};
  // With x = 5 and a source starting at -3, src.left becomes 0 and dx becomes 8, so the remaining
  // pixels land where they would have anyway.
  int dx = x + (src.left - source.left);
  int dy = y + (src.top - source.top);
  // Then keep the destination inside the canvas.
  int cutLeft = std::max(0, -dx);
  int cutTop = std::max(0, -dy);
  // The right edge is cut first, then the left. On a canvas 640 wide, 10 pixels at dx = -4 give
  // min(10, 644) - 4 = 6, drawn from canvas column 0 and source column src.left + 4.
  int width = std::min(src.right - src.left, whole_.w - dx) - cutLeft;
  int height = std::min(src.bottom - src.top, whole_.h - dy) - cutTop;
  // A copy wholly outside the sheet or canvas ends up with no width or height, and dropping it
  // keeps empty boxes out of the list.
  if (width <= 0 || height <= 0) return;
  Record(DrawOp{.kind = DrawKind::Copy,
                .box = {dx + cutLeft, dy + cutTop, width, height},
                .source = sheet,
                .x = src.left + cutLeft,
                .y = src.top + cutTop});
}

void Canvas::SetBrushColour(Rgb colour) {
  brushColour_ = colour;
  brushClear_ = false;
}

void Canvas::SetFont(int points, Rgb colour) {
  fontPoints_ = points;
  fontColour_ = colour;
}

void Canvas::FillAll() {
  // The fill covers the whole picture, so earlier operations no longer matter. Dropping them here
  // also keeps the list from growing from frame to frame. shown_ stays as it is, for comparison
  // with the new frame.
  given_.clear();
  Record(DrawOp{.kind = DrawKind::Fill, .box = whole_, .colour = PixelOf(brushColour_)});
}

void Canvas::TextOut(int x, int y, const std::string& text) {
  const RenderedText& rendered = Rendered(text);
  // The operation only borrows the glyphs. The cache entry owns them and is never removed, so the
  // pointer stays valid in both lists, and the same text in the same font compares equal from
  // frame to frame.
  DrawOp op{.kind = DrawKind::Text, .source = rendered.glyphs.get(), .x = x, .y = y};
  SDL_Rect reach{};
  if (!brushClear_) {
    op.colour = PixelOf(brushColour_);
    op.cellWidth = rendered.advance;
    op.cellHeight = FontHeight(fontPoints_);
    reach = SDL_Rect{x, y, op.cellWidth, op.cellHeight};
  }
  if (op.source != nullptr) {
    // Glyphs may reach beyond the advance width, so the box takes in both the cell and the glyph
    // picture; otherwise a later repaint could leave their edges behind.
    const SDL_Rect glyphs{x, y, op.source->w, op.source->h};
    SDL_UnionRect(&reach, &glyphs, &reach);
  }
  // Only the box is clipped; op.x and op.y keep the true position, which may be negative. Text
  // that reaches no pixel of the canvas is not recorded.
  if (SDL_IntersectRect(&reach, &whole_, &op.box)) Record(op);
}

int Canvas::FontHeight(int points) { return TTF_FontHeight(Font(points)); }

int Canvas::TextWidth(int points, const std::string& text) {
  int width = 0;
  int height = 0;
  if (TTF_SizeUTF8(Font(points), text.c_str(), &width, &height) != 0) {
    throw std::runtime_error(platform::Fill(platform::Tr("cannot measure text \"{1}\" in {2}: {3}"),
                                            {text, fontFile_, TTF_GetError()}));
  }
  return width;
}

// Goes down one size at a time, and each size tried stays open in fonts_. The result can still be
// too wide at size 1, and a maxPoints of 1 or less comes back unmeasured.
int Canvas::FittingPoints(const std::string& text, int maxPoints, int width) {
  int points = maxPoints;
  while (points > 1 && TextWidth(points, text) > width) --points;
  return points;
}

bool Canvas::Covers(const std::string& text) {
  TTF_Font* font = Font(18);
  for (char32_t cp : CodePoints(text)) {
    if (!TTF_GlyphIsProvided32(font, cp)) return false;
  }
  return true;
}

TTF_Font* Canvas::Font(int points) {
  // Each size is opened on first use and kept for the canvas's lifetime; callers get a borrowed
  // pointer.
  auto found = fonts_.find(points);
  if (found == fonts_.end()) found = fonts_.emplace(points, OpenFontFile(fontFile_, points)).first;
  return found->second.get();
}

const Canvas::RenderedText& Canvas::Rendered(const std::string& text) {
  // The font colour is part of the key because it is rendered into the glyphs. The brush colour is
  // not, since the cell is filled separately when drawing.
  auto key = std::make_tuple(fontPoints_, PixelOf(fontColour_), text);
  auto found = texts_.find(key);
  if (found != texts_.end()) return found->second;
  RenderedText rendered;
  rendered.advance = TextWidth(fontPoints_, text);
  // SDL_ttf reports an error for text of zero width, so an empty text is kept with no glyphs and
  // TextOut checks for that.
  if (!text.empty()) {
    rendered.glyphs.reset(
        TTF_RenderUTF8_Blended(Font(fontPoints_), text.c_str(), SdlColour(fontColour_)));
    if (!rendered.glyphs) {
      throw std::runtime_error(
          platform::Fill(platform::Tr("cannot render text \"{1}\" in {2}: {3}"),
                         {text, fontFile_, TTF_GetError()}));
    }
    SDL_SetSurfaceBlendMode(rendered.glyphs.get(), SDL_BLENDMODE_BLEND);
  }
  // Stored only once rendering has succeeded, so a text that threw is tried again next time. Map
  // entries do not move, which keeps the returned reference valid as others are added.
  return texts_.emplace(std::move(key), std::move(rendered)).first->second;
}

}  // namespace kerovan::view
