// The drawing steps of the title and playing frames and of the countdown, onto the stage: sprite
// copies from the sheets, the labels, the two six-digit numbers and the countdown texts.
#include "view/StagePainter.h"

#include <stdexcept>
#include <string>

#include "platform/Translation.h"
#include "view/Canvas.h"
#include "view/Fonts.h"
#include "view/Sheets.h"
#include "view/SixDigits.h"

namespace kerovan::view {
namespace {

const char* const TitleText = "Kerovan";
const char* const EnterPrompt = "Ｅｎｔｅｒキーを押して下さい！";
const char* const CreditText = "(C) 2026 Kerovan developers";
const char* const FiringText = "発射！";
const char* const PointsSuffix = "点";
const char* const FullWidthDigits[10] = {"０", "１", "２", "３", "４",
                                         "５", "６", "７", "８", "９"};

constexpr int LimitSegments = 33;

const char* const CountdownLabel = "Countdown";
constexpr int CountdownLabelX = 880;
constexpr int LabelPoints = 20;

// Every character the game writes on the stage, to check the face before the first frame.
std::string AllStageText() {
  std::string all = std::string(TitleText) + EnterPrompt + CreditText + FiringText + PointsSuffix +
                    "HighScoreCountdownScore12345";
  for (const char* digit : FullWidthDigits) all += digit;
  return all;
}

// The sheet rectangle of a panel kind; truncating division, so kind -1 lies left of the sheet.
Rect TileOf(int32_t kind) {
  const int left = (kind % 10) * TileWidth;
  const int top = (kind / 10) * TileHeight;
  return Rect{left, top, left + TileWidth, top + TileHeight};
}

}  // namespace

struct StagePainter::Impl {
  Impl() : canvas(StageWidth, StageHeight, FindFontFile(StageFontFamily, StageFontPackage)) {
    if (!canvas.Covers(AllStageText())) {
      throw std::runtime_error(platform::Fill(
          platform::Tr("the font family {1} lacks characters the game writes; install the Debian "
                       "package {2}"),
          {StageFontFamily, StageFontPackage}));
    }
  }

  // A label or countdown text: clear brush, then size and colour.
  void ClearText(int x, int y, int points, Rgb colour, const char* text) {
    canvas.SetBrushClear();
    canvas.SetFont(points, colour);
    canvas.TextOut(x, y, text);
  }

  // Each glyph on its own white cell, 17 pixels apart from x + 17, then the suffix at x + 119.
  void DrawSixDigits(int32_t value, int x, int y, Rgb digitColour, Rgb suffixColour) {
    const auto digits = SixDigits(value);
    for (int position = 0; position < DigitPositions; ++position) {
      if (digits[position] == NoDigit) continue;
      canvas.SetBrushColour(Colour::White);
      canvas.SetFont(18, digitColour);
      canvas.TextOut(x + DigitStep * (position + 1), y, FullWidthDigits[digits[position]]);
    }
    canvas.SetBrushColour(Colour::White);
    canvas.SetFont(18, suffixColour);
    canvas.TextOut(x + DigitStep * (DigitPositions + 1), y, PointsSuffix);
  }

  // The sheet the panels are copied from: with or without the colour marks.
  SDL_Surface* Panels() { return colourMarks ? markedPanelSheet.get() : panelSheet.get(); }

  Canvas canvas;
  SurfacePtr panelSheet = MakePanelSheet();
  SurfacePtr markedPanelSheet = MakeMarkedPanelSheet();
  bool colourMarks = false;
  // The stage font is wider than the one the HUD was laid out for: the "Countdown" label keeps its
  // place and is drawn at the largest size that still ends inside the stage.
  const int countdownLabelPoints =
      canvas.FittingPoints(CountdownLabel, LabelPoints, StageWidth - CountdownLabelX);
  SurfacePtr cannon = MakeCannon();
  SurfacePtr limitSegment = MakeLimitSegment();
};

StagePainter::StagePainter() : impl_(std::make_unique<Impl>()) {}
StagePainter::~StagePainter() = default;

SDL_Surface* StagePainter::Stage() { return impl_->canvas.Surface(); }

SDL_Rect StagePainter::TakeChangedArea() { return impl_->canvas.TakeChangedArea(); }

void StagePainter::RedrawStage() { impl_->canvas.RedrawAll(); }

int StagePainter::RenderedTextCount() const { return impl_->canvas.RenderCount(); }

void StagePainter::SetColourMarks(bool on) { impl_->colourMarks = on; }

bool StagePainter::ColourMarks() const { return impl_->colourMarks; }

void StagePainter::FillStage(Fill colour) {
  impl_->canvas.SetBrushColour(colour == Fill::Blue ? Colour::Blue : Colour::Black);
  impl_->canvas.FillAll();
}

void StagePainter::DrawTitle() {
  impl_->ClearText(88, 250, 58, Colour::Yellow, TitleText);
  impl_->ClearText(258, 430, 30, Colour::White, EnterPrompt);
  impl_->ClearText(300, 538, 20, Colour::White, CreditText);
}

void StagePainter::DrawCell(const GameState& s, int32_t row, int32_t col) {
  const Cell& cell = s.Cells[row][col];
  impl_->canvas.CopyRect(cell.X, cell.Y, impl_->Panels(), TileOf(cell.Kind));
}

void StagePainter::DrawShot(const GameState& s) {
  impl_->canvas.CopyRect(s.ShotX, s.ShotY, impl_->Panels(), TileOf(s.ShotKind));
}

// The copy asks for two rows below the picture; they are not read and leave the stage as it is.
void StagePainter::DrawCannon(const GameState& s) {
  impl_->canvas.CopyRect(s.CannonX, s.CannonY, impl_->cannon.get(),
                         Rect{0, 0, CannonWidth, CannonHeight + 2});
}

void StagePainter::DrawLimitSegment(int32_t i) {
  impl_->canvas.CopyRect(LimitSegmentWidth * i, LimitLineY, impl_->limitSegment.get(),
                         Rect{0, 0, LimitSegmentWidth, LimitSegmentHeight});
}

// Every cell, whatever its kind and wherever it lies, then the whole limit line; an empty cell
// leaves the stage as it is, so the flying shot shows through it. An empty cell's kind (any
// negative kind) lies outside the sheet, so it is passed over: most of the 2520 cells are empty.
void StagePainter::DrawBoard(const GameState& s) {
  for (int32_t row = 0; row < s.RowCount && row < BoardRows; ++row) {
    for (int32_t col = 0; col < s.ColCount && col < BoardColumns; ++col) {
      if (s.Cells[row][col].Kind >= 0) DrawCell(s, row, col);
    }
  }
  for (int32_t i = 0; i < LimitSegments; ++i) DrawLimitSegment(i);
}

void StagePainter::DrawHud(const GameState& s) {
  impl_->ClearText(880, 112, LabelPoints, Colour::Aqua, "HighScore");
  DrawHighScore(s, 840, 152);
  impl_->ClearText(CountdownLabelX, 290, impl_->countdownLabelPoints, Colour::Yellow,
                   CountdownLabel);
  impl_->ClearText(880, 430, LabelPoints, Colour::Lime, "Score");
  DrawScore(s, 840, 480);
}

void StagePainter::DrawHighScore(const GameState& s, int32_t x, int32_t y) {
  impl_->DrawSixDigits(s.HighScore, x, y, Colour::Blue, Colour::Black);
}

void StagePainter::DrawScore(const GameState& s, int32_t x, int32_t y) {
  impl_->DrawSixDigits(s.Score, x, y, Colour::Black, Colour::Black);
}

void StagePainter::DrawCountdown(int32_t countdown) {
  static const char* const Digits[FirstShownDigit + 1] = {"", "1", "2", "3", "4", "5"};
  if (countdown >= 1 && countdown <= FirstShownDigit) {
    impl_->ClearText(920, 330, 33, Colour::Aqua, Digits[countdown]);
  } else if (countdown == 0) {
    impl_->ClearText(880, 330, 33, Colour::Aqua, FiringText);
  }
}

}  // namespace kerovan::view
