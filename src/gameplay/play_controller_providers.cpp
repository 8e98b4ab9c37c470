/*
 * Exposes the live state of the play stage as JSON under names that start with "play.". Creating
 * the controller registers a getter for each name, and destroying it removes them all. A getter
 * builds its answer at the moment it is called, going through a handle to the controller and from
 * there to its frame, boss or ball manager. CurrentCoin and SurvivalMode also take a setter, which
 * checks the JSON type and returns an error text, or an empty string once the value is stored.
 */
#include <algorithm>
#include <cstdint>
#include <string>

#include "combat/bomb_boss.hpp"
#include "combat/boss.hpp"
#include "combat/laze_line.hpp"
#include "combat/rocket_bullet.hpp"
#include "gameplay/ball.hpp"
#include "gameplay/balls_manager.hpp"
#include "gameplay/coin.hpp"
#include "gameplay/frame_game.hpp"
#include "gameplay/play_controller.hpp"
#include "platform/app/json.hpp"
#include "platform/app/state_providers.hpp"

// The play stage's state as the scenario runner and tools read it ("play.status", "play.balls" ...).
namespace kelvorin::gameplay {

namespace core = platform::core;
using platform::app::Json;
using platform::app::StateProviders;

namespace {

// UnregisterProviders walks this list, so it has to match the Register calls below by hand: a name
// registered there but absent here would stay registered after OnDestroy.
constexpr const char* kNames[] = {"play.status", "play.CurrentCoin", "play.SurvivalMode", "play.BossFighting",
                                  "play.balls",  "play.coins",       "play.bombs",        "play.boss",
                                  "play.wave",   "play.rockets",     "play.beams"};

// Keeps x and y and drops z. The node must not be null; callers pass the node of an object whose
// handle they have just resolved.
Json Position(const core::Node* node) {
  Json p = Json::MakeObject();
  const core::Vec3 v = node->Position();
  p.Set("x", Json(v.x));
  p.Set("y", Json(v.y));
  return p;
}

}  // namespace

void PlayController::OnCreate() {
  RegisterProviders();
}

void PlayController::OnDestroy() {
  UnregisterProviders();
}

void PlayController::RegisterProviders() {
  // The lambdas copy this handle instead of capturing the bare this pointer, and test it on each
  // call before they read a member.
  core::Handle<PlayController> self = this;
  StateProviders::Register("play.status",
                           [self] { return self ? Json(Game_StatusName(self->GameStatus)) : Json(); });
  StateProviders::Register(
      "play.CurrentCoin", [self] { return self ? Json(self->CurrentCoin) : Json(); },
      [self](const Json& v) -> std::string {
        if (!self) return "the play stage is not loaded";
        if (!v.IsInt()) return "must be an integer";
        // Narrowing a 64-bit value directly could wrap it, so it is clamped first: 3000000000 is
        // stored as 2147483647, not as a negative number.
        self->CurrentCoin = (int32_t)std::clamp<int64_t>(v.AsInt(), INT32_MIN, INT32_MAX);
        return "";
      });
  StateProviders::Register(
      "play.SurvivalMode", [self] { return self ? Json(self->SurvivalMode) : Json(); },
      [self](const Json& v) -> std::string {
        if (!self) return "the play stage is not loaded";
        if (!v.IsBool()) return "must be true or false";
        self->SurvivalMode = v.AsBool();
        return "";
      });
  StateProviders::Register("play.BossFighting", [self] { return self ? Json(self->BossFighting) : Json(); });
  StateProviders::Register("play.balls", [self] {
    Json out = Json::MakeObject();
    Json list = Json::MakeArray();
    // Null both when the controller is gone and when it has no frame. Either way the answer is a
    // count of 0 with an empty list.
    const gameplay::FrameGame* frame = self ? self->FrameGame.Get() : nullptr;
    if (frame)
      for (const auto& handle : frame->Balls) {
        const Ball* ball = handle.Get();
        // Handles that no longer resolve are left out, so the count can be smaller than the number
        // of entries in frame->Balls.
        if (!ball) continue;
        Json b = Position(ball->GetNode());
        b.Set("size", Json(ball->Size));
        b.Set("Hearth", Json(ball->Hearth));
        b.Set("OrigilHearth", Json(ball->OrigilHearth));
        list.Push(std::move(b));
      }
    // The size is read before the next line moves the list away; in the other order the count
    // would come from a moved-from value.
    out.Set("count", Json((int64_t)list.Size()));
    out.Set("balls", std::move(list));
    return out;
  });
  StateProviders::Register("play.coins", [self] {
    Json out = Json::MakeObject();
    Json list = Json::MakeArray();
    if (const gameplay::FrameGame* frame = self ? self->FrameGame.Get() : nullptr)
      for (const auto& handle : frame->Coins)
        if (const Coin* coin = handle.Get()) {
          Json c = Position(coin->GetNode());
          c.Set("value", Json(coin->CoinValue()));
          list.Push(std::move(c));
        }
    out.Set("count", Json((int64_t)list.Size()));
    out.Set("coins", std::move(list));
    return out;
  });
  StateProviders::Register("play.bombs", [self] {
    Json out = Json::MakeObject();
    Json list = Json::MakeArray();
    if (const gameplay::FrameGame* frame = self ? self->FrameGame.Get() : nullptr)
      for (const auto& handle : frame->BombBosss)
        if (const combat::BombBoss* bomb = handle.Get()) list.Push(Position(bomb->GetNode()));
    out.Set("count", Json((int64_t)list.Size()));
    out.Set("bombs", std::move(list));
    return out;
  });
  StateProviders::Register("play.boss", [self] {
    const gameplay::FrameGame* frame = self ? self->FrameGame.Get() : nullptr;
    const combat::Boss* boss = frame ? frame->Boss.Get() : nullptr;
    // Unlike the list getters, this one answers with an empty Json, which lets a reader tell "no
    // boss" from a boss whose Hearth is 0.
    if (!boss) return Json();
    Json b = Position(boss->GetNode());
    b.Set("Hearth", Json(boss->Hearth));
    b.Set("OrigilHearth", Json(boss->OrigilHearth));
    return b;
  });
  StateProviders::Register("play.wave", [self] {
    Json w = Json::MakeObject();
    // Static members, so these two are reported even when there is no controller or ball manager.
    w.Set("TotalBallInLevel", Json(BallsManager::TotalBallInLevel));
    w.Set("CurrentBall", Json(BallsManager::CurrentBall));
    const gameplay::BallsManager* wave = self ? self->BallsManager.Get() : nullptr;
    // Per-manager values: without a manager the keys are still present, holding an empty Json.
    w.Set("NumberOfBallToSpawn", wave ? Json(wave->NumberOfBallToSpawn) : Json());
    w.Set("CurrentBallIndex", wave ? Json(wave->CurrentBallIndex) : Json());
    Json entries = Json::MakeArray();
    if (wave)
      for (int32_t e : wave->Wave()) entries.Push(Json(e));
    w.Set("entries", std::move(entries));
    return w;
  });
  // The cannon's add-on: rockets in flight and laser beams shown.
  StateProviders::Register("play.rockets", [] { return Json(combat::RocketBullet::LiveCount()); });
  // Like the rocket count, this comes from a static function, so the getter needs no controller
  // handle.
  StateProviders::Register("play.beams", [] { return Json(combat::LazeLine::LiveCount()); });
}

void PlayController::UnregisterProviders() {
  for (const char* name : kNames) StateProviders::Unregister(name);
}

}  // namespace kelvorin::gameplay
