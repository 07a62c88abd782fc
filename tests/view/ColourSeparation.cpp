// Prints how far apart the panels' colours stay under each simulated vision, without and with the
// colour marks: for every pair of kinds of the same shape and different colours, the difference
// that at least 40 of their pixels reach (ΔE) and how many pixels lie more than ΔE 10 apart; the
// smallest of each over all pairs.
//   build/tests/view/kerovan-colour-separation
#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>

#include "ColourVision.h"
#include "PanelPictures.h"

namespace kerovan::view {
namespace {

struct Closest {
  double deltaE = 1e9;
  std::string pair;
  int pixelsApart = 1 << 30;  // the fewest pixels more than ΔE 10 apart
};

Closest ClosestPair(const std::vector<std::vector<Rgb>>& panels, Vision vision) {
  std::vector<std::vector<Lab>> seen;
  for (const auto& panel : panels) seen.push_back(Seen(panel, vision));
  Closest closest;
  for (int shape = 0; shape < 5; ++shape) {
    for (int a = 0; a < SheetColumns; ++a) {
      for (int b = a + 1; b < SheetColumns; ++b) {
        const std::vector<Lab>& p = seen[shape * 10 + a];
        const std::vector<Lab>& q = seen[shape * 10 + b];
        closest.pixelsApart = std::min(closest.pixelsApart, PixelsApart(p, q, 10));
        const double d = DifferenceOfTheMost(p, q, 40);
        if (d >= closest.deltaE) continue;
        closest.deltaE = d;
        closest.pair = std::string(ColourNames[a]) + "/" + ColourNames[b];
      }
    }
  }
  return closest;
}

void PrintTable() {
  const auto classic = DrawnPanels(false);
  const auto marked = DrawnPanels(true);
  std::printf("| vision | without marks: ΔE (pair), pixels | with marks: ΔE (pair), pixels |\n");
  std::printf("|---|---|---|\n");
  const Vision visions[] = {Vision::Normal, Vision::Protanopia, Vision::Deuteranopia,
                            Vision::Tritanopia, Vision::Greyscale};
  for (Vision vision : visions) {
    const Closest before = ClosestPair(classic, vision);
    const Closest after = ClosestPair(marked, vision);
    std::printf("| %s | %.1f (%s), %d | %.1f (%s), %d |\n", std::string(VisionName(vision)).c_str(),
                before.deltaE, before.pair.c_str(), before.pixelsApart, after.deltaE,
                after.pair.c_str(), after.pixelsApart);
  }
}

}  // namespace
}  // namespace kerovan::view

int main() {
  try {
    kerovan::view::PrintTable();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kerovan-colour-separation: %s\n", e.what());
    return 1;
  }
  return 0;
}
