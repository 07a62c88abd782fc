// The keys the game reacts to, in the old virtual-key numbering the rules take, with the names the
// replay scripts use. The application maps its keyboard and gamepad onto these codes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kerovan {

// The codes by name: Key::Enter, Key::Left ...
struct Key {
  static constexpr uint16_t Enter = 13;
  static constexpr uint16_t Esc = 27;
  static constexpr uint16_t Space = 32;
  static constexpr uint16_t Left = 37;
  static constexpr uint16_t Up = 38;
  static constexpr uint16_t Right = 39;
  static constexpr uint16_t C = 67;
  static constexpr uint16_t X = 88;
  static constexpr uint16_t Z = 90;
};

struct KeyEntry {
  uint16_t code;
  std::string_view name;
};

inline constexpr std::array<KeyEntry, 9> KeyTable = {{
    {Key::Enter, "Enter"},
    {Key::Esc, "Esc"},
    {Key::Space, "Space"},
    {Key::Up, "Up"},
    {Key::X, "X"},
    {Key::Left, "Left"},
    {Key::Z, "Z"},
    {Key::Right, "Right"},
    {Key::C, "C"},
}};

constexpr std::optional<uint16_t> KeyCodeOf(std::string_view name) {
  for (const KeyEntry& key : KeyTable) {
    if (key.name == name) return key.code;
  }
  return std::nullopt;
}

// The key's name, or an empty view for a code outside the table.
constexpr std::string_view KeyNameOf(uint16_t code) {
  for (const KeyEntry& key : KeyTable) {
    if (key.code == code) return key.name;
  }
  return {};
}

}  // namespace kerovan
