// Comparing two lists of drawing operations.
#include "view/DrawList.h"

#include <algorithm>

namespace kerovan::view {

bool operator==(const DrawOp& a, const DrawOp& b) {
  // Sources are compared by address, not by their pixels.
  return a.kind == b.kind && SDL_RectEquals(&a.box, &b.box) && a.source == b.source && a.x == b.x &&
         a.y == b.y && a.colour == b.colour && a.cellWidth == b.cellWidth &&
         a.cellHeight == b.cellHeight;
}

SDL_Rect ChangedArea(const DrawList& a, const DrawList& b) {
  SDL_Rect area{};
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    if (a[i] == b[i]) continue;
    // Both boxes count: a text moved from x = 10 to x = 50 must vanish from the old place and
    // appear at the new one.
    SDL_UnionRect(&area, &a[i].box, &area);
    SDL_UnionRect(&area, &b[i].box, &area);
  }
  // At most one of these two loops runs, taking in the longer list's extra operations.
  for (size_t i = common; i < a.size(); ++i) SDL_UnionRect(&area, &a[i].box, &area);
  for (size_t i = common; i < b.size(); ++i) SDL_UnionRect(&area, &b[i].box, &area);
  return area;
}

}  // namespace kerovan::view
