// The message loop asleep with no timer running: what the window system sends (a close request, the
// focus going to another program) and what another thread pushes must wake it at once, not at its
// next look of its own (a second later).
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "InProcess.h"
#include "platform/EventWait.h"
#include "platform/Form.h"

namespace kerovan::testing {
namespace {

using namespace std::chrono_literals;
using platform::Clock;

class ListeningForm : public platform::Form {
 public:
  using Form::Form;
  bool closeRequested = false;
  bool focusLost = false;

 protected:
  void CloseRequest() override { closeRequested = true; }
  void FocusLost() override { focusLost = true; }
};

class MessageLoopTest : public InProcessTest {
 protected:
  // How long the loop took, from the moment `act` ran on another thread after the loop had been
  // asleep a while, to the moment `done` held.
  Clock::duration LoopWokenBy(const std::function<void()>& act, const std::function<bool()>& done) {
    Clock::time_point acted;
    std::thread other([&] {
      std::this_thread::sleep_for(300ms);
      acted = Clock::now();
      act();
    });
    const Clock::time_point end = Clock::now() + 5s;
    app_.ProcessMessagesUntil([&] { return done() || Clock::now() > end; });
    const Clock::time_point woken = Clock::now();
    other.join();
    return woken - acted;
  }
};

// The loop's own look comes a second after the last one; a wake-up at once is well within half.
constexpr auto AtOnce = 400ms;

TEST_F(MessageLoopTest, TheWindowSystemAndOtherThreadsWakeAnIdleLoopAtOnce) {
  ListeningForm form(app_, "Idle loop", {320, 200});
  form.Show();
  const std::vector<ScreenWindow> windows = x_.Windows("Idle loop");
  ASSERT_EQ(windows.size(), 1u);

  const unsigned long other = x_.OpenOtherWindow(400, 300, 100, 100);

  struct Waking {
    const char* what;
    std::function<void()> act;
    std::function<bool()> heard;
  };
  const Waking cases[] = {
      {"the close box", [&] { x_.CloseBox(windows[0].id); }, [&] { return form.closeRequested; }},
      {"the focus going to another program", [&] { x_.Focus(other); },
       [&] { return form.focusLost; }},
      // Last: it ends the loop for good.
      {"an event pushed by another thread",
       [] {
         SDL_Event quit{};
         quit.type = SDL_QUIT;
         SDL_PushEvent(&quit);
         platform::WakeMessageLoop();
       },
       [&] { return app_.Terminated(); }},
  };
  for (const Waking& waking : cases) {
    const Clock::duration took = LoopWokenBy(waking.act, waking.heard);
    EXPECT_TRUE(waking.heard()) << waking.what << " was never heard";
    EXPECT_LT(took, AtOnce) << waking.what << " woke the loop after "
                            << std::chrono::duration<double, std::milli>(took).count() << " ms";
  }
}

}  // namespace
}  // namespace kerovan::testing
