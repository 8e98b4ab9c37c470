/*
 * Steps tweens by chosen amounts of time and checks the value they write, the order of their
 * callbacks and when their handles go inactive. Most tests build the tween with the fixture's
 * helper, which reads and writes one shared float and appends callback names to one shared log.
 * Tests about frame order, game time or destroyed nodes run whole frames through FrameRunner,
 * while the others call Tick. A tween left alive keeps writing into the shared float, so tests
 * that run several cases in a row clear the tweens between them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/frame.hpp"
#include "platform/core/scene.hpp"
#include "platform/time/game_time.hpp"
#include "platform/tween/shortcuts.hpp"
#include "platform/tween/tween.hpp"
#include "tween_fixture.hpp"

namespace kelvorin::platform::tween {
namespace {

class TweenTimingTest : public testing::TweenTest {
 protected:
  void SetUp() override {
    TweenTest::SetUp();
    InstallFrameHook();
    log.clear();
  }

  // A linear float tween from `value` to `end`, logging its callbacks.
  Tween Linear(float end, float duration, const std::string& name = "t") {
    // The name is captured by copy because the callbacks run long after this call has returned.
    // Linear is set explicitly, since a tween without a set ease follows OutQuad, as the yoyo
    // retrace test shows. Registering a callback of the same kind again on the result replaces the
    // one given here.
    return To([this] { return value; }, [this](float v) { value = v; }, end, duration)
        .SetEase(Ease::Linear)
        .OnStart([this, name] { log.push_back(name + ".start"); })
        .OnStepComplete([this, name] { log.push_back(name + ".step"); })
        .OnComplete([this, name] { log.push_back(name + ".complete"); })
        .OnKill([this, name] { log.push_back(name + ".kill"); });
  }

  float value = 0.f;
  std::vector<std::string> log;
};

TEST(TweenEaseTest, SamplePoints) {
  // Each half value is the curve at x = 0.5: InQuad 0.5² = 0.25, OutQuad 1 − 0.5² = 0.75, InQuart
  // 0.5⁴ = 0.0625. OutBack lies above 1 there because it overshoots before settling.
  struct Case {
    Ease ease;
    float half;
  } cases[] = {{Ease::Linear, 0.5f},     {Ease::InQuad, 0.25f},       {Ease::OutQuad, 0.75f},
               {Ease::InQuart, 0.0625f}, {Ease::OutBack, 1.0876975f}, {Ease::OutBounce, 0.765625f}};
  for (const Case& c : cases) {
    SCOPED_TRACE((int)c.ease);
    EXPECT_FLOAT_EQ(Evaluate(c.ease, 0.5f, 1.f), c.half);
    EXPECT_FLOAT_EQ(Evaluate(c.ease, 1.f, 2.f), c.half);  // x = elapsed / duration
    // The ends get a tolerance because curves such as OutBack reach 0 and 1 through sums that can
    // round.
    EXPECT_NEAR(Evaluate(c.ease, 0.f, 1.f), 0.f, 1e-6f);
    EXPECT_NEAR(Evaluate(c.ease, 1.f, 1.f), 1.f, 1e-6f);
    EXPECT_EQ(Evaluate(c.ease, 0.3f, 0.f), 1.f);  // no duration: at the end
  }
  float peak = 0.f;
  // Samples the curve at 1001 points to find its highest value, about a tenth beyond the end.
  for (int i = 0; i <= 1000; ++i) peak = std::max(peak, Evaluate(Ease::OutBack, (float)i / 1000.f, 1.f));
  EXPECT_NEAR(peak, 1.10f, 0.005f);
  EXPECT_GT(Evaluate(Ease::OutBack, 0.5f, 1.f, 3.f), 1.0876975f);  // a larger overshoot goes further
}

// With the start read as 6, a quarter of the way to 10 is 6 + 4 × 0.25 = 7. A start captured at
// creation would be 0 and give 2.5.
TEST_F(TweenTimingTest, StartValueIsReadOnTheFirstTickWhichAdvancesTheWholeDelta) {
  Tween t = Linear(10.f, 1.f);
  value = 6.f;  // changed after creation: the start is read on the first tick
  EXPECT_TRUE(log.empty());
  Tick(0.25f);
  EXPECT_FLOAT_EQ(value, 7.f);
  EXPECT_EQ(log, std::vector<std::string>{"t.start"});
  EXPECT_FLOAT_EQ(t.Elapsed(), 0.25f);
}

// Depends on the frame updating components before it advances tweens: the tween is created during
// the first frame's update and still receives that frame's 0.1 s.
TEST_F(TweenTimingTest, TweenMadeInAnUpdateStepAdvancesThatSameFrame) {
  struct Maker : core::Component {
    float* target = nullptr;
    void OnUpdate() override {
      // Without this guard the second frame would add another tween on the same float and spoil
      // the 0.2 check.
      if (made) return;
      made = true;
      To([this] { return *target; }, [this](float v) { *target = v; }, 1.f, 1.f).SetEase(Ease::Linear);
    }
    bool made = false;
  };
  core::Node* n = core::CreateNode("maker");
  n->AddComponent<Maker>()->target = &value;
  core::FrameRunner::RunFrame(0.1f);
  EXPECT_FLOAT_EQ(value, 0.1f);
  core::FrameRunner::RunFrame(0.1f);
  EXPECT_FLOAT_EQ(value, 0.2f);
}

// 0.25 and 0.5 are exact in binary, so the second tick lands precisely on the delay. The third
// brings the total to 0.75 s, and the 0.25 s beyond the delay moves the value from 2 to 2 + 8 ×
// 0.25 = 4.
TEST_F(TweenTimingTest, DelayMustBeStrictlyExceededAndTheExcessCarries) {
  Linear(10.f, 1.f).SetDelay(0.5f);
  Tick(0.25f);
  Tick(0.25f);  // exactly the delay: not yet
  EXPECT_TRUE(log.empty());
  value = 2.f;  // the start is read when the delay has run out
  Tick(0.25f);
  EXPECT_EQ(log, std::vector<std::string>{"t.start"});
  EXPECT_FLOAT_EQ(value, 2.f + 8.f * 0.25f);
}

TEST_F(TweenTimingTest, LoopsCarryTheExcessAndReportEachStep) {
  struct Case {
    const char* name;
    int loops;
    LoopType type;
    std::vector<float> ticks;
    float value;  // after the ticks, 0 → 10 over 1 s, linear
    // Finished loops, the last one included. Two ticks of 0.6 s make 1.2 s, which is one step and
    // 0.2 s into the second loop, hence 2; the endless case runs 10.5 s, hence ten steps and 5.
    int steps;
    bool complete;
  } cases[] = {
      {"restart mid second loop", 3, LoopType::Restart, {0.6f, 0.6f}, 2.f, 1, false},
      {"several loops in one tick", 5, LoopType::Restart, {3.25f}, 2.5f, 3, false},
      {"restart ends at end", 2, LoopType::Restart, {2.5f}, 10.f, 2, true},
      {"yoyo on the way back", 2, LoopType::Yoyo, {1.25f}, 7.5f, 1, false},
      {"yoyo even count ends at start", 2, LoopType::Yoyo, {0.7f, 0.7f, 0.7f}, 0.f, 2, true},
      {"yoyo odd count ends at end", 3, LoopType::Yoyo, {3.5f}, 10.f, 3, true},
      {"incremental continues", 3, LoopType::Incremental, {1.5f}, 15.f, 1, false},
      {"endless never completes", -1, LoopType::Restart, {0.5f, 4.f, 6.f}, 5.f, 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cases that end before completion leave a live tween, which would go on writing the float
    // during the next case.
    Tweens::Clear();
    value = 0.f;
    log.clear();
    Tween t = Linear(10.f, 1.f).SetLoops(c.loops, c.type);
    for (float dt : c.ticks) Tick(dt);
    EXPECT_NEAR(value, c.value, 1e-4f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "t.step"), c.steps);
    EXPECT_EQ(std::count(log.begin(), log.end(), "t.complete"), c.complete ? 1 : 0);
    EXPECT_EQ(t.IsActive(), !c.complete);  // auto-kill on completion
  }
}

// At 1.7 s the way back evaluates the ease at 0.3, giving 5.1 as on the way out. Easing the return
// as a fresh movement would give 10 × (1 − 0.91) = 0.9 instead.
TEST_F(TweenTimingTest, YoyoWayBackRetracesTheEase) {
  To([this] { return value; }, [this](float v) { value = v; }, 10.f, 1.f).SetLoops(2, LoopType::Yoyo);
  Tick(0.3f);
  const float there = value;
  Tick(1.4f);  // 1.7 s: 0.3 s before the end of the way back
  EXPECT_FLOAT_EQ(value, there);
  EXPECT_FLOAT_EQ(there, 10.f * Evaluate(Ease::OutQuad, 0.3f, 1.f));
}

TEST_F(TweenTimingTest, OneTickCallbackOrder) {
  Linear(10.f, 0.5f).SetLoops(2).OnUpdate([this] { log.push_back("t.update"); });
  // Two loops of 0.5 s fit into this one tick. Each finished loop reports its own step, but the
  // update callback fires once for the tick, ahead of the steps.
  Tick(2.f);
  EXPECT_EQ(log,
            (std::vector<std::string>{"t.start", "t.update", "t.step", "t.step", "t.complete", "t.kill"}));
}

TEST_F(TweenTimingTest, ZeroDurationJumpsToTheEnd) {
  Tween t = Linear(4.f, 0.f);
  Tick(0.01f);
  EXPECT_EQ(value, 4.f);
  EXPECT_EQ(log, (std::vector<std::string>{"t.start", "t.step", "t.complete", "t.kill"}));
  EXPECT_FALSE(t.IsActive());
}

// The 0.2 s delay is taken off the first tick, so 0.45 s leaves 0.25 s of movement and a value of
// 2.5. Time ticked while paused is dropped, not caught up on after Play.
TEST_F(TweenTimingTest, PausePlayRewindRestart) {
  Tween t = Linear(10.f, 1.f).SetAutoKill(false).SetDelay(0.2f);
  Tick(0.45f);
  EXPECT_FLOAT_EQ(value, 2.5f);
  t.Pause();
  Tick(0.3f);
  EXPECT_FLOAT_EQ(value, 2.5f);
  EXPECT_FALSE(t.IsPlaying());
  t.Play();
  Tick(0.25f);
  EXPECT_FLOAT_EQ(value, 5.f);

  t.Rewind();  // start value, paused, delay again
  EXPECT_FLOAT_EQ(value, 0.f);
  EXPECT_FALSE(t.IsPlaying());
  Tick(0.5f);
  EXPECT_FLOAT_EQ(value, 0.f);
  t.Play();
  Tick(0.2f);  // the delay runs again
  EXPECT_FLOAT_EQ(value, 0.f);
  Tick(0.3f);
  EXPECT_FLOAT_EQ(value, 3.f);

  t.Restart(false);  // without the delay this time
  Tick(0.1f);
  EXPECT_FLOAT_EQ(value, 1.f);
  EXPECT_EQ(std::count(log.begin(), log.end(), "t.start"), 1);  // start fires once per tween
}

TEST_F(TweenTimingTest, PlayBackwardsAndForward) {
  // The tween reaches its end further down, and auto-kill would then remove it before IsComplete
  // could be asked.
  Tween t = Linear(10.f, 1.f).SetAutoKill(false);
  Tick(0.6f);
  t.PlayBackwards();
  // Going backwards subtracts the tick: 0.6 − 0.2 = 0.4 s, so 4.
  Tick(0.2f);
  EXPECT_FLOAT_EQ(value, 4.f);
  EXPECT_TRUE(t.IsBackwards());
  Tick(1.f);  // back at the start: stops there, not complete
  EXPECT_FLOAT_EQ(value, 0.f);
  EXPECT_FALSE(t.IsPlaying());
  EXPECT_FALSE(t.IsComplete());
  t.PlayForward();
  Tick(2.f);
  EXPECT_FLOAT_EQ(value, 10.f);
  EXPECT_TRUE(t.IsComplete());
  t.Play();  // complete: play does nothing
  EXPECT_FALSE(t.IsPlaying());
}

TEST_F(TweenTimingTest, CompleteAndKill) {
  // Complete: end value and on-complete, no step-complete; auto-kill removes it.
  Tween a = Linear(10.f, 1.f, "a");
  // This tick is what puts "a.start" in the log; tween c below is never ticked and logs no start.
  Tick(0.1f);
  a.Complete();
  EXPECT_EQ(value, 10.f);
  EXPECT_EQ(log, (std::vector<std::string>{"a.start", "a.complete", "a.kill"}));
  EXPECT_FALSE(a.IsActive());
  a.Rewind();  // gone: nothing happens
  EXPECT_EQ(value, 10.f);

  // Kill(false) freezes the value without on-complete; Kill(true) completes first.
  log.clear();
  value = 0.f;
  Tween b = Linear(10.f, 1.f, "b");
  Tick(0.5f);
  b.Kill();
  Tick(0.5f);
  EXPECT_FLOAT_EQ(value, 5.f);
  EXPECT_EQ(log, (std::vector<std::string>{"b.start", "b.kill"}));

  log.clear();
  // The float still holds 5 from b, so reading 0 after the kill proves that the end value was
  // written.
  Tween c = Linear(0.f, 1.f, "c");
  c.Kill(true);  // never ticked: reads its start, then jumps to the end
  EXPECT_EQ(value, 0.f);
  EXPECT_EQ(log, (std::vector<std::string>{"c.complete", "c.kill"}));

  // Endless tweens cannot complete.
  Tween d = Linear(10.f, 1.f, "d").SetLoops(-1);
  Tick(0.5f);
  d.Complete();
  EXPECT_TRUE(d.IsActive());
  EXPECT_FALSE(d.IsComplete());
}

TEST_F(TweenTimingTest, KillDuringATickWaitsForTheTicksEnd) {
  float other = 0.f;
  // Declared ahead of a because a's callback captures it by reference. The tween itself is
  // assigned after a is made, so that a runs first in the tick and kills b before b's turn.
  Tween b;
  Tween a = Linear(10.f, 1.f, "a").OnUpdate([&] {
    b.Kill();
    log.push_back(b.IsActive() ? "b still active" : "b inactive");
  });
  b = To([&] { return other; }, [&](float v) { other = v; }, 1.f, 1.f)
          .OnUpdate([this] { log.push_back("b.update"); })
          .OnKill([this] { log.push_back("b.kill"); });
  // Replaces the helper's step callback, so "a.step" appears once. The second loop keeps a alive
  // after one second, and so no complete or kill of a shows up in the log.
  a.SetLoops(2).OnStepComplete([this] { log.push_back("a.step"); });
  Tick(1.f);
  // b never ran after its kill, and its removal came after a's whole tick.
  EXPECT_EQ(log, (std::vector<std::string>{"a.start", "b inactive", "a.step", "b.kill"}));
  EXPECT_EQ(other, 0.f);
  log.clear();
  // A tick of zero length is expected to fire nothing, although a is still active in its second
  // loop.
  Tick(0.f);
  EXPECT_TRUE(log.empty());
}

TEST_F(TweenTimingTest, HandlesOfKilledTweensStayInactive) {
  Tween old = Linear(1.f, 1.f);
  old.Kill();
  Tween fresh = Linear(2.f, 1.f);  // may take the freed slot
  EXPECT_FALSE(old.IsActive());
  EXPECT_TRUE(fresh.IsActive());
  // Calls through a stale handle must not reach whatever took its place: fresh keeps its single
  // loop, and the float stays at 0 where a Complete that got through would have written 2.
  old.SetLoops(5).Complete();  // no effect on the new tween
  EXPECT_EQ(fresh.Loops(), 1);
  EXPECT_EQ(value, 0.f);
  EXPECT_EQ(Tweens::ActiveCount(), 1);
}

// Three tweens run side by side: one on game time, one that ignores the game's time scale, and one
// on game time with its own factor of 2.
TEST_F(TweenTimingTest, TimeScales) {
  float real = 0.f, fast = 0.f;
  value = 0.f;
  Linear(1.f, 1.f);
  To([&] { return real; }, [&](float v) { real = v; }, 1.f, 1.f).SetEase(Ease::Linear).SetUpdate(true);
  To([&] { return fast; }, [&](float v) { fast = v; }, 1.f, 1.f).SetEase(Ease::Linear).SetTimeScale(2.f);
  time::Time::SetTimeScale(0.f);
  core::FrameRunner::RunFrame(0.1f);
  EXPECT_EQ(value, 0.f);  // frozen with game time
  EXPECT_EQ(fast, 0.f);
  EXPECT_FLOAT_EQ(real, 0.1f);
  time::Time::SetTimeScale(0.5f);
  // At half speed a 0.1 s frame is worth 0.05 s of game time. The first tween gets that, the fast
  // one twice as much, and the real-time one the full 0.1 s on top of its earlier 0.1.
  core::FrameRunner::RunFrame(0.1f);
  EXPECT_FLOAT_EQ(value, 0.05f);
  EXPECT_FLOAT_EQ(fast, 0.1f);
  EXPECT_FLOAT_EQ(real, 0.2f);
  Tweens::SetTimeScale(2.f);
  // The global tween scale multiplies with the game's: 0.1 × 0.5 × 2 = 0.1, added to 0.05.
  core::FrameRunner::RunFrame(0.1f);
  EXPECT_FLOAT_EQ(value, 0.15f);
}

TEST_F(TweenTimingTest, RelativeAndFrom) {
  value = 3.f;
  // The end is an offset from the start here, so the float arrives at 3 + 2 = 5.
  Linear(2.f, 1.f).SetRelative();
  Tick(1.f);
  EXPECT_FLOAT_EQ(value, 5.f);

  Tweens::Clear();
  value = 3.f;
  Linear(8.f, 1.f).From();  // 8 → 3, applied at once
  EXPECT_FLOAT_EQ(value, 8.f);
  Tick(0.5f);
  EXPECT_FLOAT_EQ(value, 5.5f);

  // The tween above is only half done and would otherwise keep writing the same float.
  Tweens::Clear();
  value = 3.f;
  Linear(1.f, 1.f).From(true);  // 4 → 3
  EXPECT_FLOAT_EQ(value, 4.f);
  Tick(1.f);
  EXPECT_FLOAT_EQ(value, 3.f);
}

TEST_F(TweenTimingTest, DeadTargetKillsTheTweenSilently) {
  core::Node* n = core::CreateNode("target");
  // Counting setter calls shows whether the tween still ran in a frame, whatever value it wrote.
  int sets = 0;
  Tween t = To([] { return 0.f; }, [&](float) { ++sets; }, 1.f, 1.f).SetTarget(*n).OnKill([this] {
    log.push_back("kill");
  });
  t.OnComplete([this] { log.push_back("complete"); });
  core::FrameRunner::RunFrame(0.1f);
  EXPECT_EQ(sets, 1);
  core::Destroy(n);  // removed in this frame's destroy pass, after the tweens ran
  core::FrameRunner::RunFrame(0.1f);
  EXPECT_EQ(sets, 2);
  // The node went away at the end of the previous frame, so n must not be used from here on. The
  // tween is dropped before it writes again, and neither its kill nor its complete callback fires.
  core::FrameRunner::RunFrame(0.1f);
  EXPECT_EQ(sets, 2);
  EXPECT_FALSE(t.IsActive());
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTimingTest, KillByTargetFindsTweensAfterOthersLeftTheList) {
  core::Node* a = core::CreateNode("a");
  core::Node* b = core::CreateNode("b");
  core::Node* c = core::CreateNode("c");
  Move(a, {1.f, 0.f, 0.f}, 1.f);
  Tween moveB = Move(b, {1.f, 0.f, 0.f}, 1.f);
  Move(c, {1.f, 0.f, 0.f}, 1.f);
  // A target given after the tween was made counts as well.
  Tween valueC = To([] { return 0.f; }, [](float) {}, 1.f, 1.f).SetTarget(*c);
  EXPECT_EQ(Tweens::Kill(*a), 1);  // the ones after it move up the list
  core::FrameRunner::RunFrame(0.1f);
  // Finds both the shortcut's tween and the one given c as a target later, even though removing
  // a's tween shifted their places in the list.
  EXPECT_EQ(Tweens::Kill(*c), 2);
  EXPECT_FALSE(valueC.IsActive());
  EXPECT_TRUE(moveB.IsActive());
  EXPECT_TRUE(Tweens::IsTweening(*b));
  EXPECT_FALSE(Tweens::IsTweening(*c));
}

TEST_F(TweenTimingTest, KillByTargetAndById) {
  core::Node* a = core::CreateNode("a");
  core::Node* b = core::CreateNode("b");
  Tween moveA = Move(a, {1.f, 0.f, 0.f}, 1.f);
  Tween scaleA = Scale(a, 2.f, 1.f);
  Tween moveB = Move(b, {1.f, 0.f, 0.f}, 1.f);
  Sequence inSequence = NewSequence().Append(LocalMoveX(a, 3.f, 1.f));
  // The sequence is found by its own target, a, and not by that of the tween inside it, which
  // works on b.
  Sequence targeted = NewSequence().Append(ScaleX(b, 3.f, 1.f)).SetTarget(*a);
  Tween byInt = Linear(1.f, 1.f, "int").SetId(7);
  Tween byText = Linear(1.f, 1.f, "text").SetId("pulse");

  EXPECT_EQ(Tweens::Kill(*a), 3);  // the two shortcuts and the sequence given the target
  EXPECT_FALSE(moveA.IsActive());
  EXPECT_FALSE(scaleA.IsActive());
  EXPECT_FALSE(targeted.IsActive());
  EXPECT_TRUE(inSequence.IsActive());  // tweens inside a sequence are not found by their target
  EXPECT_TRUE(moveB.IsActive());
  EXPECT_TRUE(Tweens::IsTweening(*b));
  EXPECT_FALSE(Tweens::IsTweening(*a));

  // This kill does not complete, and neither id tween has ticked, so the 1 checked below can come
  // only from "pulse".
  EXPECT_EQ(Tweens::KillById(7), 1);
  EXPECT_EQ(Tweens::KillById("pulse", true), 1);
  EXPECT_FALSE(byInt.IsActive());
  EXPECT_FALSE(byText.IsActive());
  EXPECT_EQ(value, 1.f);  // "pulse" was completed
  EXPECT_EQ(Tweens::KillById("none"), 0);

  // What remains is moveB and inSequence. Both are completed first, which puts b at x = 1 and a at
  // local x = 3.
  EXPECT_EQ(Tweens::KillAll(true), 2);
  EXPECT_EQ(b->Position().x, 1.f);
  EXPECT_EQ(a->LocalPosition().x, 3.f);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

}  // namespace
}  // namespace kelvorin::platform::tween
