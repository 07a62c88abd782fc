// FluidSynth synths made at once on several threads once the device is made: FluidSynth says
// nothing (a half-filled table of its own made it warn "Modulator with source 1 none ...").
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

// What the helper wrote on standard error and output, and how it ended.
std::string RunRaces(int tries) {
  const std::string command =
      std::string(KEROVAN_SYNTH_RACE) + " " + std::to_string(tries) + " 2>&1";
  std::string said;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return "cannot start " + command;
  std::array<char, 256> text{};
  while (std::fgets(text.data(), text.size(), pipe) != nullptr) said += text.data();
  const int status = pclose(pipe);
  if (status != 0) said += "exit status " + std::to_string(status);
  return said;
}

// Without the device's own first synth, nearly every try warned here.
TEST(SynthRaceTest, SynthsMadeAtOnceOnSeveralThreadsSayNothing) { EXPECT_EQ(RunRaces(20), ""); }

}  // namespace
