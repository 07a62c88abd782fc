// Drawing the sprite pictures pixel by pixel. Every shape is tested at pixel centres against
// geometry that is symmetric about the tile's shape centre, so the shapes come out symmetric.
#include "view/Sheets.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "view/ColourMarks.h"

namespace kerovan::view {

const Rgb PanelColours[SheetColumns] = {
    Colour::Blue, Colour::Maroon,  Colour::Lime,   Colour::Green, Colour::Red,
    Colour::Grey, Colour::Fuchsia, Colour::Yellow, Colour::Aqua,  Colour::White,
};

namespace {

// The black inside of a picture tile, inclusive.
constexpr int InnerLeft = 8, InnerTop = 8, InnerRight = 43, InnerBottom = 45;

// The common box of the disc, square and cross: x 11..40, y 12..41; its centre in pixel units.
constexpr double BoxCentreX = 26.0, BoxCentreY = 27.0;

bool Disc(double px, double py) {
  double dx = px - BoxCentreX, dy = py - BoxCentreY;
  return dx * dx + dy * dy <= 15.0 * 15.0;
}

bool Square(int x, int y) { return x >= 11 && x <= 40 && y >= 12 && y <= 41; }

// Two strokes joining opposite corners of the box; each row of a stroke is 5 pixels, about
// 3.5 pixels across the stroke.
bool Cross(int x, int y) {
  if (!Square(x, y)) return false;
  int down = (x - 11) - (y - 12);  // 0 on the diagonal from top-left to bottom-right
  int up = (x - 11) - (41 - y);    // 0 on the diagonal from bottom-left to top-right
  return std::abs(down) <= 2 || std::abs(up) <= 2;
}

// Apex two pixels wide on row 15, base thirty pixels wide on row 37.
bool Triangle(double px, int y) {
  if (y < 15 || y > 37) return false;
  double halfWidth = 1.0 + 14.0 * (y - 15) / 22.0;
  return std::abs(px - BoxCentreX) <= halfWidth;
}

struct Point {
  double x, y;
};

// A five-pointed star, one point up, inside x 11..40, y 11..42: a regular star stretched to the
// box (its own proportions are a little wider than tall).
const std::array<Point, 10>& StarOutline() {
  static const std::array<Point, 10> Outline = [] {
    std::array<Point, 10> p{};
    const double outer = 1.0, inner = 0.382;
    for (int i = 0; i < 10; ++i) {
      double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
      double r = i % 2 == 0 ? outer : inner;
      p[i] = {r * std::cos(angle), r * std::sin(angle)};
    }
    // Unit star spans x -0.951..0.951, y -1..0.809; map it onto x 10.2..41.8, y 9.6..43.4 so
    // that the pixel centres of the outermost rows and columns fall inside the points; the top
    // point is cut at row 11 and the side points at columns 11 and 40.
    const double left = 10.2, right = 41.8, top = 9.6, bottom = 43.4;
    for (Point& q : p) {
      q.x = left + (q.x + 0.951) / 1.902 * (right - left);
      q.y = top + (q.y + 1.0) / 1.809 * (bottom - top);
    }
    return p;
  }();
  return Outline;
}

bool InsidePolygon(const std::array<Point, 10>& poly, double px, double py) {
  bool inside = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Point& a = poly[i];
    const Point& b = poly[j];
    if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) {
      inside = !inside;
    }
  }
  return inside;
}

bool Star(int x, int y, double px, double py) {
  if (x < 11 || x > 40 || y < 11 || y > 42) return false;
  return InsidePolygon(StarOutline(), px, py);
}

// Distance from (px, py) to the segment a-b.
double DistanceToSegment(Point p, Point a, Point b) {
  double vx = b.x - a.x, vy = b.y - a.y;
  double t = std::clamp(((p.x - a.x) * vx + (p.y - a.y) * vy) / (vx * vx + vy * vy), 0.0, 1.0);
  double dx = p.x - (a.x + t * vx), dy = p.y - (a.y + t * vy);
  return std::sqrt(dx * dx + dy * dy);
}

void FillTile(SDL_Surface* sheet, int column, int row, Rgb colour) {
  SDL_Rect tile{column * TileWidth, row * TileHeight, TileWidth, TileHeight};
  SDL_FillRect(sheet, &tile, PixelOf(colour));
}

void DrawPictureTile(SDL_Surface* sheet, int column, int shape) {
  const Rgb colour = PanelColours[column];
  const int left = column * TileWidth, top = shape * TileHeight;
  FillTile(sheet, column, shape, colour);
  for (int y = InnerTop; y <= InnerBottom; ++y) {
    for (int x = InnerLeft; x <= InnerRight; ++x) {
      PutPixel(sheet, left + x, top + y, ShapeCovers(shape, x, y) ? colour : Colour::Black);
    }
  }
}

void DrawBurstTile(SDL_Surface* sheet) {
  const int top = 5 * TileHeight;
  for (int y = 0; y < TileHeight; ++y) {
    for (int x = 0; x < TileWidth; ++x) {
      PutPixel(sheet, x, top + y, BurstCovers(x, y) ? Colour::Olive : Colour::Black);
    }
  }
}

}  // namespace

bool ShapeCovers(int shape, int x, int y) {
  const double px = x + 0.5, py = y + 0.5;
  switch (shape) {
    case 0:
      return Disc(px, py);
    case 1:
      return Square(x, y);
    case 2:
      return Cross(x, y);
    case 3:
      return Triangle(px, y);
    case 4:
      return Star(x, y, px, py);
    default:
      return false;
  }
}

bool BurstCovers(int x, int y) {
  const Point p{x + 0.5, y + 0.5};
  const Point c{BoxCentreX, BoxCentreY};
  // Up, down, left and right: 16 by 2 pixels each, reaching the tile's edge.
  const bool vertical = (x == 25 || x == 26) && (y <= 15 || y >= 38);
  const bool horizontal = (y == 26 || y == 27) && (x <= 15 || x >= 36);
  if (vertical || horizontal) return true;
  // In each quarter, four strokes parallel to the diagonal and aimed at the centre: the nearer
  // pair 3.5 pixels off the diagonal and 14 long, the farther pair 8 off and 8 long.
  struct Stroke {
    double offset, from, length;
  };
  const Stroke strokes[4] = {{3.5, 11, 14}, {-3.5, 11, 14}, {8, 15, 8}, {-8, 15, 8}};
  const double h = std::numbers::sqrt2 / 2;
  for (int sx : {-1, 1}) {
    for (int sy : {-1, 1}) {
      const Point along{sx * h, sy * h}, across{-sy * h, sx * h};
      for (const Stroke& s : strokes) {
        Point a{c.x + along.x * s.from + across.x * s.offset,
                c.y + along.y * s.from + across.y * s.offset};
        Point b{a.x + along.x * s.length, a.y + along.y * s.length};
        if (DistanceToSegment(p, a, b) <= 1.0) return true;
      }
    }
  }
  return false;
}

SurfacePtr MakePanelSheet() {
  SurfacePtr sheet = MakeSurface(PanelSheetWidth, PanelSheetHeight, "panel sheet");
  for (int shape = 0; shape < 5; ++shape) {
    for (int column = 0; column < SheetColumns; ++column) {
      DrawPictureTile(sheet.get(), column, shape);
    }
  }
  DrawBurstTile(sheet.get());
  for (int column = 1; column < SheetColumns; ++column) {
    FillTile(sheet.get(), column, 5, Colour::White);
  }
  return sheet;
}

SurfacePtr MakeMarkedPanelSheet() {
  SurfacePtr sheet = MakePanelSheet();
  for (int shape = 0; shape < 5; ++shape) {
    for (int column = 0; column < SheetColumns; ++column) {
      const int left = column * TileWidth, top = shape * TileHeight;
      for (int y = 0; y < TileHeight; ++y) {
        for (int x = 0; x < TileWidth; ++x) {
          if (MarkCovers(column, x, y)) PutPixel(sheet.get(), left + x, top + y, Colour::Black);
        }
      }
    }
  }
  return sheet;
}

SurfacePtr MakeCannon() {
  SurfacePtr cannon = MakeSurface(CannonWidth, CannonHeight, "cannon");
  SDL_FillRect(cannon.get(), nullptr, PixelOf(Colour::Lime));
  SDL_Rect inside{8, 0, 60, 45};  // x 8..67, y 0..44
  SDL_FillRect(cannon.get(), &inside, PixelOf(Colour::Black));
  return cannon;
}

SurfacePtr MakeLimitSegment() {
  SurfacePtr line = MakeSurface(LimitSegmentWidth, LimitSegmentHeight, "limit line");
  SDL_FillRect(line.get(), nullptr, PixelOf(Colour::Yellow));
  return line;
}

}  // namespace kerovan::view
