// The name entry and the table as framed black boxes of text.
#include "view/ScoresPicture.h"

#include <algorithm>

#include "platform/Translation.h"

namespace kerovan::view {
namespace {
using platform::Fill;
using platform::Tr;

constexpr int TextPoints = 20;
constexpr int TitlePoints = 28;
constexpr int Padding = 16;
constexpr int Frame = 2;
constexpr int LineGap = 6;
constexpr int ColumnGap = 24;
constexpr int TableWidth = 640;
constexpr int EntryWidth = 480;

constexpr SDL_Color White{255, 255, 255, 255};
constexpr SDL_Color Yellow{255, 255, 0, 255};
constexpr SDL_Color Grey{160, 160, 160, 255};
constexpr SDL_Color ChosenBar{0, 0, 160, 255};

// A framed black box of `width` x `height`.
SurfacePtr Box(int width, int height) {
  SurfacePtr box = MakeSurface(width, height, "score table");
  DrawFramedBox(box.get(), {0, 0, width, height}, Frame);
  return box;
}

void Put(SDL_Surface* box, SDL_Surface* text, int x, int y) {
  SDL_Rect at{x, y, 0, 0};
  SDL_BlitSurface(text, nullptr, box, &at);
}

// A text wider than the box gets a negative x and loses both ends, so callers widen the box for
// long lines.
void PutCentred(SDL_Surface* box, SDL_Surface* text, int y) {
  Put(box, text, (box->w - text->w) / 2, y);
}

}  // namespace

ScoresPicture::ScoresPicture() {
  // One look-up serves both sizes; each face is then opened from the same file.
  const std::string file = FindFontFile(StageFontFamily, StageFontPackage);
  face_ = OpenFontFile(file, TextPoints);
  big_ = OpenFontFile(file, TitlePoints);
}

SurfacePtr ScoresPicture::NameEntry(int32_t score, const std::string& name, int maxLength) const {
  const SurfacePtr title =
      RenderText(big_.get(), Fill(Tr("A best game: {1}"), {std::to_string(score)}), Yellow);
  // The size is in bytes, so a UTF-8 letter of three bytes uses up three of maxLength. The cursor
  // disappears once no more fits.
  const bool full = static_cast<int>(name.size()) >= maxLength;
  const SurfacePtr typed =
      RenderText(face_.get(), Fill(Tr("Name: {1}"), {name + (full ? "" : "_")}), White);
  const SurfacePtr help =
      RenderText(face_.get(), Tr("Enter: keep this name   Esc: the name first shown"), Grey);
  const int line = TTF_FontLineSkip(face_.get());
  const int width = std::max({EntryWidth, help->w + 2 * Padding, title->w + 2 * Padding});
  // The height is the sum of the steps below: padding, title, gap, name line, gap, help line,
  // padding. A line added to the box must be added here too.
  SurfacePtr box = Box(width, 2 * Padding + title->h + 2 * line + 2 * LineGap);
  PutCentred(box.get(), title.get(), Padding);
  // Left-aligned, unlike the other two lines, so that the start of the name stays put while it
  // grows.
  Put(box.get(), typed.get(), Padding, Padding + title->h + LineGap);
  PutCentred(box.get(), help.get(), Padding + title->h + line + 2 * LineGap);
  return box;
}

// Uses the face's height, not that of a rendered heading, because RowAt has no heading to measure
// and must get the same value as Table.
int ScoresPicture::FirstRowY() const { return Padding + TTF_FontHeight(big_.get()) + LineGap; }

SurfacePtr ScoresPicture::Table(const ScoresView& view) const {
  const SurfacePtr heading = RenderText(big_.get(), view.title, Yellow);
  const int line = TTF_FontLineSkip(face_.get());
  // An empty table still takes one line, for the "no games yet" text.
  const int shown = std::max<int>(static_cast<int>(view.rows.size()), 1);
  // Rendered before the box is made, since both its width and its height depend on them. The order
  // here is the order on the picture.
  std::vector<SurfacePtr> below;  // the lines under the rows
  if (!view.footer.empty()) below.push_back(RenderText(face_.get(), view.footer, Grey));
  if (!view.note.empty()) below.push_back(RenderText(face_.get(), view.note, Yellow));
  if (!view.help.empty()) below.push_back(RenderText(face_.get(), view.help, Grey));
  const int belowCount = static_cast<int>(below.size());
  int width = TableWidth;  // wider where a line under the rows needs it
  for (const SurfacePtr& text : below) width = std::max(width, text->w + 2 * Padding);
  SurfacePtr box = Box(width, FirstRowY() + Padding + (shown + belowCount) * line + LineGap);
  PutCentred(box.get(), heading.get(), Padding);
  int y = FirstRowY();
  if (view.rows.empty())
    PutCentred(box.get(), RenderText(face_.get(), Tr("no games yet"), White).get(), y);
  // Rank and score right-aligned in their columns, then the name, then the date at the right.
  int score = 0;
  // The widest score is measured before any row is drawn, so that all rows share one right edge
  // for the column.
  for (const ScoreRow& row : view.rows) {
    int w = 0;
    TTF_SizeUTF8(face_.get(), std::to_string(row.score).c_str(), &w, nullptr);
    score = std::max(score, w);
  }
  int rankWidth = 0;
  // The rank column is sized for two digits; shorter ranks are moved right within it.
  TTF_SizeUTF8(face_.get(), "10.", &rankWidth, nullptr);
  for (size_t i = 0; i < view.rows.size(); ++i, y += line) {
    const ScoreRow& row = view.rows[i];
    // An empty `chosen` equals no index, so no row gets a bar. The bar is filled before the row's
    // texts, which lie on it, and stops short of the frame on both sides.
    if (view.chosen == i) {
      const SDL_Rect bar{Frame, y, width - 2 * Frame, line};
      SDL_FillRect(box.get(), &bar, SDL_MapRGB(box->format, ChosenBar.r, ChosenBar.g, ChosenBar.b));
    }
    const SDL_Color colour = row.fresh ? Yellow : White;
    const SurfacePtr rank = RenderText(face_.get(), std::to_string(i + 1) + ".", colour);
    const SurfacePtr points = RenderText(face_.get(), std::to_string(row.score), colour);
    const SurfacePtr name = RenderText(face_.get(), row.name, colour);
    const SurfacePtr when = RenderText(face_.get(), row.when, colour);
    Put(box.get(), rank.get(), Padding + rankWidth - rank->w, y);
    // If ranks take 30 pixels and the widest score 60, the scores end at 16 + 30 + 24 + 60 = 130
    // and the names start at 154.
    const int scoreRight = Padding + rankWidth + ColumnGap + score;
    Put(box.get(), points.get(), scoreRight - points->w, y);
    Put(box.get(), name.get(), scoreRight + ColumnGap, y);
    Put(box.get(), when.get(), width - Padding - when->w, y);
  }
  // Counted from `shown`, not from the rows, so that the footer clears the "no games yet" line of
  // an empty table.
  y = FirstRowY() + shown * line + LineGap;
  for (const SurfacePtr& text : below) {
    PutCentred(box.get(), text.get(), y);
    y += line;
  }
  return box;
}

// Uses the same FirstRowY and line skip as Table, so a change to the row layout there must be made
// here as well. `point` is relative to the picture's top left corner, not to the stage.
std::optional<size_t> ScoresPicture::RowAt(const ScoresView& view, SDL_Point point) const {
  const int line = TTF_FontLineSkip(face_.get());
  // A point above the rows is refused before the division, which would round a small negative
  // offset to row 0, and before the cast to an unsigned type.
  if (point.x < Frame || point.y < FirstRowY()) return std::nullopt;
  const auto row = static_cast<size_t>((point.y - FirstRowY()) / line);
  // This leaves out the footer, note and help lines, and the whole of an empty table.
  if (row >= view.rows.size()) return std::nullopt;
  return row;
}

}  // namespace kerovan::view
