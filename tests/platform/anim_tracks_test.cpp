/*
 * Checks the timing of animation tracks: durations, looping, time scales, key interpolation,
 * queued entries, callbacks and the priority of tracks. The tests put animations on a track with
 * SetAnimation or AddAnimation, move time on with Step and read the pose from the arm, body and
 * wheel bones. Expected values include the setup pose, so an arm at rest reads 90° and a body at
 * rest reads y 1. Rotation and translation keys add to that pose, while scale keys multiply it.
 */
#include <string>
#include <vector>

#include "anim_fixture.hpp"

namespace kelvorin::platform::anim::anim_test {
namespace {

using TracksTest = AnimTest;

float ArmRotation(SkeletonAnimation* s) {
  return s->FindBone("arm")->Rotation();
}
float BodyY(SkeletonAnimation* s) {
  return s->FindBone("body")->Y();
}

TEST_F(TracksTest, DurationsAreTheLastKeyTimes) {
  SkeletonAnimation* s = Spawn();
  EXPECT_FLOAT_EQ(s->FindAnimation("swing")->Duration, 1.f);
  EXPECT_FLOAT_EQ(s->FindAnimation("fire")->Duration, 0.5f);
  EXPECT_FLOAT_EQ(s->FindAnimation("blink")->Duration, 0.4f);
  EXPECT_FLOAT_EQ(s->FindAnimation("point")->Duration, 0.1f);
  // The lookup is case-sensitive, and a name that is not found gives null.
  EXPECT_EQ(s->FindAnimation("Swing"), nullptr);
}

TEST_F(TracksTest, LoopingWrapsAndSinglePlaysHoldTheirLastPose) {
  struct Case {
    const char* animation;
    bool loop;
    // The step of 0.125 s is exact in binary, so eight steps land on precisely 1 s and the loop
    // ends are not blurred by rounding.
    int steps;  // of 0.125 s
    float animationTime;
    int completes;
    float armRotation;
  };
  const Case cases[] = {
      {"swing", true, 20, 0.5f, 2, 135.f},     // two loop ends, then halfway through the third play
      {"swing", false, 20, 1.f, 1, 180.f},     // plays once and holds +90° over the setup 90°
      {"swing", false, 8, 1.f, 1, 180.f},      // the step that reaches the end completes
      {"swing", true, 7, 0.875f, 0, 168.75f},  // not yet
      {"swing", true, 16, 0.f, 2, 90.f},       // a loop end shows the first pose again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.animation) + (c.loop ? " looping" : " once") + " steps " +
                 std::to_string(c.steps));
    core::Scene::Instance().Clear();
    SkeletonAnimation* s = Spawn();
    int entryCompletes = 0, stateCompletes = 0;
    TrackEntry* e = s->AnimationState.SetAnimation(0, c.animation, c.loop);
    ASSERT_NE(e, nullptr);
    // The entry's own callback and the one on the whole state are counted apart, since both must
    // run once for each finished play.
    e->Complete = [&](TrackEntry&) { ++entryCompletes; };
    s->AnimationState.OnComplete = [&](TrackEntry& done) {
      EXPECT_EQ(&done, e);
      ++stateCompletes;
    };
    for (int i = 0; i < c.steps; ++i) s->Step(0.125f);
    EXPECT_NEAR(e->AnimationTime(), c.animationTime, 1e-4f);
    EXPECT_EQ(entryCompletes, c.completes);
    EXPECT_EQ(stateCompletes, c.completes);
    // Seven steps give 0.875 s and 0.875 × 90° = 78.75°, which over the setup 90° makes 168.75°.
    EXPECT_NEAR(ArmRotation(s), c.armRotation, 1e-3f);
  }
}

TEST_F(TracksTest, TimeScalesMultiply) {
  SkeletonAnimation* s = Spawn();
  TrackEntry* e = s->AnimationState.SetAnimation(0, "swing", true);
  e->TimeScale = 0.5f;
  s->AnimationState.TimeScale = 0.5f;
  // One second at half speed twice is 0.25 s on the track, and swing turns the arm 22.5° in that
  // time.
  s->Step(1.f);
  EXPECT_FLOAT_EQ(e->TrackTime, 0.25f);
  EXPECT_NEAR(ArmRotation(s), 90.f + 22.5f, 1e-3f);
  // An entry scaled to zero stands still, whatever the scale of the state.
  e->TimeScale = 0.f;
  s->Step(1.f);
  EXPECT_FLOAT_EQ(e->TrackTime, 0.25f);
}

TEST_F(TracksTest, KeysInterpolateLinearlyOrHold) {
  struct Case {
    const char* animation;
    float time;
    float bodyY, armRotation, wheelScaleX;
  };
  const Case cases[] = {
      {"fire", 0.125f, 1.25f, 90.f, 1.f},  // halfway up the linear key
      {"fire", 0.3f, 1.5f, 90.f, 1.f},     // the stepped key holds
      {"fire", 0.49f, 1.5f, 90.f, 1.f},
      {"fire", 0.5f, 1.f, 90.f, 1.f},  // last key, relative to the setup y of 1
      {"swing", 0.25f, 1.f, 112.5f, 1.f},
      {"idle", 1.f, 1.f, 90.f, 2.f},    // scale multiplies the setup scale
      {"point", 0.f, 1.f, 100.f, 1.f},  // before its only key: that key's value
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.animation) + " at " + std::to_string(c.time));
    core::Scene::Instance().Clear();
    SkeletonAnimation* s = Spawn();
    // Played once, so that fire at exactly 0.5 s is read at its last key and does not wrap to its
    // first.
    s->AnimationState.SetAnimation(0, c.animation, false);
    // The point case passes a step of zero, which must still apply the pose.
    s->Step(c.time);
    // At 0.125 s fire has raised the body by half of 0.5, so y is 1 + 0.25 = 1.25.
    EXPECT_NEAR(BodyY(s), c.bodyY, 1e-4f);
    EXPECT_NEAR(ArmRotation(s), c.armRotation, 1e-3f);
    EXPECT_NEAR(s->FindBone("wheel")->ScaleX(), c.wheelScaleX, 1e-4f);
  }
}

TEST_F(TracksTest, QueuedAnimationStartsAfterItsDelayWithTheTimeLeftOver) {
  struct Case {
    const char* name;
    const char* first;
    bool firstLoop;
    float playedBefore;  // seconds of the first animation before queueing
    // A positive delay counts from the start of the first animation. Zero or less counts from its
    // end, or from the next loop end: fire lasts 0.5 s, so −0.2 starts the queued one at 0.3 s.
    float delay;
    float startsAt;  // seconds from the first animation's start
  };
  const Case cases[] = {
      {"after a single play", "fire", false, 0.f, 0.f, 0.5f},
      {"before its end", "fire", false, 0.f, -0.2f, 0.3f},
      {"at a set time", "swing", true, 0.f, 0.3f, 0.3f},
      {"at the next loop end", "swing", true, 1.2f, 0.f, 2.f},
      {"queued late after a single play", "fire", false, 0.8f, 0.f, 0.8f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    core::Scene::Instance().Clear();
    SkeletonAnimation* s = Spawn();
    TrackEntry* first = s->AnimationState.SetAnimation(0, c.first, c.firstLoop);
    s->Step(c.playedBefore);
    TrackEntry* queued = s->AnimationState.AddAnimation(0, "idle", true, c.delay);
    ASSERT_NE(queued, nullptr);
    EXPECT_EQ(first->Next(), queued);
    float t = c.playedBefore;
    // In the first case the thirteenth step ends at 0.52 s, past the switch at 0.5 s, so the
    // queued entry must already stand at 0.02 s.
    const float step = 0.04f;
    // The time limit ends the loop even if the queued animation never takes over.
    while (s->AnimationState.GetCurrent(0) == first && t < 5.f) {
      s->Step(step);
      t += step;
    }
    ASSERT_EQ(s->AnimationState.GetCurrent(0), queued);
    // The small margin absorbs the rounding that builds up from adding 0.04 again and again.
    EXPECT_GE(t + 1e-4f, c.startsAt);
    EXPECT_LT(t, c.startsAt + step + 1e-4f);
    // The part of the step past the switch already counts for the new animation.
    EXPECT_NEAR(queued->TrackTime, t - std::max(c.startsAt, c.playedBefore), 1e-4f);
  }
}

TEST_F(TracksTest, QueueOnAnEmptyTrackWaitsItsDelay) {
  SkeletonAnimation* s = Spawn();
  TrackEntry* e = s->AnimationState.AddAnimation(1, "idle", true, 0.5f);
  s->Step(0.4f);
  EXPECT_EQ(s->FindBone("wheel")->ScaleX(), 1.f);  // not applied while waiting
  EXPECT_EQ(e->TrackTime, 0.f);
  // At 0.6 s the delay of 0.5 s has passed and 0.1 s is left over, which scales the wheel by 1 +
  // 0.1 = 1.1.
  s->Step(0.2f);
  EXPECT_NEAR(e->TrackTime, 0.1f, 1e-5f);
  EXPECT_NEAR(s->FindBone("wheel")->ScaleX(), 1.1f, 1e-4f);
}

TEST_F(TracksTest, CompleteCallbackCanSwitchToTheNextAnimationInTheSameFrame) {
  SkeletonAnimation* s = Spawn();
  TrackEntry* fire = s->AnimationState.SetAnimation(0, "fire", false);
  std::vector<std::string> done;
  // The callback replaces the entry of its own track while Step is still running, which the state
  // has to allow.
  fire->Complete = [&](TrackEntry& e) {
    done.push_back(e.Animation()->Name);
    s->AnimationState.SetAnimation(0, "swing", true);
  };
  s->Step(0.3f);
  EXPECT_FLOAT_EQ(BodyY(s), 1.5f);
  s->Step(0.3f);
  EXPECT_EQ(done, std::vector<std::string>{"fire"});
  TrackEntry* swing = s->AnimationState.GetCurrent(0);
  ASSERT_NE(swing, nullptr);
  EXPECT_EQ(swing->Animation()->Name, "swing");
  // The step ran 0.1 s past fire's end, but an animation set from the callback starts at zero,
  // unlike a queued one, which receives the time left over.
  EXPECT_FLOAT_EQ(swing->TrackTime, 0.f);
  // The replaced animation's channels are back at the setup pose; the new one shows its first pose.
  EXPECT_FLOAT_EQ(BodyY(s), 1.f);
  EXPECT_FLOAT_EQ(ArmRotation(s), 90.f);
  s->Step(0.5f);
  // Fire's callback must not run again after swing has replaced it.
  EXPECT_EQ(done.size(), 1u);
}

TEST_F(TracksTest, ClearingLeavesThePoseAndHigherTracksWin) {
  SkeletonAnimation* s = Spawn();
  s->AnimationState.SetAnimation(0, "swing", true);
  s->AnimationState.SetAnimation(1, "point", true);
  s->AnimationState.SetAnimation(2, "fire", false);
  // Swing alone would put the arm at 90° + 27° = 117° here, so the 100° can only come from point
  // on track 1.
  s->Step(0.3f);
  EXPECT_FLOAT_EQ(ArmRotation(s), 100.f);  // track 1 over track 0
  EXPECT_FLOAT_EQ(BodyY(s), 1.5f);

  s->AnimationState.ClearTrack(1);
  // Swing kept running underneath and is now at 0.5 s, so the arm shows its 45°.
  s->Step(0.2f);
  EXPECT_NEAR(ArmRotation(s), 90.f + 45.f, 1e-3f);
  EXPECT_EQ(s->AnimationState.GetCurrent(1), nullptr);
  ASSERT_NE(s->AnimationState.GetCurrent(0), nullptr);

  s->AnimationState.ClearTracks();
  // Stepping with all tracks cleared must neither move the arm nor return it to the setup pose.
  s->Step(0.3f);
  for (int track = 0; track < s->AnimationState.TrackCount(); ++track)
    EXPECT_EQ(s->AnimationState.GetCurrent(track), nullptr);
  EXPECT_NEAR(ArmRotation(s), 135.f, 1e-3f);  // where swing left it, not the setup 90°
}

TEST_F(TracksTest, AnUnknownNameIsRefusedAndLeavesTheTrack) {
  SkeletonAnimation* s = Spawn();
  TrackEntry* swing = s->AnimationState.SetAnimation(0, "swing", true);
  // The rig has "fire" but no "fire_01", and a refused request must neither replace the running
  // entry nor queue anything behind it.
  EXPECT_EQ(s->AnimationState.SetAnimation(0, "fire_01", true), nullptr);
  EXPECT_EQ(s->AnimationState.AddAnimation(0, "fire_01", true, 0.f), nullptr);
  EXPECT_EQ(s->AnimationState.GetCurrent(0), swing);
  EXPECT_EQ(swing->Next(), nullptr);
}

}  // namespace
}  // namespace kelvorin::platform::anim::anim_test
