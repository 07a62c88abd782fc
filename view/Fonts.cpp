// Font look-up by family name through fontconfig, and faces opened at 96 dots per inch.
#include "view/Fonts.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "platform/Translation.h"

namespace kerovan::view {
namespace {

constexpr unsigned ScreenDpi = 96;

struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FontSetDeleter {
  void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
struct ObjectSetDeleter {
  void operator()(FcObjectSet* s) const { FcObjectSetDestroy(s); }
};

// The file of an installed face of exactly this family, or "" when there is none. A list is
// used, not a match: a match always returns some face, even for a family that is absent.
std::string ListFontFile(const char* family) {
  std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(
      FcObjectSetBuild(FC_FILE, FC_FAMILY, nullptr));
  std::unique_ptr<FcFontSet, FontSetDeleter> fonts(
      FcFontList(nullptr, pattern.get(), objects.get()));
  std::string best;
  for (int i = 0; fonts && i < fonts->nfont; ++i) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
    // The lexically first file, so that the choice does not depend on the cache's order.
    std::string path(reinterpret_cast<const char*>(file));
    if (best.empty() || path < best) best = path;
  }
  return best;
}

// Fontconfig's configuration, loaded by the first look-up and kept for the others (a load reads
// and parses every configuration file and font cache: milliseconds each time). It is released
// when the program ends, which also frees what the parser holds, and after a family was not
// found, so that a later look-up sees a font installed (or a configuration changed) meanwhile.
class Configuration {
 public:
  Configuration() {
    if (!FcInit()) {
      throw std::runtime_error(
          platform::Tr("fontconfig could not load its configuration (/etc/fonts/fonts.conf); "
                       "install the Debian package fontconfig-config"));
    }
  }
  ~Configuration() { FcFini(); }
  Configuration(const Configuration&) = delete;
  Configuration& operator=(const Configuration&) = delete;
};

}  // namespace

std::string FindFontFile(const char* family, const char* packageHint) {
  static std::mutex lookUp;
  std::lock_guard<std::mutex> lock(lookUp);
  static std::optional<Configuration> configuration;
  if (!configuration) configuration.emplace();
  std::string file = ListFontFile(family);
  if (file.empty()) {
    configuration.reset();
    throw std::runtime_error(
        platform::Fill(platform::Tr("font family \"{1}\" is not installed (fontconfig lists no "
                                    "such face); install the Debian package {2}"),
                       {family, packageHint}));
  }
  return file;
}

void FaceCloser::operator()(TTF_Font* face) const {
  TTF_CloseFont(face);
  TTF_Quit();
}

Face OpenFontFile(const std::string& file, int points) {
  if (TTF_Init() != 0) {
    throw std::runtime_error(
        platform::Fill(platform::Tr("cannot start SDL_ttf: {1}"), {TTF_GetError()}));
  }
  TTF_Font* face = TTF_OpenFontDPI(file.c_str(), points, ScreenDpi, ScreenDpi);
  if (face == nullptr) {
    const std::string reason = TTF_GetError();
    TTF_Quit();
    throw std::runtime_error(
        platform::Fill(platform::Tr("cannot open the font file \"{1}\" at {2} points: {3}"),
                       {file, std::to_string(points), reason}));
  }
  return Face(face);
}

Face OpenFace(const char* family, const char* packageHint, int points) {
  return OpenFontFile(FindFontFile(family, packageHint), points);
}

bool ResizeFace(TTF_Font* face, int points) {
  return TTF_SetFontSizeDPI(face, points, ScreenDpi, ScreenDpi) == 0;
}

SurfacePtr RenderText(TTF_Font* face, const std::string& text, SDL_Color colour) {
  SurfacePtr label(TTF_RenderUTF8_Blended(face, text.empty() ? " " : text.c_str(), colour));
  if (!label) {
    throw std::runtime_error(
        platform::Fill(platform::Tr("cannot draw the text \"{1}\": {2}"), {text, TTF_GetError()}));
  }
  return label;
}

}  // namespace kerovan::view
