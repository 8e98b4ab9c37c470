/*
 * Fits the field to the camera and creates, splits and clears the balls, coins and boss on it.
 * InitFrame has to run first, since spawn positions, wall limits and coin size come from the
 * extents it sets. New balls enter the Balls list and raise BallsManager::CurrentBall, which
 * drives the progress display. A level is won by one of two paths: SplitBall finds the wave used
 * up and the list empty, or EndBoss runs.
 */
#include "gameplay/frame_game.hpp"

#include <algorithm>
#include <string>

#include "base/data_resources.hpp"
#include "base/shared_controllers.hpp"
#include "combat/bomb_boss.hpp"
#include "combat/boss.hpp"
#include "combat/boss_hit.hpp"
#include "combat/canon.hpp"
#include "gameplay/ball.hpp"
#include "gameplay/balls_manager.hpp"
#include "gameplay/coin.hpp"
#include "gameplay/play_controller.hpp"
#include "gameplay/play_ui.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/templates.hpp"
#include "platform/log/log.hpp"
#include "platform/math/mathf.hpp"
#include "platform/random/random.hpp"
#include "platform/render/camera.hpp"
#include "platform/tween/shortcuts.hpp"
#include "platform/ui/screen.hpp"
#include "presentation/audio_controller.hpp"
#include "presentation/effect_controller.hpp"
#include "record/preference.hpp"

namespace kelvorin::gameplay {

namespace core = platform::core;
namespace tween = platform::tween;
namespace Mathf = platform::core::Mathf;
using platform::random::Random;
using Game_Status = PlayController::Game_Status;
using base::DATA_RESOURCES;

namespace {

record::DataGame& Data() {
  return record::Preference::Instance().DataGame;
}

void PlayOneShot(const char* path) {
  if (presentation::AudioController* audio = base::SharedControllers::AudioController.Get())
    audio->PlayOneShot(path);
}

// Drops the given item and, in the same pass, handles whose object is already gone.
template <class T>
void RemoveHandle(std::vector<core::Handle<T>>& list, const T* item) {
  list.erase(std::remove_if(list.begin(), list.end(),
                            [item](const core::Handle<T>& h) { return h.Get() == item || !h; }),
             list.end());
}

/// The level number the record's index stands for, kept where the formulas stay finite.
int32_t LevelNumber() {
  // Gives 1 to 99999, so L * L in CreateBoss stays near 10^10 at most and fits the 64-bit product.
  return Mathf::Clamp(Data().CurrentLevel, 0, 99998) + 1;
}

}  // namespace

void FrameGame::OnCreate() {
  InitFrame();
}

void FrameGame::InitFrame() {
  platform::render::Camera* camera = platform::render::Camera::Main();
  if (!camera)
    platform::log::Once(platform::log::Level::Error, "FrameGame.InitFrame.camera",
                        "FrameGame.InitFrame: no main camera, the field takes a half-height of 5");
  VertExtent = camera ? camera->OrthographicSize : 5.f;
  // The half-width follows the screen's shape: a half-height of 5 on a 1080 by 1920 screen gives
  // 2.8125.
  HorzExtent = VertExtent * (float)platform::ui::Screen::Width() / (float)platform::ui::Screen::Height();

  if (platform::physics::BoxCollider2D* ground = Ground.Get())
    ground->SetSize({2.f * HorzExtent, ground->Size().y});
  platform::physics::BoxCollider2D* left = LeftFrame.Get();
  platform::physics::BoxCollider2D* right = RightFrame.Get();
  if (left) {
    left->SetSize({left->Size().x, 2.f * VertExtent});
    core::Node* n = left->GetNode();
    // The wall is moved out by half its thickness, so its inner face meets the field's edge:
    // half-width 3 and thickness 1 put the centre at -3.5.
    n->SetPosition({-HorzExtent - left->Size().x / 2.f, n->Position().y, n->Position().z});
  }
  if (right) {
    right->SetSize({right->Size().x, 2.f * VertExtent});
    core::Node* n = right->GetNode();
    n->SetPosition({HorzExtent + right->Size().x / 2.f, n->Position().y, n->Position().z});
  }
}

int32_t FrameGame::BallCount() const {
  int32_t n = 0;
  for (const auto& b : Balls)
    if (b) ++n;
  return n;
}

Ball* FrameGame::SpawnBall(int32_t minHP, int32_t maxHP, int32_t level) {
  core::Node* node = core::Templates::Instantiate(DATA_RESOURCES::PREFAB::BALL, GetNode());
  Ball* ball = node ? node->GetComponent<Ball>() : nullptr;
  if (!ball) {
    if (node) core::Destroy(node);
    return nullptr;
  }
  const int side = Random::Range(0, 2);
  const float x = side == 0 ? -HorzExtent : HorzExtent;
  // The entry height lies between 50% and 80% of the half-height above the centre, 2.5 to 4 for a
  // half-height of 5.
  const float y = Random::Range(VertExtent * 0.5f, VertExtent * 4.f / 5.f);

  gameplay::PlayController* play = PlayController.Get();
  // Without a play controller the run counts as a level run, so the relief applies. It lowers only
  // the upper bound: after 20 losses a maximum of 100 becomes 70.
  if (!(play && play->SurvivalMode)) {
    const int32_t n = Data().NumLose;
    float f = 1.f;
    if (n >= 25)
      f = 0.5f;
    else if (n >= 20)
      f = 0.7f;
    else if (n >= 15)
      f = 0.8f;
    else if (n >= 10)
      f = 0.9f;
    if (f != 1.f) maxHP = Mathf::SaturateToInt((float)maxHP * f);
  }
  const int32_t hearth = Random::Range(minHP, maxHP);
  // The ball stops on the side it came from, two thirds of the way from the centre to the wall.
  const float targetX = side == 0 ? -2.f * HorzExtent / 3.f : 2.f * HorzExtent / 3.f;
  ball->InitBall(this, {x, y}, side == 0, targetX, level, hearth);

  Balls.emplace_back(ball);
  ++BallsManager::CurrentBall;
  // A ball created while play is not running starts frozen, like the balls already on the field.
  if (!play || play->GameStatus != Game_Status::PLAYING) ball->Pause();
  return ball;
}

// Takes a destroyed ball apart in a fixed order: children or coin first, then score or progress,
// the effect, removal, and last the level-clear test. The enabled collider serves as the sign that
// the ball has not been handled yet. The ball must still be intact when the effect starts, and it
// must be off the list before the balls are counted.
void FrameGame::SplitBall(Ball* ball, core::Vec3 position) {
  // A ball already taken apart this frame (a second killing hit, or an escape after a hit) is left alone:
  // its children, coin, score and the level-clear test happen once.
  if (!ball || !ball->CircleShape || !ball->CircleShape->Enabled()) return;
  gameplay::PlayController* play = PlayController.Get();
  const bool playing = play && play->GameStatus == Game_Status::PLAYING;

  if (ball->Size >= 1) {
    // Children get half of the hit points the ball started with, not of what is left, which is
    // about 0 by now: 40 gives 20 each. InitBall raises a result of 0 to 1.
    const int32_t h = Mathf::RoundToInt((float)ball->OrigilHearth * 0.5f);
    for (int i = 0; i < 2; ++i) {
      core::Node* node = core::Templates::Instantiate(DATA_RESOURCES::PREFAB::BALL, GetNode());
      Ball* child = node ? node->GetComponent<Ball>() : nullptr;
      if (!child) {
        if (node) core::Destroy(node);
        continue;
      }
      child->InitBall(this, ball->Size - 1, h);
      child->StartRig();
      core::Vec3 p = position;
      // The radius is known only after InitBall has set the size scale. It keeps the child clear
      // of the walls: half-width 3 and radius 0.5 limit x to -2.5 to 2.5.
      const float r = child->WorldRadius();
      if (p.x < -HorzExtent + r) p.x = -HorzExtent + r;
      if (p.x > HorzExtent - r) p.x = HorzExtent - r;
      node->SetPosition(p);
      // The first child is pushed left and the second right, both upwards, so the pair separates.
      const float fx = (float)(i == 0 ? Random::Range(-120, -70) : Random::Range(70, 120));
      const float fy = (float)Random::Range(150, 200);
      if (child->Body) child->Body->AddForce({fx, fy});
      Balls.emplace_back(child);
      if (!playing) child->Pause();
    }
    // With this, a size-2 release adds 1 + 2 + 4 = 7 in all, the same as its wave entry adds to
    // TotalBallInLevel.
    BallsManager::CurrentBall += 2;
  } else {
    SpawnCoin(ball->GetNode()->Position());
  }

  // Survival play scores points and a normal level moves its progress bar; a boss fight does
  // neither.
  if (play && play->SurvivalMode) {
    if (PlayUI* hud = play->PlayUI.Get()) hud->AddScore(2);
  } else if (!(play && play->BossFighting)) {
    if (PlayUI* hud = play ? play->PlayUI.Get() : nullptr) hud->UpdateProgress(BallsManager::CurrentBall);
  }

  if (presentation::EffectController* effects = play ? play->EffectController.Get() : nullptr)
    effects->StartExploEffect(ball);
  // Turning the collider off is what makes a second call for this ball return at the top.
  ball->CircleShape->SetEnabled(false);
  core::Destroy(ball->GetNode());
  RemoveHandle(Balls, ball);

  Data().NumBallShoot = Mathf::AddSaturated(Data().NumBallShoot, 1);
  if (presentation::AudioController* audio = base::SharedControllers::AudioController.Get()) {
    audio->PlayVibrate();
    audio->PlayOneShot(DATA_RESOURCES::AUDIO::BALL_BREAK1);
  }

  if (play && !play->SurvivalMode && !play->BossFighting) {
    const gameplay::BallsManager* wave = play->BallsManager.Get();
    // Children were listed above, so splitting the last large ball does not clear the level; the
    // count reaches 0 only when no pieces remain.
    if (wave && wave->CurrentBallIndex >= wave->NumberOfBallToSpawn && BallCount() == 0) play->NextLevel();
  }
}

Coin* FrameGame::SpawnCoin(core::Vec3 position) {
  core::Node* node = core::Templates::Instantiate(DATA_RESOURCES::PREFAB::COIN, GetNode());
  Coin* coin = node ? node->GetComponent<Coin>() : nullptr;
  if (!coin) {
    if (node) core::Destroy(node);
    return nullptr;
  }
  Coins.emplace_back(coin);
  // The coin's world radius follows the field: a half-width of 2.7 gives 0.15.
  coin->InitCoin(Data().CoinDrop(), position, HorzExtent / 18.f, this);
  return coin;
}

// Uses HP as passed, without the random draw and losing-streak relief of SpawnBall. The ball goes
// live at once instead of sliding in from a wall.
Ball* FrameGame::SpawnBallBoss(int32_t HP, int32_t level, core::Vec3 position) {
  core::Node* node = core::Templates::Instantiate(DATA_RESOURCES::PREFAB::BALL, GetNode());
  Ball* ball = node ? node->GetComponent<Ball>() : nullptr;
  if (!ball) {
    if (node) core::Destroy(node);
    return nullptr;
  }
  Balls.emplace_back(ball);
  ball->InitBall(this, level, HP);
  ball->StartRig();
  node->SetPosition(position);
  const float fx = (float)Random::Range(-120, -70);
  const float fy = (float)Random::Range(150, 200);
  if (ball->Body) ball->Body->AddForce({fx, fy});

  // The final scale is taken from InitBall's result before the node is shrunk to zero, and the
  // tween grows the ball back to it.
  const core::Vec2 size = ball->SizeScale();
  node->SetLocalScale({0.f, 0.f, 1.f});
  tween::Scale(node, core::Vec3(size.x, size.y, 1.f), 0.3f);
  const combat::Boss* boss = Boss.Get();
  const combat::BossHit* hit = boss ? boss->BossHit.Get() : nullptr;
  if (platform::render::SpriteRenderer* picture = ball->Picture.Get(); picture && hit) {
    // The ball's own colour is saved first, because the next line overwrites it with the boss's
    // blood colour and the tween needs it as the end value.
    const core::Color own = picture->Color;
    picture->Color = hit->BloodColor;
    tween::To([picture] { return picture->Color; }, [picture](core::Color c) { picture->Color = c; }, own,
              0.5f)
        .SetTarget(*picture);
  }

  ++BallsManager::CurrentBall;
  gameplay::PlayController* play = PlayController.Get();
  if (!play || play->GameStatus != Game_Status::PLAYING) ball->Pause();
  return ball;
}

void FrameGame::CreateBoss() {
  gameplay::PlayController* play = PlayController.Get();
  if (!play) return;
  const int32_t L = LevelNumber();
  // The two templates alternate every five levels: level 5 gives 5 / 5 = 1, odd, so template 0;
  // level 10 gives 2, so template 1; level 15 is back to 0.
  const size_t k = (L / 5) % 2 == 1 ? 0 : 1;
  if (k >= play->BossPrefabs.size()) {
    platform::log::Once(platform::log::Level::Error, "FrameGame.CreateBoss.template",
                        "FrameGame.CreateBoss: no boss template " + std::to_string(k));
    return;
  }
  core::Node* node = play->BossPrefabs[k].Instantiate();
  combat::Boss* boss = node ? node->GetComponent<combat::Boss>() : nullptr;
  if (!boss) {
    if (node) core::Destroy(node);
    return;
  }
  Boss = boss;

  const record::DataGame& data = Data();
  const float speedTerm = Mathf::Sqrt((float)((int64_t)L * data.FireSpeed));
  const float levelTerm = (float)((int64_t)L * L);
  // Level 5 ignores fire power: with fire speed 5 it is (5 + 25) * 8 = 240. Level 10 with speed 10
  // and power 4 gives (10 * 2 + 100) * 14 = 1680.
  const float H =
      L == 5 ? (speedTerm + levelTerm) * 8.f : (speedTerm * Mathf::Sqrt(data.FirePower) + levelTerm) * 14.f;

  // The resting height is read before the boss is lifted by 3, so the drop below can end there.
  const core::Vec3 p = node->Position();
  node->SetPosition({p.x, p.y + 3.f, 0.f});
  const combat::Canon* canon = play->Canon.Get();
  const float scale = canon ? canon->CanonScale() : 1.f;
  node->SetLocalScale({scale, scale, scale});
  boss->SetOrigilHearth(H);
  node->SetParent(GetNode(), false);
  PlayOneShot(DATA_RESOURCES::AUDIO::BOSS);

  // The drop lasts a second and ReSet may remove the boss meanwhile. The callback therefore holds
  // a handle and checks it, and StartMove runs only on a boss that still exists.
  core::Handle<combat::Boss> handle = boss;
  tween::MoveY(node, p.y, 1.f).SetEase(tween::Ease::OutBounce).OnComplete([handle] {
    if (combat::Boss* b = handle.Get()) b->StartMove();
  });

  if (L == 5) {
    boss->TimeFire = 2.f;
    boss->TimeSpawnBall = 5.f;
  } else if (L == 10) {
    boss->TimeFire = 1.5f;
    boss->TimeSpawnBall = 4.f;
  } else {
    boss->TimeFire = 1.5f;
    boss->TimeSpawnBall = 3.5f;
  }
}

// Clears balls directly rather than through SplitBall, so they leave no children, coins or score.
// Both lists are emptied and the kill is recorded before NextLevel takes over. The Boss handle is
// not touched here; ReSet destroys the boss and resets it.
void FrameGame::EndBoss() {
  gameplay::PlayController* play = PlayController.Get();
  presentation::EffectController* effects = play ? play->EffectController.Get() : nullptr;
  for (const auto& handle : Balls) {
    Ball* ball = handle.Get();
    if (!ball) continue;
    if (effects) effects->StartExploEffect(ball);
    core::Destroy(ball->GetNode());
  }
  Balls.clear();
  for (const auto& bomb : BombBosss)
    if (bomb) core::Destroy(bomb->GetNode());
  BombBosss.clear();
  Data().NumBossKill = Mathf::AddSaturated(Data().NumBossKill, 1);
  if (play) play->NextLevel();
}

// Destroys the nodes before emptying the lists, since the handles are what leads to them. Handles
// that are already empty, such as those of bombs that are gone, are skipped.
void FrameGame::ReSet() {
  for (const auto& coin : Coins)
    if (coin) core::Destroy(coin->GetNode());
  Coins.clear();
  for (const auto& bomb : BombBosss)
    if (bomb) core::Destroy(bomb->GetNode());
  BombBosss.clear();
  if (Boss) core::Destroy(Boss->GetNode());
  Boss.Reset();
}

}  // namespace kelvorin::gameplay
