// The recording's lines: values at once, inputs as they end, ticks counted.
#include "core/Recording.h"

#include <algorithm>

#include "core/RecordingCheck.h"

namespace kerovan::replay {

Recording::Recording() { Add(StepOf(Op::Version, FormatVersion)); }

void Recording::KeyDown(uint16_t key) { Add(StepOf(Op::Key, key)); }

void Recording::FrameTick() { Count(Op::Tick, MaxFrameTicksPerLine); }

void Recording::CountdownTick() { Count(Op::Second, MaxCountdownTicksPerLine); }

void Recording::HighScoreRead(int32_t value) {
  if (store_ == value) return;
  store_ = value;
  Add(StepOf(Op::Store, value));
}

void Recording::ClockRead(int64_t seconds) {
  if (clock_ == seconds) return;
  clock_ = seconds;
  Add(StepOf(Op::Clock, seconds));
}

void Recording::Daily(int64_t dayStart) {
  version_ = DailyFormatVersion;
  const std::string first = FormatLine(StepOf(Op::Version, FormatVersion));
  // The version line still waiting here is written as the run's own; one already taken is
  // rewritten in the file by whoever wrote it (app/RunRecorder).
  if (text_.starts_with(first))
    text_.replace(0, first.size(), FormatLine(StepOf(Op::Version, version_)));
  Add(StepOf(Op::Daily, dayStart));
}

void Recording::DialogAnswered(DialogAnswer answer, const GameState& state) {
  store_ = state.BestScore;
  best_ = best_ ? std::max(*best_, state.Score) : state.Score;
  ++gamesAnswered_;
  Add(AnswerStep(answer));
}

void Recording::End() { Add(StepOf(Op::End)); }

std::string Recording::TakeText() {
  EndCount();
  std::string text;
  text.swap(text_);
  return text;
}

void Recording::Add(const Step& step) {
  EndCount();
  text_ += FormatLine(step);
}

void Recording::Count(Op op, int64_t most) {
  if (count_ > 0 && countOp_ != op) EndCount();
  countOp_ = op;
  if (++count_ == most) EndCount();
}

void Recording::EndCount() {
  if (count_ == 0) return;
  text_ += FormatLine(StepOf(countOp_, count_));
  count_ = 0;
}

}  // namespace kerovan::replay
