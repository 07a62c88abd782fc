// Font look-up by family name through fontconfig.
#include "view/Fonts.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <stdexcept>

namespace kerovan::view {
namespace {

struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FontSetDeleter {
  void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
struct ObjectSetDeleter {
  void operator()(FcObjectSet* s) const { FcObjectSetDestroy(s); }
};

std::runtime_error MissingFace(const char* family, const char* packageHint) {
  return std::runtime_error(std::string("font family \"") + family +
                            "\" is not installed (fontconfig found no such face); install the "
                            "Debian package " +
                            packageHint);
}

}  // namespace

std::string FindFontFile(const char* family, const char* packageHint) {
  if (!FcInit()) {
    throw std::runtime_error("fontconfig could not be initialised (fonts.conf unreadable?)");
  }
  // List instead of match: a match always returns some face, even for a family that is absent.
  std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(
      FcObjectSetBuild(FC_FILE, FC_FAMILY, nullptr));
  std::unique_ptr<FcFontSet, FontSetDeleter> fonts(
      FcFontList(nullptr, pattern.get(), objects.get()));
  if (!fonts) throw MissingFace(family, packageHint);
  std::string best;
  for (int i = 0; i < fonts->nfont; ++i) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
    // Prefer the lexically first file so that the choice does not depend on the cache's order.
    std::string path(reinterpret_cast<const char*>(file));
    if (best.empty() || path < best) best = path;
  }
  if (best.empty()) throw MissingFace(family, packageHint);
  return best;
}

}  // namespace kerovan::view
