// Files the game reads, as a hostile or unlucky desktop leaves them: a pipe, a link to an endless
// device, a folder, a file far too large, a link to a file elsewhere. One row per kind of file:
// within 5 s the title screen shows (and Esc ends the game with status 0), or the error box naming
// the file (answered: the game ends with a failure status, or goes on to its title screen
// when only a cue is silent), or the game ends with a message naming the file; its memory stays
// bounded, and nothing is written through a link.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "EndToEnd.h"
#include "audio/AudioDevice.h"
#include "audio/MusicCache.h"
#include "audio/MusicRendering.h"
#include "core/Cues.h"

namespace kerovan::testing {
namespace {

enum class Outcome { Title, ErrorBox, Refused };

struct HostileFile {
  const char* name;
  // Puts the hostile thing at its place; returns the path the messages name.
  std::function<std::string(GameRun&, const TempFolder& elsewhere)> plant;
  Outcome outcome;
  bool named = false;  // a title row whose file is named on standard error as well
};

std::string Fifo(const std::string& path) {
  mkfifo(path.c_str(), 0600);
  return path;
}

std::string LinkTo(const std::string& target, const std::string& path) {
  EXPECT_EQ(symlink(target.c_str(), path.c_str()), 0) << path;
  return path;
}

std::string Oversized(const std::string& path, size_t bytes) {
  std::ofstream(path, std::ios::binary) << std::string(bytes, '\n');
  return path;
}

std::string Folder(const std::string& path) {
  std::filesystem::create_directories(path);
  return path;
}

void MakeFolderFor(const std::string& path) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
}

// The title music's rendering in a cache of the run's own (a private folder, as the game wants it),
// at the name the game looks for: the piece's name and the key of what it is rendered from.
std::string TitleMusicCacheFile(GameRun& run, const TempFolder& elsewhere) {
  const std::string folder = elsewhere.File("cache/kerovan");
  std::filesystem::create_directories(folder);
  std::filesystem::permissions(elsewhere.File("cache"), std::filesystem::perms::owner_all);
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
  run.SetEnvironment("XDG_CACHE_HOME", elsewhere.File("cache"));
  const std::string name(CueFile(Cue::TitleMusic));
  const std::string midi = ReadText(run.WorkFile(name));
  const std::uint64_t key = audio::RenderingKey(
      {reinterpret_cast<const std::uint8_t*>(midi.data()), midi.size()},
      audio::HashFile(audio::FindSoundFont()), audio::RequestedRate, audio::SynthVersion());
  return audio::MusicCacheFile(folder, name, key);
}

const HostileFile Cases[] = {
    {"HighScoreFileIsAPipe",
     [](GameRun& run, const TempFolder&) {
       MakeFolderFor(run.HighScoreFile());
       return Fifo(run.HighScoreFile());
     },
     Outcome::Title, true},
    {"SettingsFileIsALinkToDevZero",
     [](GameRun& run, const TempFolder&) {
       MakeFolderFor(run.SettingsFile());
       return LinkTo("/dev/zero", run.SettingsFile());
     },
     Outcome::Title},
    // F2 writes the settings file: the link is replaced, never written through.
    {"SettingsFileIsALinkElsewhere",
     [](GameRun& run, const TempFolder& elsewhere) {
       MakeFolderFor(run.SettingsFile());
       std::ofstream(elsewhere.File("target")) << "[Sound]\nVolume=7\n";
       return LinkTo(elsewhere.File("target"), run.SettingsFile());
     },
     Outcome::Title},
    {"ACueFileIsAFolder",
     [](GameRun& run, const TempFolder&) {
       const std::string path = run.WorkFile(std::string(CueFile(Cue::ShotCue)));
       std::filesystem::remove(path);
       return Folder(path);
     },
     Outcome::ErrorBox},
    {"TheTitleMusicIsAPipe",
     [](GameRun& run, const TempFolder&) {
       const std::string path = run.WorkFile(std::string(CueFile(Cue::TitleMusic)));
       std::filesystem::remove(path);
       return Fifo(path);
     },
     Outcome::ErrorBox},
    {"ACueFileIsOversized",
     [](GameRun& run, const TempFolder&) {
       return Oversized(run.WorkFile(std::string(CueFile(Cue::FailureCue))), 17u << 20);
     },
     Outcome::ErrorBox},
    {"TheScoreTableIsALinkToDevZero",
     [](GameRun& run, const TempFolder&) {
       MakeFolderFor(run.ScoreFile());
       return LinkTo("/dev/zero", run.ScoreFile());
     },
     Outcome::Title, true},
    // The music plays silent; the cues still play.
    {"TheSoundFontIsAPipe",
     [](GameRun& run, const TempFolder& elsewhere) {
       MakeFolderFor(run.SettingsFile());
       const std::string path = Fifo(elsewhere.File("GM.sf2"));
       WriteText(run.SettingsFile(), "[Sound]\nSoundFont=" + path + "\n");
       return path;
     },
     Outcome::Title, true},
    // The music plays live, and its rendering is made again in the pipe's place.
    {"TheTitleMusicsCacheFileIsAPipe",
     [](GameRun& run, const TempFolder& elsewhere) {
       return Fifo(TitleMusicCacheFile(run, elsewhere));
     },
     Outcome::Title},
    {"AWatchedRecordingIsAPipe",
     [](GameRun& run, const TempFolder& elsewhere) {
       const std::string path = Fifo(elsewhere.File("run.replay"));
       run.SetArguments({"--watch", path});
       return path;
     },
     Outcome::Refused},
};

class HostileFiles : public EndToEnd, public ::testing::WithParamInterface<HostileFile> {};

// The most the game's memory may reach: a few times what it uses on its title screen.
constexpr long MostKilobytes = 400 * 1024;

long PeakKilobytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string word;
  while (status >> word) {
    if (word == "VmHWM:" && status >> word) return std::stol(word);
  }
  return 0;
}

TEST_P(HostileFiles, TheGameShowsItsTitleOrSaysWhichFileItCannotRead) {
  const HostileFile& c = GetParam();
  TempFolder elsewhere;
  GameRun run(x_.DisplayName());
  const std::string path = c.plant(run, elsewhere);
  const std::string target = elsewhere.File("target");
  const std::string before = std::filesystem::exists(target) ? ReadText(target) : "";
  run.Start();
  switch (c.outcome) {
    case Outcome::Title: {
      ASSERT_TRUE(WaitFor([&] { return Shown(ClientWidth, ClientHeight).has_value(); }, 5s))
          << run.ErrorOutput();
      EXPECT_LE(PeakKilobytes(run.Pid()), MostKilobytes);
      if (std::filesystem::exists(target)) {
        x_.KeyToWindow(Shown(ClientWidth, ClientHeight)->id, "F2");
        EXPECT_TRUE(WaitFor([&] { return !std::filesystem::is_symlink(path); }, 5s))
            << "the settings were not written";
      }
      x_.KeyToWindow(Shown(ClientWidth, ClientHeight)->id, "Escape");
      EXPECT_EQ(run.WaitForExit(10s), 0);
      break;
    }
    case Outcome::ErrorBox: {
      for (int box = 0; box < 2; ++box) {  // the file's, then the title music's player's
        if (!WaitFor([&] { return ErrorBox().has_value(); }, 5s)) break;
        EXPECT_LE(PeakKilobytes(run.Pid()), MostKilobytes);
        x_.KeyToWindow(ErrorBox()->id, "Return");
        WaitFor([&] { return !ErrorBox().has_value(); }, 5s);
      }
      // A player before the title music's leaves the start failing; a later one only its cue
      // silent, and the title screen shows.
      std::optional<int> status;
      ASSERT_TRUE(WaitFor(
          [&] {
            status = run.WaitForExit(0ms);
            return status || Shown(ClientWidth, ClientHeight);
          },
          10s))
          << run.ErrorOutput();
      if (!status) {
        x_.KeyToWindow(Shown(ClientWidth, ClientHeight)->id, "Escape");
        EXPECT_EQ(run.WaitForExit(10s), 0);
      } else {
        EXPECT_NE(*status, 0);
      }
      break;
    }
    case Outcome::Refused: {
      const std::optional<int> status = run.WaitForExit(5s);
      ASSERT_TRUE(status);
      EXPECT_EQ(*status, 2);
      break;
    }
  }
  if (c.outcome != Outcome::Title || c.named) {
    EXPECT_NE(run.ErrorOutput().find("\"" + path + "\""), std::string::npos) << run.ErrorOutput();
  }
  if (!before.empty()) {
    EXPECT_EQ(ReadText(target), before) << "written through the link";
  }
}

INSTANTIATE_TEST_SUITE_P(EachKindOfFile, HostileFiles, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kerovan::testing
