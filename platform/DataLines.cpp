// Reading a file of lines that the game keeps for itself.
#include "platform/DataLines.h"

#include <unistd.h>

#include <cerrno>

#include "platform/Files.h"
#include "platform/Translation.h"

namespace kerovan::platform {

JunkLines ForEachDataLine(std::string_view text,
                          const std::function<bool(std::string_view)>& take) {
  JunkLines junk;
  size_t number = 0;
  while (!text.empty()) {
    // Without a further line end, `end` is npos and substr takes all that remains. A final line
    // end leaves `text` empty, so no extra blank line is counted.
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Blank lines and comments are numbered too, so the number matches what an editor shows.
    ++number;
    if (line.ends_with('\r')) line.remove_suffix(1);
    // `take` stands last so that it never sees a blank line or a comment.
    if (line.empty() || line.starts_with('#') || take(line)) continue;
    // Only the first refused line finds the count at 0 and leaves its number.
    if (junk.count++ == 0) junk.first = number;
  }
  return junk;
}

std::string JunkMessage(const std::string& path, const JunkLines& junk, std::string_view what) {
  if (junk.count == 0) return {};
  // Singular and plural are whole sentences of their own, for the translation; both get the same
  // four values.
  return Fill(junk.count == 1 ? Tr("\"{1}\":{2}: {3} line is not {4} and skipped")
                              : Tr("\"{1}\":{2}: {3} lines are not {4} and skipped"),
              {path, std::to_string(junk.first), std::to_string(junk.count), what});
}

std::string ReadDataFile(const std::string& path, size_t limit, std::string& message) {
  std::string text;
  try {
    // Only ENOENT means absence, which sets no message. Any other failure goes on to ReadFileUpTo,
    // whose error gives the reason.
    if (access(path.c_str(), F_OK) != 0 && errno == ENOENT) return {};
    text = ReadFileUpTo(path, limit);
  } catch (const FileError& error) {
    message = error.what();
    return {};
  }
  // ReadFileUpTo hands over one byte beyond the limit when the file is longer; that byte is the
  // sign, and it is dropped below.
  if (text.size() > limit) {
    message = Fill(Tr("\"{1}\" is longer than {2} bytes: only its start is read"),
                   {path, std::to_string(limit)});
    text.resize(limit);
  }
  return text;
}

}  // namespace kerovan::platform
