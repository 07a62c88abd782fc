// kerovan-synth-race TRIES: each try, in a process of its own (FluidSynth fills its shared tables
// once a process), makes the run's audio device as the game does, then FluidSynth synths at the
// same moment on four threads, as the music renderer and the mixer's live music may. What
// FluidSynth says goes to standard error (SynthRaceTest reads it).
#include <fluidsynth.h>
#include <sys/wait.h>
#include <unistd.h>

#include <barrier>
#include <cstdlib>
#include <thread>
#include <vector>

#include "audio/AudioDevice.h"
#include "platform/Pause.h"

namespace {

void Race() {
  kerovan::platform::Pause pause;
  kerovan::audio::AudioDevice device({}, pause);
  constexpr int Threads = 4;
  std::barrier start(Threads);
  auto makeSynth = [&start] {
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setint(settings, "synth.polyphony", 1);  // quick to make: the tries are many
    start.arrive_and_wait();
    delete_fluid_synth(new_fluid_synth(settings));
    delete_fluid_settings(settings);
  };
  std::vector<std::jthread> others;
  for (int other = 1; other < Threads; ++other) others.emplace_back(makeSynth);
  makeSynth();
}

}  // namespace

int main(int argc, char** argv) {
  const int tries = argc > 1 ? std::atoi(argv[1]) : 1;
  for (int attempt = 0; attempt < tries; ++attempt) {
    const pid_t child = fork();
    if (child < 0) return 1;
    if (child == 0) {
      Race();
      _exit(0);  // a try ends here: the parent's exit is the one that checks for leaks
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      return 1;
    }
  }
  return 0;
}
