/*
 * Tests drive coroutine routines through a component on a scene node, stepping whole engine frames
 * by hand. The fixture empties the scene, the clock and a shared step log before each test. The
 * order of entries in that log, and the counters and vectors passed to routines by pointer, show
 * when each one was resumed. Starting a routine runs it at once up to its first wait; going
 * further takes a call to Frame().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/frame.hpp"
#include "platform/core/scene.hpp"
#include "platform/time/game_time.hpp"

namespace kelvorin::platform::routine {
namespace {

using core::FrameRunner;
using core::Scene;

// Shared by the free coroutine Steps and by Owner's hooks, so both land in one ordered list. SetUp
// clears it between tests.
std::vector<std::string> g_steps;

struct Owner : core::Component {
  // Raised by the test itself, not by OnUpdate; the Until condition in Outer reads it.
  int frames = 0;
  void OnUpdate() override { g_steps.push_back("update"); }
  void OnLateUpdate() override { g_steps.push_back("late"); }
};

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Scene::Instance().Clear();
    time::Time::Reset();
    g_steps.clear();
    owner = core::CreateNode("owner")->AddComponent<Owner>();
  }
  void TearDown() override { Scene::Instance().Clear(); }
  static void Frame() { FrameRunner::RunFrame(1.f / 60.f); }
  Owner* owner = nullptr;
};

Routine Steps() {
  g_steps.push_back("begin");
  co_await NextFrame();
  g_steps.push_back("next-frame");
  co_await EndOfFrame();
  g_steps.push_back("end-of-frame");
}

TEST_F(RoutineTest, RunsToFirstWaitThenResumesAfterUpdates) {
  owner->StartRoutine(Steps());
  EXPECT_EQ(g_steps, (std::vector<std::string>{"begin"}));
  Frame();
  // The second frame adds only "update" and "late", which shows that a finished routine is not
  // resumed again.
  Frame();
  // Frame 1: update, late (the wait began before the frame, so it resumes in frame 1 already).
  EXPECT_EQ(g_steps, (std::vector<std::string>{"begin", "update", "next-frame", "late", "end-of-frame",
                                               "update", "late"}));
}

// The routine keeps the pointer across its wait, so the vector must outlive it.
Routine WaitSeconds(float s, std::vector<float>* at) {
  co_await Wait(s);
  at->push_back(time::Time::time());
}

TEST_F(RoutineTest, SecondWaitsHaveOneFramePrecisionAndFreezeAtScaleZero) {
  std::vector<float> at;
  Frame();
  owner->StartRoutine(WaitSeconds(0.1f, &at));  // started at t = 1/60
  for (int i = 0; i < 6; ++i) Frame();          // t = 7/60 = 0.1167 ≥ 0.1 + 1/60
  ASSERT_EQ(at.size(), 1u);
  EXPECT_NEAR(at[0], 7.f / 60.f, 1e-5);

  owner->StartRoutine(WaitSeconds(0.05f, &at));
  time::Time::SetTimeScale(0.f);
  // Thirty frames are half a second of real steps, ten times the wait, yet scaled time stands
  // still.
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(at.size(), 1u);
  time::Time::SetTimeScale(1.f);
  // 0.05 s is three frames of 1/60 s; the fourth leaves room for float rounding.
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_EQ(at.size(), 2u);
}

Routine Forever(int* count) {
  for (;;) {
    ++*count;
    co_await NextFrame();
  }
}

TEST_F(RoutineTest, DeactivationAndStopAllEndSequencesForGood) {
  int a = 0, b = 0;
  owner->StartRoutine(Forever(&a));
  Frame();
  // One count comes from StartRoutine itself, the other from the frame.
  EXPECT_EQ(a, 2);
  owner->GetNode()->SetActive(false);
  owner->GetNode()->SetActive(true);  // reactivation does not resume
  Frame();
  EXPECT_EQ(a, 2);

  owner->StartRoutine(Forever(&b));
  owner->StopAllRoutines();
  Frame();
  EXPECT_EQ(b, 1);
  EXPECT_EQ(Scheduler::Instance().CountOwnedBy(owner->Id()), 0u);
}

TEST_F(RoutineTest, DisablingTheComponentKeepsItsSequences) {
  int a = 0;
  owner->StartRoutine(Forever(&a));
  owner->SetEnabled(false);
  Frame();
  EXPECT_EQ(a, 2);
}

Routine Inner(std::vector<std::string>* log) {
  log->push_back("inner-start");
  co_await NextFrame();
  log->push_back("inner-end");
}

Routine Outer(std::vector<std::string>* log, Owner* self) {
  // The inner routine starts inside the same StartRoutine call, before any frame, and the outer
  // one goes on once it has ended.
  co_await Inner(log);
  log->push_back("outer-after");
  co_await Until([self] { return self->frames >= 3; });
  log->push_back("until");
  self->StopAllRoutines();  // stopping itself from inside is safe
  co_await NextFrame();
  log->push_back("never");
}

TEST_F(RoutineTest, NestedSequencesUntilAndSelfStop) {
  std::vector<std::string> log;
  owner->StartRoutine(Outer(&log, owner));
  EXPECT_EQ(log, (std::vector<std::string>{"inner-start"}));
  // `frames` grows after each frame, so the condition first holds in the fourth. The fifth would
  // log "never" if the routine had survived its own stop.
  for (int i = 0; i < 5; ++i) {
    Frame();
    ++owner->frames;
  }
  EXPECT_EQ(log, (std::vector<std::string>{"inner-start", "inner-end", "outer-after", "until"}));
}

TEST_F(RoutineTest, DestroyingTheOwnerStopsItsSequences) {
  int a = 0;
  owner->StartRoutine(Forever(&a));
  core::Destroy(owner->GetNode());
  Frame();
  Frame();
  EXPECT_EQ(a, 2);  // resumed once in the frame of the destroy request, never after
  EXPECT_EQ(Scheduler::Instance().Count(), 0u);
}

}  // namespace
}  // namespace kelvorin::platform::routine
