// How far apart two pictures stay for viewers who see colours differently. Dichromatic vision is
// simulated with the matrices of Machado, Oliveira and Fernandes (2009) at full severity, applied
// in linear RGB; greyscale keeps only the relative luminance. Differences are CIE76 ΔE in CIELAB
// (sRGB, D65 white).
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <string_view>
#include <vector>

#include "view/Surface.h"

namespace kerovan::view {

enum class Vision { Normal, Protanopia, Deuteranopia, Tritanopia, Greyscale };

constexpr std::array<Vision, 4> SimulatedVisions = {Vision::Protanopia, Vision::Deuteranopia,
                                                    Vision::Tritanopia, Vision::Greyscale};

inline std::string_view VisionName(Vision v) {
  switch (v) {
    case Vision::Normal:
      return "normal vision";
    case Vision::Protanopia:
      return "protanopia";
    case Vision::Deuteranopia:
      return "deuteranopia";
    case Vision::Tritanopia:
      return "tritanopia";
    case Vision::Greyscale:
      return "greyscale";
  }
  return "";
}

struct Lab {
  double l = 0, a = 0, b = 0;
};

namespace colour_vision {

using Matrix = std::array<std::array<double, 3>, 3>;

inline const Matrix* MachadoMatrix(Vision v) {
  static const Matrix ProtanopiaMatrix = {{{0.152286, 1.052583, -0.204868},
                                           {0.114503, 0.786281, 0.099216},
                                           {-0.003882, -0.048116, 1.051998}}};
  static const Matrix DeuteranopiaMatrix = {{{0.367322, 0.860646, -0.227968},
                                             {0.280085, 0.672501, 0.047413},
                                             {-0.011820, 0.042940, 0.968881}}};
  static const Matrix TritanopiaMatrix = {{{1.255528, -0.076749, -0.178779},
                                           {-0.078411, 0.930809, 0.147602},
                                           {0.004733, 0.691367, 0.303900}}};
  switch (v) {
    case Vision::Protanopia:
      return &ProtanopiaMatrix;
    case Vision::Deuteranopia:
      return &DeuteranopiaMatrix;
    case Vision::Tritanopia:
      return &TritanopiaMatrix;
    default:
      return nullptr;
  }
}

inline double Linear(uint8_t c) {
  const double v = c / 255.0;
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

inline double LabF(double t) {
  constexpr double Delta = 6.0 / 29.0;
  return t > Delta * Delta * Delta ? std::cbrt(t) : t / (3 * Delta * Delta) + 4.0 / 29.0;
}

}  // namespace colour_vision

// The colour `c` as a viewer with vision `v` sees it, in CIELAB.
inline Lab ToLab(Rgb c, Vision v) {
  using namespace colour_vision;
  std::array<double, 3> rgb = {Linear(c.r), Linear(c.g), Linear(c.b)};
  if (v == Vision::Greyscale) {
    const double y = 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
    rgb = {y, y, y};
  } else if (const Matrix* m = MachadoMatrix(v)) {
    std::array<double, 3> out{};
    for (size_t i = 0; i < 3; ++i) {
      const double sum = (*m)[i][0] * rgb[0] + (*m)[i][1] * rgb[1] + (*m)[i][2] * rgb[2];
      out[i] = std::clamp(sum, 0.0, 1.0);
    }
    rgb = out;
  }
  const double x = 0.4124 * rgb[0] + 0.3576 * rgb[1] + 0.1805 * rgb[2];
  const double y = 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
  const double z = 0.0193 * rgb[0] + 0.1192 * rgb[1] + 0.9505 * rgb[2];
  const double fx = LabF(x / 0.95047), fy = LabF(y), fz = LabF(z / 1.08883);
  return Lab{116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

// CIE76: the distance in CIELAB.
inline double DeltaE(Lab p, Lab q) { return std::hypot(p.l - q.l, p.a - q.a, p.b - q.b); }

inline double DeltaE(Rgb p, Rgb q, Vision v) { return DeltaE(ToLab(p, v), ToLab(q, v)); }

// A picture as a viewer with vision `v` sees it, pixel by pixel in CIELAB.
inline std::vector<Lab> Seen(const std::vector<Rgb>& picture, Vision v) {
  std::map<uint32_t, Lab> converted;  // a tile holds a few colours only
  std::vector<Lab> seen;
  seen.reserve(picture.size());
  for (Rgb c : picture) {
    auto [found, inserted] = converted.try_emplace(PixelOf(c));
    if (inserted) found->second = ToLab(c, v);
    seen.push_back(found->second);
  }
  return seen;
}

// How many pixels of two pictures of the same size differ by more than `threshold`.
inline int PixelsApart(const std::vector<Lab>& p, const std::vector<Lab>& q, double threshold) {
  int count = 0;
  for (size_t i = 0; i < p.size() && i < q.size(); ++i) count += DeltaE(p[i], q[i]) > threshold;
  return count;
}

// The difference that `count` pixels of the two pictures reach: the count-th largest pixel ΔE.
inline double DifferenceOfTheMost(const std::vector<Lab>& p, const std::vector<Lab>& q,
                                  size_t count) {
  std::vector<double> differences;
  for (size_t i = 0; i < p.size() && i < q.size(); ++i) differences.push_back(DeltaE(p[i], q[i]));
  if (count == 0 || count > differences.size()) return 0;
  std::nth_element(differences.begin(), differences.begin() + (count - 1), differences.end(),
                   std::greater<>());
  return differences[count - 1];
}

}  // namespace kerovan::view
