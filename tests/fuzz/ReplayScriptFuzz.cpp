// A replay script as anyone could write it, parsed line by line as the replay tool reads it and
// never run: each line is a step, nothing, or a ScriptError.
#include <cstdint>
#include <string_view>

#include "core/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view script(reinterpret_cast<const char*>(data), size);
  while (!script.empty()) {
    const size_t end = script.find('\n');
    try {
      kerovan::replay::ParseLine(script.substr(0, end));
    } catch (const kerovan::replay::ScriptError&) {
    }
    script.remove_prefix(end == std::string_view::npos ? script.size() : end + 1);
  }
  return 0;
}
