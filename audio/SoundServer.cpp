// Asking the PulseAudio server, through libpulse, whether it is PipeWire's, and the order of SDL's
// audio drivers that follows.
#include "audio/SoundServer.h"

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace kerovan::audio {
namespace {

constexpr std::chrono::milliseconds ServerAnswerWait{500};

// Filled in by the callbacks while PipeWireServesSound turns the loop. Every outcome, failure
// included, sets answered to end the wait; pipeWire stays false unless the server's name proves
// otherwise.
struct ServerQuestion {
  bool answered = false;
  bool pipeWire = false;
};

// A failed query arrives with a null info, which counts as an answer of no.
void OnServerInfo(pa_context*, const pa_server_info* info, void* data) {
  auto& question = *static_cast<ServerQuestion*>(data);
  question.pipeWire = info != nullptr && info->server_name != nullptr &&
                      std::strstr(info->server_name, "PipeWire") != nullptr;
  question.answered = true;
}

void OnContextState(pa_context* context, void* data) {
  auto& question = *static_cast<ServerQuestion*>(data);
  switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
      if (pa_operation* asked = pa_context_get_server_info(context, OnServerInfo, data)) {
        // Drops only this reference: the request stays pending and OnServerInfo still runs.
        pa_operation_unref(asked);
      } else {
        // No reply will come, so without this the loop would turn until the deadline.
        question.answered = true;
      }
      break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
      question.answered = true;
      break;
    default:
      break;
  }
}

struct LoopFree {
  void operator()(pa_mainloop* loop) const { pa_mainloop_free(loop); }
};
struct ContextEnd {
  void operator()(pa_context* context) const {
    pa_context_disconnect(context);
    pa_context_unref(context);
  }
};

}  // namespace

bool PipeWireServesSound(std::chrono::milliseconds wait) {
  const std::unique_ptr<pa_mainloop, LoopFree> loop(pa_mainloop_new());
  if (!loop) return false;
  const std::unique_ptr<pa_context, ContextEnd> context(
      pa_context_new(pa_mainloop_get_api(loop.get()), "kerovan"));
  if (!context) return false;
  ServerQuestion question;
  pa_context_set_state_callback(context.get(), OnContextState, &question);
  if (pa_context_connect(context.get(), nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return false;
  const auto deadline = std::chrono::steady_clock::now() + wait;
  while (!question.answered) {
    // Taken anew on each pass, so that a run of events can't stretch the wait: 500 ms with 120 ms
    // gone leaves 380000 microseconds for the poll.
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    if (pa_mainloop_prepare(loop.get(), static_cast<int>(left.count())) < 0 ||
        pa_mainloop_poll(loop.get()) < 0 || pa_mainloop_dispatch(loop.get()) < 0) {
      break;
    }
  }
  // The context outlives question, which was declared after it, and ContextEnd's disconnect
  // changes the state once more; a callback left in place would then write to a dead object.
  pa_context_set_state_callback(context.get(), nullptr, nullptr);
  return question.pipeWire;
}

std::vector<std::string> AudioDriverOrder() {
  const char* chosen = std::getenv("SDL_AUDIODRIVER");
  // A variable set to nothing counts as unset. A named driver skips the question, and with it a
  // wait of up to half a second.
  const bool playerChose = chosen != nullptr && *chosen != '\0';
  if (!playerChose && PipeWireServesSound(ServerAnswerWait)) {
    return {"pipewire", ""};
  }
  return {""};
}

}  // namespace kerovan::audio
