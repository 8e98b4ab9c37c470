// Play-field effects: what each one shows, in which colours, and that each one ends itself.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/game_controller.hpp"
#include "combat/boss.hpp"
#include "combat/boss_hit.hpp"
#include "combat/canon.hpp"
#include "gameplay/ball.hpp"
#include "gameplay/play_controller.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/core/frame.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/templates.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/random/random.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/world_text.hpp"
#include "platform/time/game_time.hpp"
#include "platform/tween/tween.hpp"
#include "presentation/audio_controller.hpp"
#include "presentation/blood_effect.hpp"
#include "presentation/dust_effect.hpp"
#include "presentation/effect_controller.hpp"
#include "presentation/explosive_effect.hpp"
#include "presentation/game_color.hpp"
#include "presentation/power_up_effect.hpp"
#include "presentation/sprite_sheet_eff.hpp"
#include "presentation/text_blood.hpp"
#include "presentation/text_coin.hpp"
#include "presentation/vemo_pool.hpp"
#include "record/preference.hpp"

namespace kelvorin::presentation {
namespace {

namespace core = platform::core;
namespace render = platform::render;
using core::Color;
using core::Node;
using core::Vec3;
using render::SpriteRenderer;

// Adds a child with a plain white sprite, so that a palette colour seen on it later must come from
// the effect. Pass active = false for a part that serves only as the source of copies, because the
// tests count the children that show.
SpriteRenderer* AddSprite(const char* name, Node* parent, bool active = true) {
  Node* node = core::CreateNode(name, parent);
  auto* sprite = node->AddComponent<SpriteRenderer>(render::Sprites::White());
  node->SetActive(active);
  return sprite;
}

/// Minimal effect templates: the component and the parts its fields name, nothing else.
void RegisterEffectTemplates() {
  core::Templates::Register("Test/Explo", [](Node* parent) {
    Node* root = core::CreateNode("Explo", parent);
    auto* e = root->AddComponent<ExplosiveEffect>();
    e->Circle1 = AddSprite("Circle1", root);
    e->Circle2 = AddSprite("Circle2", root);
    e->Circle3 = AddSprite("Circle3", root);
    // Line and BallBlur stay inactive as patterns; the sparks and puffs are active copies under
    // the same names. A burst therefore holds 10 showing "Line" children, with the pattern left
    // out of the count.
    e->Line = AddSprite("Line", root, false)->GetNode();
    e->BallBlur = AddSprite("BallBlur", root, false)->GetNode();
    return root;
  });
  core::Templates::Register("Test/Dust", [](Node* parent) {
    Node* root = core::CreateNode("Dust", parent);
    root->AddComponent<DustEffect>()->BallBlur = AddSprite("BallBlur", root, false)->GetNode();
    return root;
  });
  core::Templates::Register("Test/Blood", [](Node* parent) {
    Node* root = core::CreateNode("Blood", parent);
    // The right side of an assignment is evaluated first, so the renderer is added to the node
    // before BloodEffect is.
    root->AddComponent<BloodEffect>()->Picture = root->AddComponent<SpriteRenderer>(render::Sprites::White());
    return root;
  });
  core::Templates::Register("Test/TextBlood", [](Node* parent) {
    Node* root = core::CreateNode("TextBlood", parent);
    root->AddComponent<TextBlood>()->WorldText = root->AddComponent<render::WorldText>();
    return root;
  });
  core::Templates::Register("Test/TextCoin", [](Node* parent) {
    Node* root = core::CreateNode("TextCoin", parent);
    root->AddComponent<TextCoin>()->WorldText = root->AddComponent<render::WorldText>();
    return root;
  });
  core::Templates::Register("Test/PowerUp", [](Node* parent) {
    Node* root = core::CreateNode("PowerUp", parent);
    auto* picture = root->AddComponent<SpriteRenderer>(render::Sprites::White());
    // Starts invisible, so the alpha of 0.5 seen later can only have been set by the effect.
    picture->Color.a = 0.f;
    root->AddComponent<PowerUpEffect>()->Picture = picture;
    return root;
  });
  // A bare node with no effect component. It is enough for blasts, and it also serves as a
  // template that lacks the component its caller needs.
  core::Templates::Register("Test/Rocket", [](Node* parent) { return core::CreateNode("Rocket", parent); });
}

// Gives each test an empty scene, a fixed random seed and an EffectController whose copies become
// children of its own node. Time moves only through Frames(), so lifetimes are checked by counting
// steps of 1/60 s.
class EffectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::Scene::Instance().Clear();
    // The pool outlives a single test, so copies kept from an earlier one must go, or Spawn could
    // hand them out here.
    VemoPool::Clear();
    platform::time::Time::Reset();
    platform::tween::Tweens::Clear();
    platform::tween::InstallFrameHook();
    // Colours, counts and positions are drawn at random; a fixed seed makes a failing run
    // repeatable.
    platform::random::Random::Seed(7);
    // The audio controller reads the sound switch from the record: keep it on a store of this test's own.
    _dir = std::filesystem::temp_directory_path() /
           ("kelvorin-effects-" + std::to_string(::getpid()) + "-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Process id and test name keep tests running side by side apart. Removing the directory first
    // means that files left by an aborted run with the same id are not read as this test's record.
    std::filesystem::remove_all(_dir);
    _store.Open(_dir);
    record::Preference::ResetForTests(&_store);
    // Registered before any effect starts, since the controller's fields below hold only template
    // paths, which are looked up when a copy is made.
    RegisterEffectTemplates();
    Effects = core::CreateNode("EffectController")->AddComponent<EffectController>();
    Effects->PrefabExplo = "Test/Explo";
    Effects->PrefabDust = "Test/Dust";
    Effects->Blood = "Test/Blood";
    Effects->TextBlood = "Test/TextBlood";
    Effects->PowerUp = "Test/PowerUp";
    Effects->RocketEffect = "Test/Rocket";
  }
  void TearDown() override {
    core::Scene::Instance().Clear();
    app::GameController::AudioController = {};
    // The record must let go of _store before its directory is deleted and before the store
    // itself, a member of this fixture, is destroyed.
    record::Preference::ResetForTests(nullptr);
    std::filesystem::remove_all(_dir);
  }
  static void Frames(int n) {
    // A fixed step turns frame counts into times: 12 frames are 0.2 s and 37 are about 0.617 s.
    for (int i = 0; i < n; ++i) core::FrameRunner::RunFrame(1.f / 60.f);
  }
  /// The effect copy made last.
  Node* Last() const { return Effects->GetNode()->Child(Effects->GetNode()->ChildCount() - 1); }
  /// Effects showing now: drops and dust go back to their pool inactive when they end.
  size_t Count() const {
    size_t n = 0;
    for (size_t i = 0; i < Effects->GetNode()->ChildCount(); ++i)
      n += Effects->GetNode()->Child(i)->ActiveSelf() ? 1 : 0;
    return n;
  }

  /// A ball as the effects read it: position, scale, picture (bounds and colour), collider and size.
  gameplay::Ball* MakeBall(int size, float scale, Vec3 position = {0.5f, 1.f, 0.f}) {
    Node* node = core::CreateNode("Ball");
    node->SetPosition(position);
    node->SetLocalScale({scale, scale, 1.f});
    auto* ball = node->AddComponent<gameplay::Ball>();
    ball->Size = size;
    ball->Picture = node->AddComponent<SpriteRenderer>(render::Sprites::White());
    // Anything but white, so a drop that kept its template's own colour would be noticed.
    ball->Picture->Color = GameColor::C4;
    auto* circle = node->AddComponent<platform::physics::CircleCollider2D>();
    // The radius is in the node's own units and grows with its scale: a ball of scale 0.1 reaches
    // 0.05 below its centre.
    circle->SetRadius(0.5f);
    ball->CircleShape = circle;
    return ball;
  }

  /// A play controller whose cannon fires at `fireSpeed`, both kept inactive so that only their fields count.
  void SetFireSpeed(float fireSpeed) {
    Node* play = core::CreateNode("PlayController");
    // Switched off before the components are added, so they never join an active node. The
    // cannon's node is made under this one and is inactive along with it.
    play->SetActive(false);
    auto* controller = play->AddComponent<gameplay::PlayController>();
    Node* canonNode = core::CreateNode("Canon", play);
    auto* canon = canonNode->AddComponent<combat::Canon>();
    canon->FireSpeed = fireSpeed;
    controller->Canon = canon;
    Effects->PlayController = controller;
  }

  EffectController* Effects = nullptr;

 private:
  std::filesystem::path _dir;
  platform::prefs::Prefs _store;
};

// Looks at direct children only and skips inactive ones, which leaves out the patterns that the
// copies were made from.
std::vector<Node*> ActiveChildren(Node* node, std::string_view name) {
  std::vector<Node*> out;
  for (size_t i = 0; i < node->ChildCount(); ++i)
    if (node->Child(i)->Name == name && node->Child(i)->ActiveSelf()) out.push_back(node->Child(i));
  return out;
}

TEST_F(EffectsTest, PaletteHoldsTheTenGameColoursInOrder) {
  const int bytes[10][3] = {{135, 225, 9}, {9, 255, 169},  {9, 254, 255},  {9, 213, 255},  {175, 163, 255},
                            {9, 89, 255},  {223, 63, 255}, {255, 63, 219}, {255, 63, 129}, {255, 67, 63}};
  for (size_t i = 0; i < 10; ++i) {
    const Color c = GameColor::GAME_COLOR[i];
    // A channel is stored as its byte divided by 255, so 255 becomes exactly 1.
    EXPECT_FLOAT_EQ(c.r, (float)bytes[i][0] / 255.f) << "index " << i;
    EXPECT_FLOAT_EQ(c.g, (float)bytes[i][1] / 255.f) << "index " << i;
    EXPECT_FLOAT_EQ(c.b, (float)bytes[i][2] / 255.f) << "index " << i;
    EXPECT_EQ(c.a, 1.f);
  }
  EXPECT_EQ(GameColor::GAME_COLOR[0], GameColor::C1);
  EXPECT_EQ(GameColor::GAME_COLOR[9], GameColor::C10);
}

TEST_F(EffectsTest, BurstShowsRingsSparksAndPuffsInOnePaletteColourAndEndsAfterSixTenths) {
  std::set<int> colours;
  for (int size = 0; size <= 3; ++size) {
    for (int repeat = 0; repeat < 6; ++repeat) {
      // Scales run 0.2, 0.7, 1.2 and 1.7. Times 1.2 that is 0.24, 0.84, 1.44 and 2.04, so only
      // size 0 falls under the floor of 0.4.
      Effects->StartExploEffect(MakeBall(size, 0.2f + 0.5f * (float)size));
      Node* burst = Last();
      auto* e = burst->GetComponent<ExplosiveEffect>();
      // These two stop the test on failure, because the index is used on the palette array just
      // below.
      ASSERT_GE(e->ColorIndex(), 0);
      ASSERT_LT(e->ColorIndex(), 10);
      colours.insert(e->ColorIndex());
      const Color colour = GameColor::GAME_COLOR[(size_t)e->ColorIndex()];
      const int rings = (int)e->Circle1->GetNode()->ActiveSelf() + (int)e->Circle2->GetNode()->ActiveSelf() +
                        (int)e->Circle3->GetNode()->ActiveSelf();
      // The largest size shows one ring fewer than the others.
      EXPECT_EQ(rings, size == 3 ? 2 : 3) << "size " << size;
      EXPECT_EQ(e->Circle1->Color, colour);
      EXPECT_EQ(e->Circle2->Color, colour);
      const auto lines = ActiveChildren(burst, "Line");
      EXPECT_EQ(lines.size(), 10u);
      for (Node* line : lines) EXPECT_EQ(line->GetComponent<SpriteRenderer>()->Color, colour);
      EXPECT_EQ(ActiveChildren(burst, "BallBlur").size(), 5u);
      // A small ball's burst is never scaled below 0.4.
      EXPECT_FLOAT_EQ(burst->LocalScale().x, std::max((0.2f + 0.5f * (float)size) * 1.2f, 0.4f));
    }
  }
  // Only 5 different colours are asked for in 24 bursts, since random draws repeat.
  EXPECT_GE(colours.size(), 5u) << "the colour is drawn from the whole palette";

  // No frame has run yet, so the 24 bursts are equally old and end together. The handle turns
  // false once the node is destroyed, which a raw pointer could not show. 34 frames are 0.567 s
  // and 38 are 0.633 s, either side of the 0.6 s lifetime.
  const core::Handle<Node> burst(Last());
  Frames(34);  // 0.57 s: still fading
  EXPECT_TRUE(burst);
  Frames(4);
  EXPECT_FALSE(burst);
  EXPECT_EQ(Count(), 0u) << "every burst ended itself";
}

TEST_F(EffectsTest, DropsPerHitFallAsTheFireRateRises) {
  const struct {
    // Each bound belongs to the faster side: 50 still gives one drop and 49.9 gives two, 20 gives
    // two and 19.9 three.
    float fireSpeed;
    int drops;
  } cases[] = {{100.f, 1}, {50.f, 1}, {49.9f, 2}, {20.f, 2}, {19.9f, 3}, {10.f, 3}};
  for (const auto& c : cases) EXPECT_EQ(EffectController::DropCount(c.fireSpeed), c.drops) << c.fireSpeed;
  std::set<int> slow;
  // Below 10 the count is random, 4 or 5, so many draws are collected until both values have
  // turned up.
  for (int i = 0; i < 40; ++i) slow.insert(EffectController::DropCount(9.f));
  EXPECT_EQ(slow, (std::set<int>{4, 5}));

  // 49.9 makes exactly two drops. StartBleed is given only the ball, so the right count shows that
  // the rate was read from the cannon.
  SetFireSpeed(49.9f);
  gameplay::Ball* ball = MakeBall(1, 1.f);
  Effects->StartBleed(ball);
  EXPECT_EQ(Count(), 2u) << "through the play controller's cannon";
}

TEST_F(EffectsTest, DropsTakeTheBallsColourFallBelowItAndEnd) {
  // A rate of 5 falls in the random range, which is why at least 4 drops are expected and not an
  // exact number.
  SetFireSpeed(5.f);
  gameplay::Ball* ball = MakeBall(2, 25.f, {1.f, 2.f, 0.f});  // a 1×1 unit picture
  Effects->StartBleed(ball);
  ASSERT_GE(Count(), 4u);
  std::vector<core::Handle<Node>> drops;
  // Using Count() as the index limit works because nothing has ended yet, so each child is still
  // active.
  for (size_t i = 0; i < Count(); ++i) {
    Node* drop = Effects->GetNode()->Child(i);
    drops.emplace_back(drop);
    EXPECT_EQ(drop->GetComponent<SpriteRenderer>()->Color, GameColor::C4);
    // The picture is 1 unit high and centred on y = 2; drops start a quarter of that height below
    // the centre.
    EXPECT_FLOAT_EQ(drop->Position().y, 2.f - 0.25f);
    EXPECT_GE(drop->LocalScale().x, 0.05f);
    EXPECT_LE(drop->LocalScale().x, 0.3f);
  }
  Frames(17);  // 0.283 s: the quickest drops have landed and gone
  for (auto& h : drops) {
    // A drop that has ended may be destroyed or just inactive in its pool. An inactive one still
    // has the position where it landed, so it is checked too.
    if (!h) continue;
    const Vec3 p = h->Position();
    // Half the picture's width on either side of the centre, 1 ± 0.5, with a little room for
    // rounding.
    EXPECT_GE(p.x, 0.5f - 1e-4f);
    EXPECT_LE(p.x, 1.5f + 1e-4f);
    EXPECT_LT(p.y, 2.f - 0.5f);
  }
  // 20 frames in all, 0.333 s, which is past the longest life of 0.3 s.
  Frames(3);
  for (auto& h : drops) EXPECT_TRUE(!h || !h->ActiveSelf()) << "a drop lives at most 0.3 s";
  EXPECT_EQ(Count(), 0u);

  // A boss's drops take its blood colour.
  Node* hitNode = core::CreateNode("BossHit");
  auto* hit = hitNode->AddComponent<combat::BossHit>();
  // Differs from the ball's C4, so a pooled drop that kept the colour of its last use would fail
  // the check.
  hit->BloodColor = GameColor::C7;
  hit->CircleShape = hitNode->AddComponent<platform::physics::CircleCollider2D>();
  Effects->StartBleed(hit);
  ASSERT_GE(Count(), 1u);
  EXPECT_EQ(Last()->GetComponent<SpriteRenderer>()->Color, GameColor::C7);
}

TEST_F(EffectsTest, DustSitsUnderTheBallWithFiveToNinePuffs) {
  std::set<int> counts;
  for (int i = 0; i < 30; ++i) {
    // No frame runs inside the loop, so no dust has ended and gone back to the pool, and Last() is
    // the copy just made.
    Effects->StartDustEffect(MakeBall(0, 0.1f, {0.f, 1.f, 0.f}));
    Node* dust = Last();
    const int puffs = dust->GetComponent<DustEffect>()->PuffCount();
    counts.insert(puffs);
    EXPECT_EQ((int)ActiveChildren(dust, "BallBlur").size(), puffs);
    EXPECT_FLOAT_EQ(dust->LocalScale().x, 0.4f) << "a small ball's dust keeps the floor scale";
    EXPECT_FLOAT_EQ(dust->Position().y, 1.f - 0.05f) << "at the ball's lowest point";
  }
  // A std::set is sorted, so its first element is the fewest puffs seen and its last the most.
  EXPECT_GE(*counts.begin(), 5);
  EXPECT_LE(*counts.rbegin(), 9);
  EXPECT_GT(counts.size(), 1u);
  Frames(37);
  EXPECT_EQ(Count(), 0u);
}

TEST_F(EffectsTest, CoinTextFlashesRedAndWhiteWhileItRisesThenEnds) {
  Node* node = core::Templates::Instantiate("Test/TextCoin");
  auto* coin = node->GetComponent<TextCoin>();
  const core::Handle<Node> h(node);
  // The third argument is the coin size, which sets both the sideways swing (±0.2) and the rise (8
  // × 0.2 = 1.6); the fourth is the text's scale.
  coin->StartEffect(25, {0.f, 1.f, 0.f}, 0.2f, 0.5f);
  EXPECT_EQ(coin->WorldText->Text, "$25");
  EXPECT_FLOAT_EQ(node->Position().x, 0.2f);
  EXPECT_FLOAT_EQ(node->LocalScale().x, 0.5f);
  std::vector<bool> flips;
  bool red = coin->IsRed();
  float topY = 1.f;
  // 130 frames are 2.17 s, just over the 2 s limit, so a text that never ended would still stop
  // the loop and fail below.
  for (int f = 0; f < 130 && h; ++f) {
    Frames(1);
    // The node may be gone after this frame, so it must not be read again; topY keeps the last
    // height seen while it was alive.
    if (!h) break;
    topY = node->Position().y;
    EXPECT_GE(node->Position().x, -0.2f - 1e-4f);
    EXPECT_LE(node->Position().x, 0.2f + 1e-4f);
    if (coin->IsRed() != red) {
      red = coin->IsRed();
      flips.push_back(red);
      EXPECT_EQ(coin->WorldText->Color, red ? Color(1.f, 0.f, 0.f) : Color::White());
    }
  }
  EXPECT_FALSE(h) << "gone within 2 s";
  ASSERT_GE(flips.size(), 2u);
  // The text starts white and each entry records a change, so even positions are changes to red
  // and odd ones back to white.
  for (size_t i = 0; i < flips.size(); ++i) EXPECT_EQ(flips[i], i % 2 == 0) << "red after the first sweep";
  // From y = 1 it climbs 1.6 to 2.6. The last reading comes before the end of the move, hence the
  // 0.1 of slack.
  EXPECT_GT(topY, 1.f + 8.f * 0.2f - 0.1f) << "it rises by eight times the coin size";
}

TEST_F(EffectsTest, APooledCoinTextStartsAfreshEachTime) {
  // A copy handed out again starts from the template's scale and white, not from where its last use ended.
  const core::Template tmpl("Test/TextCoin");
  Node* node = VemoPool::Spawn(tmpl, nullptr);
  ASSERT_NE(node, nullptr);
  auto* coin = node->GetComponent<TextCoin>();
  coin->StartEffect(25, {0.f, 1.f, 0.f}, 0.2f, 0.5f);
  Frames(130);
  // Unlike the copy made with Instantiate, a pooled one is only switched off, so the pointer can
  // still be used here and compared below.
  EXPECT_FALSE(node->ActiveSelf()) << "back in its pool within 2 s";
  ASSERT_EQ(VemoPool::Spawn(tmpl, nullptr), node) << "the pool hands the same copy out again";
  // Painted red by hand, so that white afterwards must come from StartEffect.
  coin->WorldText->Color = Color(1.f, 0.f, 0.f);
  coin->StartEffect(7, {0.f, 1.f, 0.f}, 0.2f, 0.5f);
  EXPECT_EQ(coin->WorldText->Text, "$7");
  // A scale applied on top of the last use would give 0.5 × 0.5 = 0.25.
  EXPECT_FLOAT_EQ(node->LocalScale().x, 0.5f);
  EXPECT_FALSE(coin->IsRed());
  EXPECT_EQ(coin->WorldText->Color, Color::White());
}

TEST_F(EffectsTest, BossNumberRisesOverItsHitZoneAndEnds) {
  Node* bossNode = core::CreateNode("Boss");
  bossNode->SetActive(false);  // only its fields are read
  bossNode->SetLocalScale({0.8f, 0.8f, 1.f});
  auto* boss = bossNode->AddComponent<combat::Boss>();
  Node* hitNode = core::CreateNode("BossHit");
  // The number must appear here, within 0.2 sideways, and not at the boss's own node, which is
  // left where it was created. Only the scale of 0.8 comes from the boss.
  hitNode->SetPosition({1.f, 2.f, 0.f});
  boss->BossHit = hitNode->AddComponent<combat::BossHit>();

  Effects->StartTextBlood(137, boss);
  Node* text = Last();
  const core::Handle<Node> h(text);
  EXPECT_EQ(text->GetComponent<render::WorldText>()->Text, "137");
  EXPECT_NEAR(text->Position().x, 1.f, 0.2f + 1e-5f);
  EXPECT_FLOAT_EQ(text->LocalScale().x, 0.8f);
  // 23 frames are 0.383 s, just short of the shortest life of 0.4 s; the 14 after that make 0.617
  // s, just past the longest of 0.6 s.
  Frames(23);
  ASSERT_TRUE(h) << "lives at least 0.4 s";
  EXPECT_GT(text->Position().y, 3.f);
  Frames(14);
  EXPECT_FALSE(h) << "and at most 0.6 s";
}

TEST_F(EffectsTest, PowerUpFlashGlowsAtHalfThenFadesAndEnds) {
  Effects->StartPowerUpEff({0.f, -3.f, 0.f});
  Node* flash = Last();
  const core::Handle<Node> h(flash);
  auto* picture = flash->GetComponent<SpriteRenderer>();
  // The flash is placed half a unit above the point given: -3 + 0.5.
  EXPECT_FLOAT_EQ(flash->Position().y, -2.5f);
  Frames(12);  // 0.2 s: in the hold
  EXPECT_FLOAT_EQ(picture->Color.a, 0.5f);
  // 31 frames in all, about 0.517 s, by which time the node must be destroyed.
  Frames(19);
  EXPECT_FALSE(h);
}

TEST_F(EffectsTest, RocketBlastPlaysItsSoundAtARandomScale) {
  // A short clip built in memory, so the sound can be found by its path without a file on disk.
  platform::audio::AudioClips::Register("Audios/Effect/rocket", [] {
    platform::audio::Pcm pcm;
    pcm.Samples.assign(441, 0.2f);
    return pcm;
  });
  auto* audio = core::CreateNode("AudioController")->AddComponent<AudioController>();
  // The effect finds the audio controller through this shared handle, which TearDown clears so
  // that it does not carry over to the next test.
  app::GameController::AudioController = audio;
  for (int i = 0; i < 5; ++i) {
    Effects->StartRocketEff({0.f, 2.f, 0.f});
    Node* blast = Last();
    EXPECT_FLOAT_EQ(blast->Position().y, 2.f);
    EXPECT_GE(blast->LocalScale().x, 0.5f);
    EXPECT_LE(blast->LocalScale().x, 1.f);
  }
  EXPECT_EQ(audio->LastPlayed(), "Audios/Effect/rocket");

  // A bomb's blast is a copy of its own template, where the bomb hit.
  Effects->StartBombEff({-1.f, 0.f, 0.f}, core::Template("Test/Rocket"));
  EXPECT_FLOAT_EQ(Last()->Position().x, -1.f);
  const size_t before = Count();
  // An empty template must be ignored: no copy is made, so the count stays the same.
  Effects->StartBombEff({0.f, 0.f, 0.f}, core::Template());
  EXPECT_EQ(Count(), before) << "a bomb without a blast template shows nothing";
}

TEST_F(EffectsTest, ATemplateWithoutItsEffectLeavesNothingBehind) {
  // Two different failures: this template exists but lacks the component, while "Test/Missing" was
  // never registered.
  Effects->PowerUp = "Test/Rocket";  // no PowerUpEffect on it
  Effects->PrefabExplo = "Test/Missing";
  Effects->StartPowerUpEff({0.f, 0.f, 0.f});
  Effects->StartExploEffect(MakeBall(1, 1.f));
  Frames(1);
  EXPECT_EQ(Count(), 0u);
}

TEST_F(EffectsTest, SpriteSheetShowsEachFrameForAFrameTimeThenEnds) {
  const render::Sprite* a = render::Sprites::White();
  for (size_t frames : {1u, 3u}) {
    Node* node = core::CreateNode("Sheet");
    const core::Handle<Node> h(node);
    auto* sheet = node->AddComponent<SpriteSheetEff>();
    sheet->Picture = node->AddComponent<SpriteRenderer>(a);
    sheet->Sprites.assign(frames, a);
    std::vector<int> shown;
    // The limit of 40 lies well above the 9 steps that three sprites need, so a sheet that never
    // ends fails the handle check instead of looping on.
    for (int f = 0; f < 40 && h; ++f) {
      Frames(1);
      // Recorded only while the node still exists. The step that ends the sheet adds nothing,
      // which is why 1 sprite gives 3 × 1 - 1 = 2 entries and 3 sprites give 8.
      if (h) shown.push_back(sheet->CurrentSprite());
    }
    EXPECT_FALSE(h);
    // One frame change every 3 frames at 60 per second (0.05 s, remainder dropped), so n frames last
    // about 0.05 × n s.
    EXPECT_EQ(shown.size(), 3u * frames - 1u) << frames << " frames";
  }
}

}  // namespace
}  // namespace kelvorin::presentation
