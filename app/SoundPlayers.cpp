// Opening the cues' players from the sound folders, and their commands.
#include "app/SoundPlayers.h"

#include <exception>
#include <utility>

#include "platform/Application.h"

namespace kerovan::app {

namespace {
// One player for each cue, on `audio` (players can be neither copied nor moved).
template <std::size_t... Index>
std::array<audio::MediaPlayer, CueCount> MakePlayers(audio::AudioDevice& audio,
                                                     std::index_sequence<Index...>) {
  return {((void)Index, audio::MediaPlayer(audio))...};
}
}  // namespace

SoundPlayers::SoundPlayers(audio::AudioDevice& audio)
    : players_(MakePlayers(audio, std::make_index_sequence<CueCount>())) {}

void SoundPlayers::Open(const platform::Application& app) {
  try {
    folders_ = FindSoundFolders();
    for (const CueEntry& entry : CueTable) {
      files_[IndexOf(entry.cue)] = LocateSoundFile(folders_, entry.file);
      Player(entry.cue).Open(Path(entry.cue));
    }
  } catch (const std::exception& error) {
    app.ShowError(error.what());
  }
}

std::string SoundPlayers::Path(Cue cue) const {
  const std::string& opened = files_[IndexOf(cue)];
  return opened.empty() ? folders_.current + "/" + std::string(CueFile(cue)) : opened;
}

void SoundPlayers::Play(Cue cue) {
  if (IsOpen(cue)) Player(cue).Play();
}

void SoundPlayers::Stop(Cue cue) {
  if (IsOpen(cue)) Player(cue).Stop();
}

void SoundPlayers::Rewind(Cue cue) {
  if (IsOpen(cue)) Player(cue).Rewind();
}

}  // namespace kerovan::app
