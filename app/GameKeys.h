// The keyboard's keys that the game reacts to: those of the rules, as the rules' key codes, and
// those of the window itself.
#pragma once

#include <cstdint>
#include <optional>

namespace kerovan::app {

// The rules' key code (see core/Keys.h) of an SDL key code (SDL_Keycode), or nothing for a key the
// game does not use. Letters follow the keyboard layout, as the player reads them on the keys.
std::optional<uint16_t> GameKeyOf(int32_t sdlKeycode);

// The keys the window handles itself; they never reach the rules.
enum class WindowKey { FullScreen, ColourMarks, Pause, Mute, VolumeDown, VolumeUp };

// The window key of an SDL key code, or nothing. The volume keys go by the key's symbol, so that
// they are found on any layout: minus and plus, the unshifted equals sign beside them, and the
// keypad's minus and plus.
std::optional<WindowKey> WindowKeyOf(int32_t sdlKeycode);

// A held volume key steps on; the other window keys act once per press.
inline bool Repeats(WindowKey key) {
  return key == WindowKey::VolumeDown || key == WindowKey::VolumeUp;
}
// The keys of the sound, which work everywhere (the game-over dialog too).
inline bool SoundKey(WindowKey key) { return key == WindowKey::Mute || Repeats(key); }

}  // namespace kerovan::app
