// Finding font files through fontconfig: a face is asked for by its family name, and a missing
// face is an error that names the Debian package to install.
#pragma once

#include <string>

namespace kerovan::view {

// The file of the installed face whose family is exactly `family` (e.g. "IPAPGothic"). Throws
// std::runtime_error naming the family and `packageHint` (e.g. "fonts-ipafont-gothic") when no
// installed face has that family name; fontconfig's nearest substitute is never taken.
std::string FindFontFile(const char* family, const char* packageHint);

// The stage's one face: proportional Japanese Gothic.
constexpr const char* StageFontFamily = "IPAPGothic";
constexpr const char* StageFontPackage = "fonts-ipafont-gothic";

}  // namespace kerovan::view
