/*
 * Sequences put tweens, intervals, callbacks and other sequences on one timeline, and these tests
 * check where each item lands and what fires when the timeline is played forwards, backwards or in
 * loops. Slot tweens write into the fixture's `values` and Note callbacks append to its `log`, so
 * both can be compared after every tick. A sequence must be built before its first tick, as its
 * contents are fixed from then on. Time moves only by explicit ticks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/core/scene.hpp"
#include "platform/time/game_time.hpp"
#include "platform/tween/shortcuts.hpp"
#include "platform/tween/tween.hpp"
#include "tween_fixture.hpp"

namespace kelvorin::platform::tween {
namespace {

class TweenSequenceTest : public testing::TweenTest {
 protected:
  void SetUp() override {
    TweenTest::SetUp();
    values.fill(0.f);
    log.clear();
  }

  // values[i] from its current value to `end`, linear.
  Tween Slot(int i, float duration, float end = 1.f) {
    // The getter and setter keep a pointer to the fixture, so the tweens must be gone before it
    // is; the base TearDown clears them.
    return To([this, i] { return values[(size_t)i]; }, [this, i](float v) { values[(size_t)i] = v; }, end,
              duration)
        .SetEase(Ease::Linear);
  }
  Callback Note(const std::string& text) {
    return [this, text] { log.push_back(text); };
  }

  std::array<float, 8> values{};
  std::vector<std::string> log;
};

// Where a slot's tween is expected on the timeline: its start and length in seconds, with `slot`
// as the index into `values`.
struct Placement {
  int slot;
  float at, duration;
};

// Plays the sequence forward in steps and checks every tween sits at (t − at) / duration.
void ExpectPlacements(std::array<float, 8>& values, const std::vector<Placement>& placements, float total) {
  // Steps of 0.125 are exact in binary, so the summed time does not drift. The extra 0.2 gives one
  // step past the end, where values must hold and the sequence finishes.
  for (float t = 0.125f; t <= total + 0.2f; t += 0.125f) {
    Tweens::Update(0.125f, 0.125f);
    for (const Placement& p : placements) {
      // For a start of 0.25 and a length of 0.5, t = 0.5 gives 0.5. The clamp expects 0 before the
      // start and 1 after the end.
      float expected = std::clamp((t - p.at) / p.duration, 0.f, 1.f);
      EXPECT_NEAR(values[(size_t)p.slot], expected, 1e-5f) << "slot " << p.slot << " at " << t;
    }
  }
}

TEST_F(TweenSequenceTest, AppendJoinInsertAndIntervals) {
  Sequence s = NewSequence()
                   .Append(Slot(0, 1.f))
                   .Append(Slot(1, 0.5f))
                   .Join(Slot(2, 0.25f))  // with the last tween: at 1
                   .AppendInterval(0.5f)  // 1.5 – 2
                   .Join(Slot(3, 0.5f))   // at the interval's start
                   .Insert(0.25f, Slot(4, 0.5f))
                   .Append(Slot(5, 0.5f).SetDelay(0.25f));  // the delay becomes an offset
  // The interval ends at 2, the delay moves the last slot to 2.25, and its 0.5 s end at 2.75.
  // Neither Join nor Insert moved the end here, since their tweens finish earlier.
  EXPECT_FLOAT_EQ(s.Duration(), 2.75f);
  ExpectPlacements(
      values,
      {{0, 0.f, 1.f}, {1, 1.f, 0.5f}, {2, 1.f, 0.25f}, {3, 1.5f, 0.5f}, {4, 0.25f, 0.5f}, {5, 2.25f, 0.5f}},
      2.75f);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequenceTest, PrependShiftsEverything) {
  Sequence s = NewSequence()
                   .Append(Slot(0, 1.f))
                   .PrependInterval(0.5f)                     // slot 0 now at 0.5
                   .Prepend(Slot(1, 0.25f).SetDelay(0.125f))  // shifts by 0.375: slot 0 at 0.875
                   .Join(Slot(2, 0.25f))                      // with the prepended tween, after its delay
                   .Append(Slot(3, 0.5f).SetLoops(-1));       // endless inside a sequence: once
  // Slot 0 runs from 0.875 to 1.875, and one pass of the endless slot 3 adds 0.5.
  EXPECT_FLOAT_EQ(s.Duration(), 2.375f);
  ExpectPlacements(values, {{0, 0.875f, 1.f}, {1, 0.125f, 0.25f}, {2, 0.125f, 0.25f}, {3, 1.875f, 0.5f}},
                   2.375f);
}

TEST_F(TweenSequenceTest, CallbacksFireWhenCrossedIncludingOnTheCompletingTick) {
  // Within one tick each item catches up in timeline order, so a tween that a big tick carries past
  // its end reports before the later callbacks.
  struct Case {
    const char* name;
    std::vector<float> ticks;
    std::vector<std::string> expected;
  } cases[] = {
      {"small steps",
       {0.3f, 0.3f, 0.3f, 0.3f},
       {"start", "at 0", "at 0.5", "tween.complete", "at end", "complete"}},
      {"one big tick", {5.f}, {"start", "tween.complete", "at 0", "at 0.5", "at end", "complete"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tweens::Clear();
    log.clear();
    NewSequence()
        .Append(Slot(0, 1.f).OnComplete(Note("tween.complete")))
        .InsertCallback(0.f, Note("at 0"))
        .InsertCallback(0.5f, Note("at 0.5"))
        .AppendCallback(Note("at end"))
        .OnStart(Note("start"))
        .OnComplete(Note("complete"));
    // With steps of 0.3 the callbacks at 0 and 0.5 fire long before the tween ends in the fourth
    // tick, at 1.2. A single 5 s tick crosses everything at once, and the tween, added before the
    // callback at 0, catches up first.
    for (float dt : c.ticks) Tick(dt);
    EXPECT_EQ(log, c.expected);
  }
}

TEST_F(TweenSequenceTest, RestartLoopsReplayFromTheStart) {
  Sequence s = NewSequence()
                   .Append(Slot(0, 1.f, 10.f).OnComplete(Note("tween.complete")))
                   .InsertCallback(0.5f, Note("mid"))
                   .SetLoops(2)
                   .OnStepComplete(Note("step"));
  Tick(0.75f);
  EXPECT_FLOAT_EQ(values[0], 7.5f);
  Tick(0.5f);  // the end of loop 1, then 0.25 into loop 2 from the start value
  EXPECT_FLOAT_EQ(values[0], 2.5f);
  EXPECT_EQ(log, (std::vector<std::string>{"mid", "tween.complete", "step"}));
  Tick(0.5f);
  EXPECT_FLOAT_EQ(values[0], 7.5f);
  // 2.75 s have now passed for 2 s of loops; the rest is dropped and the value stays at its end
  // instead of starting a third loop.
  Tick(1.f);
  EXPECT_FLOAT_EQ(values[0], 10.f);
  EXPECT_EQ(log,
            (std::vector<std::string>{"mid", "tween.complete", "step", "mid", "tween.complete", "step"}));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequenceTest, YoyoRetracesAndCrossesCallbacksOnTheWayBack) {
  NewSequence()
      .Append(Slot(0, 1.f, 10.f))
      .Append(Slot(1, 1.f, 10.f))
      .InsertCallback(0.5f, Note("a"))
      .InsertCallback(1.5f, Note("b"))
      .SetLoops(2, LoopType::Yoyo);
  Tick(1.75f);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
  Tick(0.5f);  // 0.25 past the turn
  // 2.25 s played is 0.25 back from the end at 2, so the position is 1.75 and slot 1 stands at
  // 0.75 of its way. The callback at 1.5 has not been crossed again yet.
  EXPECT_FLOAT_EQ(values[1], 7.5f);
  EXPECT_FLOAT_EQ(values[0], 10.f);
  Tick(1.f);
  // After 3.25 s the position is 4 - 3.25 = 0.75: slot 1 is back at its start and slot 0 is at
  // 7.5.
  EXPECT_FLOAT_EQ(values[1], 0.f);
  EXPECT_FLOAT_EQ(values[0], 7.5f);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "b"}));
  Tick(1.f);
  EXPECT_FLOAT_EQ(values[0], 0.f);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "b", "a"}));
}

TEST_F(TweenSequenceTest, FrozenAtTheFirstTick) {
  Sequence s = NewSequence().Append(Slot(0, 1.f));
  Tick(0.1f);
  Tween late = Slot(1, 1.f);
  // All three calls come after the first tick and have no effect: the duration stays 1 and "late"
  // is never logged.
  s.Append(late).AppendInterval(5.f).AppendCallback(Note("late"));
  EXPECT_FLOAT_EQ(s.Duration(), 1.f);
  Tick(0.5f);
  EXPECT_FLOAT_EQ(values[1], 0.5f);  // it stayed a tween of its own
  Tick(1.f);
  EXPECT_FALSE(s.IsActive());
  EXPECT_TRUE(log.empty());
}

TEST_F(TweenSequenceTest, NestedTweensLiveAndDieWithTheSequence) {
  Tween inner = Slot(0, 0.5f).SetLoops(3).SetAutoKill(true);
  Sequence s = NewSequence().Append(inner).AppendInterval(1.f);  // 3 loops inside: 1.5 s
  EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
  EXPECT_EQ(Tweens::ActiveCount(), 1);  // only the sequence ticks
  // 2 s lies after the inner tween's end at 1.5 but before the sequence's end at 2.5, so only the
  // interval is still running.
  Tick(2.f);
  EXPECT_TRUE(inner.IsActive());  // complete, but auto-kill is off inside a sequence
  inner.Kill();                   // controlled through its sequence only
  inner.Pause();
  EXPECT_TRUE(inner.IsActive());
  s.Kill();
  EXPECT_FALSE(inner.IsActive());
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenSequenceTest, SequencesNest) {
  Sequence inner =
      NewSequence().Append(Slot(0, 0.5f)).Append(Slot(1, 0.5f)).InsertCallback(0.5f, Note("inner"));
  // The inner sequence is placed as one item of 1 s at 0.25, so Join lines up with its start. Its
  // own times shift along: slot 1 and the inner callback move from 0.5 to 0.75.
  NewSequence().AppendInterval(0.25f).Append(inner).Join(Slot(2, 1.f)).AppendCallback(Note("outer"));
  ExpectPlacements(values, {{0, 0.25f, 0.5f}, {1, 0.75f, 0.5f}, {2, 0.25f, 1.f}}, 1.25f);
  EXPECT_EQ(log, (std::vector<std::string>{"inner", "outer"}));
}

TEST_F(TweenSequenceTest, PlayBackwardsRewindsLaterTweensFirst) {
  // Both tweens drive one value: the second starts from where the first ended.
  Sequence s = NewSequence().Append(Slot(0, 1.f, 10.f)).Append(Slot(0, 1.f, 20.f)).SetAutoKill(false);
  Tick(1.5f);
  EXPECT_FLOAT_EQ(values[0], 15.f);
  s.PlayBackwards();
  // Going back from 1.5 to 0.5 undoes the second tween first, which returns the value to 10, and
  // then the first one sets 5. In the other order the second tween's start value would be written
  // last and leave 10.
  Tick(1.f);
  EXPECT_FLOAT_EQ(values[0], 5.f);
  // Complete jumps to the forward end even while playing backwards. With auto-kill off, the handle
  // stays usable for the Rewind and Restart below.
  s.Complete();
  EXPECT_FLOAT_EQ(values[0], 20.f);
  s.Rewind();
  EXPECT_FLOAT_EQ(values[0], 0.f);
  EXPECT_FALSE(s.IsPlaying());
  s.Restart();
  Tick(1.25f);
  // A quarter into the second tween is 10 + 0.25 * 10, so after the restart it still begins at 10,
  // where the first one ends.
  EXPECT_FLOAT_EQ(values[0], 12.5f);
}

TEST_F(TweenSequenceTest, KillWithCompleteFromItsOwnCallback) {
  // Declared before it is assigned because the callback captures it by reference and needs the
  // finished handle when it fires.
  Sequence s;
  s = NewSequence()
          .Append(Slot(0, 1.f, 10.f))
          .Append(Slot(1, 1.f, 10.f))
          .InsertCallback(0.25f, [&] { s.Kill(true); })
          .OnComplete(Note("complete"))
          .OnKill(Note("kill"));
  // The tick crosses 0.25, where the callback completes the sequence before killing it. Slot 1
  // therefore reaches 10 although its turn would only come at 1 s, and each of the two end
  // callbacks fires once.
  Tick(0.5f);
  EXPECT_EQ(values[0], 10.f);
  EXPECT_EQ(values[1], 10.f);
  EXPECT_EQ(log, (std::vector<std::string>{"complete", "kill"}));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequenceTest, ATweenWhoseTargetDiedIsSkipped) {
  core::Node* n = core::CreateNode("gone");
  Sequence s = NewSequence().Append(MoveX(n, 5.f, 1.f)).Join(Slot(0, 1.f));
  Tick(0.5f);
  // The node goes away in the middle of its move, while the joined slot still has half its time
  // left. The next tick must pass over the dead target and carry slot 0 on to 0.75.
  core::Scene::Instance().DestroyImmediate(n);
  Tick(0.25f);
  EXPECT_FLOAT_EQ(values[0], 0.75f);
  EXPECT_TRUE(s.IsActive());
  // This brings the total to 1.25 s, past the end at 1, so the sequence completes normally despite
  // the skipped tween.
  Tick(0.5f);
  EXPECT_FALSE(s.IsActive());
}

}  // namespace
}  // namespace kelvorin::platform::tween
