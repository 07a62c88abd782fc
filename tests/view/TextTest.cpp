// Texts on the stage: the six-digit rule, where its white cells fall and which glyph each shows,
// placement of a text by its top-left point, the drawing state, colours, the countdown texts and
// the text cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>

#include "StageFixture.h"
#include "view/Canvas.h"
#include "view/Fonts.h"
#include "view/SixDigits.h"

namespace kerovan::view {
namespace {

constexpr int N = NoDigit;

TEST(SixDigitsTest, FollowsTheZeroRulesForEveryKindOfValue) {
  struct Case {
    int32_t value;
    std::array<int, 6> digits;
  };
  const Case cases[] = {
      {0, {N, N, N, N, N, 0}},         {7, {N, N, N, N, N, 7}},
      {300, {N, N, N, 3, 0, 0}},       {12300, {N, 1, 2, 3, 0, 0}},
      {100000, {1, 0, 0, 0, 0, 0}},    {999999, {9, 9, 9, 9, 9, 9}},
      {10505, {N, 1, 0, 5, 0, 5}},     {1000000, {N, N, N, N, N, 0}},
      {1230000, {N, 3, 0, 0, 0, 0}},   {1000300, {N, N, N, 3, 0, 0}},
      {2000001, {N, N, N, N, N, 1}},   {-300, {N, N, N, N, 0, 0}},
      {-5, {N, N, N, N, N, N}},        {-10505, {N, N, 0, N, 0, N}},
      {INT32_MAX, {N, 8, 3, 6, 4, 7}},  // 2147483647: q 21474 is too big, d5 is 4
      {INT32_MIN, {N, N, N, N, N, N}},
  };
  for (const Case& c : cases) EXPECT_EQ(SixDigits(c.value), c.digits) << c.value;
}

class NumberTest : public StageFixture {
 protected:
  // Draws `value` as the score on a black stage.
  void DrawScoreOf(int32_t value) {
    painter_.FillStage(Fill::Black);
    s_.Score = value;
    painter_.DrawScore(s_, 840, 480);
  }
  // The pixels of the 16 x 24 cell whose left edge is at x, on row 480.
  std::vector<uint32_t> Cell(int x) {
    std::vector<uint32_t> pixels;
    for (int y = 480; y < 480 + 24; ++y) {
      const uint32_t* row = PixelRow(painter_.Stage(), y);
      pixels.insert(pixels.end(), row + x, row + x + 16);
    }
    return pixels;
  }
};

TEST_F(NumberTest, WhiteCellsFallOnlyWhereAGlyphIsWritten) {
  for (int32_t value : {0, 300, 12300, 100000, 999999, 10505, 1000000, 1230000, -300}) {
    DrawScoreOf(value);
    const auto digits = SixDigits(value);
    for (int position = 0; position < 6; ++position) {
      const int left = 857 + 17 * position;
      const Rgb expected = digits[position] == NoDigit ? Colour::Black : Colour::White;
      EXPECT_EQ(At(left, 480), expected) << value << " position " << position + 1;
      EXPECT_EQ(At(left, 503), expected) << value << " position " << position + 1;
    }
    EXPECT_EQ(At(959, 480), Colour::White) << value << " suffix";
    EXPECT_EQ(At(959 + 23, 503), Colour::White) << value << " suffix, 24 pixels wide";
    EXPECT_EQ(At(856, 480), Colour::Black) << value;  // nothing left of the first position
    EXPECT_EQ(At(959, 479), Colour::Black) << value;  // nor above the row
    EXPECT_EQ(At(959, 504), Colour::Black) << value;  // the cell is the font's 24-pixel height
  }
}

TEST_F(NumberTest, EachPositionShowsItsOwnDigitsGlyph) {
  // Single digits show at the units position; every position of a longer value must look the same.
  std::vector<std::vector<uint32_t>> glyph(10);
  for (int digit = 0; digit <= 9; ++digit) {
    DrawScoreOf(digit);
    glyph[digit] = Cell(942);
  }
  for (int digit = 1; digit <= 9; ++digit) EXPECT_NE(glyph[digit], glyph[0]) << digit;
  for (int32_t value : {123456, 789012, 10505, 1230000}) {
    DrawScoreOf(value);
    const auto digits = SixDigits(value);
    for (int position = 0; position < 6; ++position) {
      if (digits[position] == NoDigit) continue;
      EXPECT_EQ(Cell(857 + 17 * position), glyph[digits[position]])
          << value << " position " << position + 1;
    }
  }
}

TEST_F(NumberTest, HighScoreDigitsAreBlueAndItsSuffixBlack) {
  painter_.FillStage(Fill::Black);
  s_.HighScore = 888888;
  s_.Score = 888888;
  painter_.DrawHud(s_);
  // Blue glyphs on white keep every pixel's blue high and turn some pixels deep blue; black glyphs
  // on white keep every pixel grey. Pixels of the black background around the cells are skipped.
  auto inkIs = [&](int left, int top, int width, bool blue) {
    bool deep = false;
    for (int y = top; y < top + 24; ++y) {
      for (int x = left; x < left + width; ++x) {
        const Rgb c = At(x, y);
        if (c == Colour::White || c == Colour::Black) continue;
        const int spread = std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
        if (blue ? c.b < 240 : spread > 3) return false;
        deep |= blue ? c.b - c.r > 150 : c.r < 100;
      }
    }
    return deep;
  };
  for (int position = 0; position < 6; ++position) {
    EXPECT_TRUE(inkIs(857 + 17 * position, 152, 16, true)) << position;
    EXPECT_TRUE(inkIs(857 + 17 * position, 480, 16, false)) << position;
  }
  EXPECT_TRUE(inkIs(959, 152, 24, false));
  EXPECT_TRUE(inkIs(959, 480, 24, false));
}

// The box around every pixel that differs from `background` in the given region.
struct Box {
  int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
  friend bool operator==(const Box&, const Box&) = default;
};
Box InkBox(SDL_Surface* s, Rgb background, int x0, int y0, int x1, int y1) {
  Box box;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      if (PixelAt(s, x, y) == background) continue;
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
             std::max(box.bottom, y)};
    }
  }
  return box;
}

class CanvasTest : public ::testing::Test {
 protected:
  Canvas canvas_{400, 300, FindFontFile(StageFontFamily, StageFontPackage)};
};

TEST_F(CanvasTest, SolidBrushFillsTheTextsCellFromItsTopLeftPoint) {
  canvas_.SetBrushColour(Colour::Black);
  canvas_.FillAll();
  canvas_.SetBrushColour(Colour::White);
  canvas_.SetFont(20, Colour::Black);
  canvas_.TextOut(100, 50, "Score");
  const int width = canvas_.TextWidth(20, "Score");
  const int height = canvas_.FontHeight(20);
  EXPECT_EQ(height, 27);
  // Inside the cell only white and the glyphs' greys; outside it only the black background.
  const Box cell = InkBox(canvas_.Surface(), Colour::Black, 0, 0, 400, 300);
  EXPECT_EQ(cell, (Box{100, 50, 100 + width - 1, 50 + height - 1}));
}

TEST_F(CanvasTest, ClearTextIsPlacedByItsTopLeftPoint) {
  canvas_.SetBrushColour(Colour::Blue);
  canvas_.FillAll();
  canvas_.SetBrushClear();
  canvas_.SetFont(30, Colour::Yellow);
  canvas_.TextOut(20, 40, "Kerovan");
  canvas_.TextOut(220, 140, "Kerovan");
  const Box first = InkBox(canvas_.Surface(), Colour::Blue, 0, 0, 200, 140);
  const Box second = InkBox(canvas_.Surface(), Colour::Blue, 200, 140, 400, 300);
  ASSERT_GE(first.right, 0);
  EXPECT_EQ(second,
            (Box{first.left + 200, first.top + 100, first.right + 200, first.bottom + 100}));
  // The ink starts just right of and below the point: the side bearing and the space above a
  // capital, within the font's cell.
  EXPECT_GE(first.left, 20);
  EXPECT_LE(first.left, 24);
  EXPECT_GT(first.top, 40);
  EXPECT_LT(first.bottom, 40 + canvas_.FontHeight(30));
  // Fully covered pixels have exactly the font colour; the background is kept around the glyphs.
  bool exact = false;
  for (int y = first.top; y <= first.bottom; ++y) {
    for (int x = first.left; x <= first.right; ++x)
      exact |= PixelAt(canvas_.Surface(), x, y) == Colour::Yellow;
  }
  EXPECT_TRUE(exact);
  EXPECT_EQ(PixelAt(canvas_.Surface(), first.left, 40), Colour::Blue);
}

TEST_F(CanvasTest, DrawingStatePersistsBetweenOperations) {
  canvas_.SetBrushColour(Colour::Black);
  canvas_.FillAll();
  canvas_.SetBrushClear();
  canvas_.SetFont(18, Colour::Red);
  canvas_.TextOut(10, 10, "０");
  EXPECT_EQ(PixelAt(canvas_.Surface(), 10, 10), Colour::Black);  // clear: no cell
  canvas_.TextOut(50, 10, "０");                                 // still clear, still red
  EXPECT_EQ(PixelAt(canvas_.Surface(), 50, 10), Colour::Black);
  EXPECT_EQ(InkBox(canvas_.Surface(), Colour::Black, 40, 0, 90, 60).left,
            InkBox(canvas_.Surface(), Colour::Black, 0, 0, 40, 60).left + 40);
  canvas_.SetBrushColour(Colour::Green);  // a brush colour makes the brush solid again
  canvas_.TextOut(100, 10, "０");
  EXPECT_EQ(PixelAt(canvas_.Surface(), 100, 10), Colour::Green);
  canvas_.FillAll();  // the fill uses the same brush
  EXPECT_EQ(PixelAt(canvas_.Surface(), 399, 299), Colour::Green);
}

TEST_F(CanvasTest, FaceCoversTheGamesCharactersButNotEverything) {
  EXPECT_TRUE(canvas_.Covers("Ｅｎｔｅｒキーを押して下さい！発射！点０９"));
  EXPECT_FALSE(canvas_.Covers("\xF0\x9F\x80\x84"));  // a mahjong tile, outside the face
}

class PaintedTextTest : public StageFixture {
 protected:
  // Aqua glyphs on black: every pixel of the box is black, aqua or a blend of the two, and the
  // glyphs' fully covered pixels are exactly aqua.
  bool InkIsAqua(const Box& box) {
    bool exact = false;
    for (int y = box.top; y <= box.bottom; ++y) {
      for (int x = box.left; x <= box.right; ++x) {
        const Rgb c = At(x, y);
        if (c.r != 0 || c.g != c.b) return false;
        exact |= c == Colour::Aqua;
      }
    }
    return exact;
  }
};

TEST_F(PaintedTextTest, LabelsHaveTheirColoursOnTheBlackFill) {
  painter_.FillStage(Fill::Black);
  painter_.DrawHud(s_);
  struct Label {
    int x, y, width;
    Rgb colour;
  };
  for (const Label& l : {Label{880, 112, 100, Colour::Aqua}, Label{880, 290, 110, Colour::Yellow},
                         Label{880, 430, 60, Colour::Lime}}) {
    const Box ink = InkBox(painter_.Stage(), Colour::Black, l.x - 2, l.y, l.x + l.width, l.y + 27);
    EXPECT_GE(ink.left, l.x);
    EXPECT_LE(ink.left, l.x + 3);
    bool exact = false;
    for (int x = ink.left; x <= ink.right; ++x) {
      for (int y = ink.top; y <= ink.bottom; ++y) exact |= At(x, y) == l.colour;
    }
    EXPECT_TRUE(exact) << l.x << "," << l.y;
  }
}

TEST_F(PaintedTextTest, CountdownWritesDigitsAndTheFiringTextOnly) {
  for (int countdown : {10, 6, -1, -3}) {
    painter_.FillStage(Fill::Black);
    painter_.DrawCountdown(countdown);
    EXPECT_EQ(InkBox(painter_.Stage(), Colour::Black, 0, 0, StageWidth, StageHeight), Box{})
        << countdown;
  }
  painter_.FillStage(Fill::Black);
  painter_.DrawCountdown(5);
  const Box five = InkBox(painter_.Stage(), Colour::Black, 0, 0, StageWidth, StageHeight);
  EXPECT_GE(five.left, 920);
  EXPECT_LE(five.right, 920 + 30);
  EXPECT_GT(five.top, 330);
  EXPECT_LT(five.bottom, 330 + 44);
  EXPECT_TRUE(InkIsAqua(five)) << "the digit is not aqua";
  painter_.FillStage(Fill::Black);
  painter_.DrawCountdown(0);
  const Box firing = InkBox(painter_.Stage(), Colour::Black, 0, 0, StageWidth, StageHeight);
  EXPECT_GE(firing.left, 880);
  EXPECT_LE(firing.left, 880 + 4);
  EXPECT_GT(firing.right, 880 + 80);  // three full-width characters at 33 points
  EXPECT_GT(firing.top, 330);
  EXPECT_TRUE(InkIsAqua(firing)) << "the firing text is not aqua";
}

TEST_F(PaintedTextTest, TitleScreenTextsStartAtTheirPoints) {
  painter_.FillStage(Fill::Blue);
  painter_.DrawTitle();
  const Box title = InkBox(painter_.Stage(), Colour::Blue, 0, 240, StageWidth, 400);
  const Box prompt = InkBox(painter_.Stage(), Colour::Blue, 0, 420, StageWidth, 500);
  const Box credit = InkBox(painter_.Stage(), Colour::Blue, 0, 530, StageWidth, StageHeight);
  EXPECT_GE(title.left, 88);
  EXPECT_LE(title.left, 88 + 8);
  EXPECT_GT(title.top, 250);
  EXPECT_LT(title.bottom, 250 + 78);
  EXPECT_GE(prompt.left, 258);
  EXPECT_LE(prompt.left, 258 + 6);
  EXPECT_GT(prompt.right, 258 + 430);  // the prompt's advance is 451 pixels at 30 points
  EXPECT_LT(prompt.right, 258 + 451);
  EXPECT_GE(credit.left, 300);
  EXPECT_LE(credit.left, 300 + 4);
  EXPECT_GT(credit.top, 538);
  EXPECT_EQ(InkBox(painter_.Stage(), Colour::Blue, 0, 0, StageWidth, 240), Box{});
}

TEST_F(PaintedTextTest, ARedrawnFrameRasterizesNoText) {
  s_.HighScore = 123456;
  s_.Score = 7800;
  painter_.FillStage(Fill::Black);
  painter_.DrawHud(s_);
  const int afterFirst = painter_.RenderedTextCount();
  EXPECT_GT(afterFirst, 0);
  painter_.FillStage(Fill::Black);
  painter_.DrawHud(s_);
  EXPECT_EQ(painter_.RenderedTextCount(), afterFirst);
  s_.Score = 7900;  // a new digit at the hundreds position
  painter_.DrawHud(s_);
  EXPECT_EQ(painter_.RenderedTextCount(), afterFirst + 1);
}

}  // namespace
}  // namespace kerovan::view
