// The playing time of a Standard MIDI File, read from its tracks and tempo map: the moment its last
// track ends, which is where a synthesizer's loop joins the start again.
#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <stdexcept>

namespace kerovan::audio {

// A file that is not a Standard MIDI File, or is cut short; the message says what is wrong.
class MidiFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::chrono::microseconds MidiLength(std::span<const std::uint8_t> file);  // throws MidiFormatError

}  // namespace kerovan::audio
