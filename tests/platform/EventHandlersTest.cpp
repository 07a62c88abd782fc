// The message loop's event handlers, on SDL's event queue alone (no display): each is asked in the
// order it was added until one takes the event, and what none takes goes on to the loop itself.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/Application.h"

namespace kerovan::platform {
namespace {

using namespace std::chrono_literals;

TEST(EventHandlers, AreAskedInOrderUntilOneTakesTheEvent) {
  ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
  Application app;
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
  app.AddEventHandler(handler("first", 1));
  app.AddEventHandler(handler("second", 2));
  for (int code : {1, 2, 3}) {
    SDL_Event event{};
    event.type = ours;
    event.user.code = code;
    SDL_PushEvent(&event);
  }
  SDL_Event quit{};
  quit.type = SDL_QUIT;  // taken by none: the loop itself ends on it
  SDL_PushEvent(&quit);
  const Clock::time_point end = Clock::now() + 5s;
  app.ProcessMessagesUntil([&] { return Clock::now() > end; });
  EXPECT_TRUE(app.Terminated()) << "the quit no handler took did not reach the loop";
  EXPECT_EQ(asked, (std::vector<std::string>{"first 1", "first 2", "second 2", "first 3",
                                             "second 3", "first quit", "second quit"}));
  SDL_Quit();
}

}  // namespace
}  // namespace kerovan::platform
