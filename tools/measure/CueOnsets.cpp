// kerovan-cue-onsets: records a PulseAudio sink's monitor and prints, on the steady clock the
// game's measuring program also uses (CLOCK_MONOTONIC, in seconds), when each sound begins after at
// least 100 ms of silence: the moment the server mixed its first sample into the sink. It asks the
// server for small fragments and no latency of its own, so the sink keeps the latency its streams
// ask for. Runs until killed. Usage: kerovan-cue-onsets SINK.monitor
#include <pulse/pulseaudio.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

constexpr int Rate = 44100;
constexpr int Threshold = 64;  // a sample louder than this (of 32767) is sound, not silence
constexpr int QuietFrames = Rate / 10;
constexpr std::uint32_t FragmentBytes = 64 * 4;  // 1.5 ms of 16-bit stereo

double Now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

struct Recorder {
  const char* source;
  pa_stream* stream = nullptr;
  long quietFor = 0;  // frames of silence just before the fragment being read
};

void Fail(const char* what, pa_context* context) {
  std::fprintf(stderr, "kerovan-cue-onsets: %s: %s\n", what,
               pa_strerror(pa_context_errno(context)));
  std::exit(1);
}

// Each fragment arrives as soon as the sink has mixed it: the onset's time is the fragment's.
void Read(pa_stream* stream, std::size_t, void* user) {
  auto& recorder = *static_cast<Recorder*>(user);
  const void* data = nullptr;
  std::size_t bytes = 0;
  while (pa_stream_readable_size(stream) > 0 && pa_stream_peek(stream, &data, &bytes) == 0) {
    const double arrived = Now();
    if (bytes == 0) break;
    const auto* samples = static_cast<const std::int16_t*>(data);
    for (std::size_t frame = 0; frame < bytes / 4; ++frame) {
      const bool loud = data != nullptr && (std::abs(samples[2 * frame]) > Threshold ||
                                            std::abs(samples[2 * frame + 1]) > Threshold);
      if (!loud) {
        ++recorder.quietFor;
        continue;
      }
      if (recorder.quietFor >= QuietFrames) std::printf("onset %.6f\n", arrived);
      recorder.quietFor = 0;
    }
    std::fflush(stdout);
    pa_stream_drop(stream);
  }
}

void ContextState(pa_context* context, void* user) {
  auto& recorder = *static_cast<Recorder*>(user);
  const pa_context_state_t state = pa_context_get_state(context);
  if (state == PA_CONTEXT_FAILED) Fail("cannot reach the server", context);
  if (state != PA_CONTEXT_READY) return;
  const pa_sample_spec spec{PA_SAMPLE_S16LE, Rate, 2};
  recorder.stream = pa_stream_new(context, "cue onsets", &spec, nullptr);
  pa_stream_set_read_callback(recorder.stream, Read, &recorder);
  pa_buffer_attr attributes{};
  attributes.maxlength = static_cast<std::uint32_t>(-1);
  attributes.fragsize = FragmentBytes;
  // No PA_STREAM_ADJUST_LATENCY: a monitor's latency request would lower the sink's own.
  if (pa_stream_connect_record(recorder.stream, recorder.source, &attributes, PA_STREAM_NOFLAGS) <
      0) {
    Fail(recorder.source, context);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kerovan-cue-onsets SINK.monitor\n");
    return 2;
  }
  Recorder recorder{argv[1]};
  pa_mainloop* loop = pa_mainloop_new();
  pa_context* context = pa_context_new(pa_mainloop_get_api(loop), "kerovan-cue-onsets");
  pa_context_set_state_callback(context, ContextState, &recorder);
  if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
    Fail("cannot reach the server", context);
  }
  int status = 0;
  pa_mainloop_run(loop, &status);
  return status;
}
