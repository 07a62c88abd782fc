// The message loop asleep with no timer running: what the window system sends (a close request, the
// focus going to another program) and what another thread pushes must wake it at once, not at its
// next look of its own (a second later). The handlers the program adds see every event first.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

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

// Each handler is asked in the order it was added until one takes the event; what none takes goes
// on to the loop itself (here a quit, which ends it).
TEST_F(MessageLoopTest, EventHandlersAreAskedInOrderUntilOneTakesTheEvent) {
  const Uint32 ours = SDL_RegisterEvents(1);
  std::vector<std::string> asked;
  const auto handler = [&](std::string name, int takes) {
    return [&asked, ours, name, takes](const SDL_Event& event) {
      if (event.type == SDL_QUIT) asked.push_back(name + " quit");
      if (event.type != ours) return false;
      asked.push_back(name + " " + std::to_string(event.user.code));
      return event.user.code == takes;
    };
  };
  app_.AddEventHandler(handler("first", 1));
  app_.AddEventHandler(handler("second", 2));
  for (int code : {1, 2, 3}) {
    SDL_Event event{};
    event.type = ours;
    event.user.code = code;
    SDL_PushEvent(&event);
  }
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  const Clock::time_point end = Clock::now() + 5s;
  app_.ProcessMessagesUntil([&] { return Clock::now() > end; });
  EXPECT_TRUE(app_.Terminated()) << "the quit no handler took did not reach the loop";
  EXPECT_EQ(asked, (std::vector<std::string>{"first 1", "first 2", "second 2", "first 3",
                                             "second 3", "first quit", "second quit"}));
}

}  // namespace
}  // namespace kerovan::testing
