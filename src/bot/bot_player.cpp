#include "bot/bot_player.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <ostream>

#include "app/game_controller.hpp"
#include "base/game_state.hpp"
#include "combat/bomb_boss.hpp"
#include "combat/boss.hpp"
#include "combat/canon.hpp"
#include "gameplay/ball.hpp"
#include "gameplay/coin.hpp"
#include "gameplay/frame_game.hpp"
#include "gameplay/play_controller.hpp"
#include "gameplay/play_ui.hpp"
#include "platform/app/application.hpp"
#include "platform/app/json.hpp"
#include "platform/app/node_query.hpp"
#include "platform/app/replay_recorder.hpp"
#include "platform/core/scene.hpp"
#include "platform/input/input.hpp"
#include "platform/log/log.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/renderer.hpp"
#include "platform/time/game_time.hpp"
#include "platform/ui/rect_transform.hpp"
#include "record/preference.hpp"
#include "ui/dialog_manager.hpp"
#include "ui/menu_ui.hpp"
#include "ui/popup.hpp"

namespace kelvorin::bot {

namespace core = platform::core;
namespace physics = platform::physics;
using platform::app::Json;
using platform::core::Vec2;
using platform::input::Input;
using Status = gameplay::PlayController::Game_Status;

namespace {

constexpr float kGravity = 9.81f;

/// The button a careful player presses in each dialog: the plain reward, or the video when allowed. A
/// dialog without a plain button (the revival offer) is left to run out.
struct DialogAnswer {
  const char* Dialog;
  const char* Plain;
  const char* Video;
};
constexpr DialogAnswer kAnswers[] = {
    {"DialogGameOver", "ButtonContinue", "ButtonX2Coin"},
    {"DialogLevelClear", "ButtonContinue", nullptr},
    {"DialogSecondChance", nullptr, "ButtonSecondChance"},
    {"DialogIdleEarn", "ButtonCollect", "ButtonX3"},
    {"DialogDailyReward", "ButtonCollect", nullptr},
    {"FeatureNotOpen", "ButtonDone", nullptr},
    // The shop can open by itself (the daily reward shows the cannon it lends); the player keeps theirs.
    {"DialogShopCanon", "ButtonBack", nullptr},
};
/// Any other dialog is closed.
constexpr const char* kClose = "ButtonClose";
/// A video that has not closed its dialog after this long (no video to be had) gives way to the plain button.
constexpr double kVideoPatience = 8.0;
/// A press that has not closed its dialog by then is made again.
constexpr double kRetrySeconds = 3.0;

/// The services' screens over the game: the video is watched to its end, the others are closed.
constexpr const char* kVideoScreen = "RewardedVideoAd";
constexpr const char* kClosableScreens[] = {"InterstitialAd", "Leaderboards", "Achievements"};

const DialogAnswer* AnswerFor(const std::string& name) {
  for (const DialogAnswer& a : kAnswers)
    if (name == a.Dialog) return &a;
  return nullptr;
}

record::DataGame& Data() {
  return record::Preference::Instance().DataGame;
}

/// Whether the dialog of that class is on screen. Only dialogs already made are looked at (asking the
/// dialog manager for one would make it).
bool DialogShowing(std::string_view name) {
  const ui::DialogManager* dialogs = app::GameController::DialogManager.Get();
  if (!dialogs) return false;
  for (const auto& handle : dialogs->ListDialogs)
    if (const ui::Popup* popup = handle.Get())
      if (popup->GetNode()->Name == name && popup->GetNode()->ActiveInHierarchy()) return true;
  return false;
}

}  // namespace

std::string BotRunReport::ToJson() const {
  Json j = Json::MakeObject();
  j.Set("run", Run);
  j.Set("mode", Mode);
  j.Set("level", Level);
  j.Set("result", Result);
  if (Mode == "survival")
    j.Set("score", Score);
  else
    j.Set("percent", Percent);
  j.Set("coins", CoinsPaid);
  j.Set("seconds", Json((double)std::round((double)PlaySeconds * 100.0) / 100.0));
  j.Set("frames", Frames);
  j.Set("fireSpeed", FireSpeed);
  // Tenths added up in float drift (2.3999999): shown to the thousandth.
  j.Set("firePower", Json(std::round((double)FirePower * 1000.0) / 1000.0));
  j.Set("speedPrice", SpeedPrice);
  j.Set("powerPrice", PowerPrice);
  j.Set("boss", Boss);
  j.Set("hitPoints", HitPoints);
  return j.Dump();
}

BotPlayer::BotPlayer(const BotOptions& options, std::ostream& out, std::function<void(int exitCode)> quit)
    : _options(options), _out(out), _quit(std::move(quit)) {
  _seen.reserve(16);
  _scratch.reserve(8);
  _counted.reserve(1024);
  _field.Balls.reserve(64);
  _field.Bombs.reserve(16);
  _field.Coins.reserve(64);
}

// ---- the pointer ----

void BotPlayer::Press(Vec2 design) {
  Input::InjectPress(design);
  _pointer = design;
  _pointerDown = true;
}

void BotPlayer::MoveTo(Vec2 design) {
  if (design == _pointer) return;
  Input::InjectMove(design);
  _pointer = design;
}

void BotPlayer::Release() {
  if (!_pointerDown) return;
  Input::InjectRelease();
  _pointerDown = false;
}

bool BotPlayer::Tap(const core::Node& node) {
  std::optional<Vec2> centre = platform::ui::ScreenCenter(node);
  if (!centre) return false;
  Release();
  Press(*centre);
  _releaseNext = true;
  return true;
}

bool BotPlayer::TapNamed(const std::string& path) {
  _scratch.clear();
  platform::app::FindNodes(path, platform::app::NodeScope::ActiveInterface, _scratch);
  return !_scratch.empty() && Tap(*_scratch.back());
}

float BotPlayer::ScreenX(float worldX) {
  const platform::render::Camera* camera = platform::render::Camera::Main();
  return camera ? camera->WorldToScreenPoint({worldX, 0.f, 0.f}).x : 360.f + worldX * 128.f;
}

void BotPlayer::Shot(const std::string& name) {
  if (_options.ShotsDir.empty() ||
      std::find(_shotsTaken.begin(), _shotsTaken.end(), name) != _shotsTaken.end())
    return;
  _shotsTaken.push_back(name);
  const std::string file = _options.ShotsDir + "/" + name + ".png";
  std::string error;
  if (platform::render::Renderer::Instance().SaveScreenshot(file, error)) return;
  // The pictures were asked for: a run that cannot write them has failed.
  platform::log::Alert("the picture " + file + " could not be written (" + error + ")");
  if (_quit && !_quitSent) {
    _quitSent = true;
    _quit(1);
  }
}

// ---- overlays and dialogs ----

BotPlayer::Seen* BotPlayer::Track(core::Node* node, double now) {
  for (Seen& s : _seen)
    if (s.Node.Get() == node) return &s;
  _seen.push_back({node, now});
  return &_seen.back();
}

bool BotPlayer::HandleOverlays(double now) {
  _scratch.clear();
  platform::app::FindNodes(kVideoScreen, platform::app::NodeScope::ActiveInterface, _scratch);
  if (!_scratch.empty()) {
    Release();
    return true;
  }
  for (const char* name : kClosableScreens) {
    _scratch.clear();
    platform::app::FindNodes(name, platform::app::NodeScope::ActiveInterface, _scratch);
    if (_scratch.empty()) continue;
    Release();
    Seen* seen = Track(_scratch.front(), now);
    if (now - seen->Since >= ReadSeconds) {
      Shot(name);
      TapNamed(std::string(name) + "/" + kClose);
    }
    return true;
  }
  return false;
}

bool BotPlayer::HandleDialogs(double now) {
  ui::DialogManager* dialogs = app::GameController::DialogManager.Get();
  if (!dialogs) return false;
  // The dialog shown last is on top.
  ui::Popup* top = nullptr;
  for (const auto& handle : dialogs->ListDialogs) {
    ui::Popup* popup = handle.Get();
    if (!popup || !popup->GetNode()->ActiveInHierarchy() || popup->GetNode()->Name == "Toast") continue;
    if (!top || Track(popup->GetNode(), now)->Since >= Track(top->GetNode(), now)->Since) top = popup;
  }
  // Forget dialogs that have closed, so the next showing is read afresh.
  std::erase_if(_seen, [](const Seen& s) { return !s.Node || !s.Node->ActiveInHierarchy(); });
  if (!top) return false;
  Release();
  core::Node* node = top->GetNode();
  Seen* seen = Track(node, now);
  const double open = now - seen->Since;
  if (open < ReadSeconds) return true;
  Shot(node->Name);
  const DialogAnswer* answer = AnswerFor(node->Name);
  const std::string prefix = node->Name + "/";
  if (answer && _options.Videos && answer->Video && !seen->Answered) {
    seen->Answered = TapNamed(prefix + answer->Video);
    seen->Video = seen->Answered;
    seen->AnsweredAt = now;
    return true;
  }
  if (answer && !answer->Plain) return true;  // runs out by itself
  // One press a showing: a second would restart the dialog's slide-out. A video gets its time to play
  // (or to fail), a press its time to close the dialog, before the bot presses again.
  if (seen->Answered && now - seen->AnsweredAt < (seen->Video ? kVideoPatience : kRetrySeconds)) return true;
  seen->Video = false;
  seen->AnsweredAt = now;
  seen->Answered = TapNamed(prefix + (answer ? answer->Plain : kClose));
  // A dialog without the button a player would press keeps the bot waiting, as it would a player.
  if (!seen->Answered)
    platform::log::Once(platform::log::Level::Error, "bot.dialog." + node->Name,
                        "bot: no button to press in " + node->Name);
  return true;
}

// ---- the menu ----

void BotPlayer::HandleMenu(gameplay::PlayController& play, double now) {
  const ui::MenuUI* menu = play.MenuUI.Get();
  if (!menu || !menu->GetNode()->ActiveInHierarchy()) return;
  if (_menuSince < 0.0) _menuSince = now;
  if (_phase == Phase::Starting) {
    // The swipe: a press on the play area slides sideways past the drag threshold.
    if (++_startFrames <= 6) {
      MoveTo({_pointer.x + 16.f, _pointer.y});
    } else {
      Release();
      _phase = Phase::Menu;
      _menuSince = now;
    }
    return;
  }
  Release();
  if (now - _menuSince < SettleSeconds) return;
  if (_reportPending) {
    FinishReport(play);
    return;
  }
  if (_quitSent) return;

  record::DataGame& data = Data();
  if (_failedPurchases < 3 && now - _lastPurchase >= PurchaseSeconds) {
    if (_coinsBeforePurchase >= 0 && data.Coin == _coinsBeforePurchase) ++_failedPurchases;
    const int32_t speed = ui::MenuUI::PriceOf(data.CoinUpgradeSpeed);
    const int32_t power = ui::MenuUI::PriceOf(data.CoinUpgradePower);
    // The cheaper of the two (speed on a tie), when it is affordable.
    const bool speedFirst = speed <= power;
    const char* button = nullptr;
    if (data.Coin >= (speedFirst ? speed : power))
      button = speedFirst ? "MenuUI/ButonUpgradeSpeed" : "MenuUI/ButtonUpgradePower";
    if (button && _failedPurchases < 3) {
      _coinsBeforePurchase = data.Coin;
      _lastPurchase = now;
      if (TapNamed(button)) return;
      ++_failedPurchases;
    }
  }
  if (now - _lastPurchase < PurchaseSeconds) return;
  Press({360.f, FingerY});
  _phase = Phase::Starting;
  _startFrames = 0;
}

// ---- a run ----

void BotPlayer::BeginRun(gameplay::PlayController& play) {
  const record::DataGame& data = Data();
  _report = BotRunReport();
  _report.Run = _runsReported + 1;
  _report.Mode = play.SurvivalMode ? "survival" : "level";
  _report.Level = gameplay::PlayController::CurrentLevelIndex() + 1;
  _report.FireSpeed = data.FireSpeed;
  _report.FirePower = data.FirePower;
  _report.SpeedPrice = ui::MenuUI::PriceOf(data.CoinUpgradeSpeed);
  _report.PowerPrice = ui::MenuUI::PriceOf(data.CoinUpgradePower);
  _report.Boss = play.BossFighting;
  _counted.clear();
  _coinAtStart = data.Coin;
  _startFrame = platform::time::Time::frameCount();
  _runOpen = true;
}

void BotPlayer::FinishReport(gameplay::PlayController&) {
  _reportPending = false;
  _report.CoinsPaid = Data().Coin - _coinAtStart;
  _out << _report.ToJson() << std::endl;
  ++_runsReported;
  WriteBookmark();
  if (ReportEndsTheProgram() && !_quitSent) {
    _quitSent = true;
    if (_quit) _quit(0);
  }
}

bool BotPlayer::ReportEndsTheProgram() {
  const bool cleared = _report.Result == "clear";
  if (_report.Mode == "level") {
    if (cleared) {
      _tries = 0;
    } else if (_report.Level == _triesLevel) {
      ++_tries;
    } else {
      _triesLevel = _report.Level;
      _tries = 1;
    }
  }
  if (_options.Runs > 0 && _runsReported >= _options.Runs) return true;
  if (_options.UntilLevel > 0 && cleared && _report.Level >= _options.UntilLevel) return true;
  return _options.MaxTries > 0 && _tries >= _options.MaxTries;
}

void BotPlayer::WriteBookmark() {
  platform::app::Application* application = platform::app::Application::Current();
  platform::app::ReplayRecorder* recorder = application ? application->Recorder() : nullptr;
  if (_options.RecordDir.empty() || !recorder) return;
  // The report is written before this frame runs; the bookmark plays it too.
  const int64_t to = application->FramesRun() + 1;
  char name[32];
  std::snprintf(name, sizeof name, "run-%04lld.replay", (long long)_runsReported);
  std::string error;
  if (!recorder->Bookmark(std::filesystem::path(_options.RecordDir) / name, _bookmarkFrom, to, error))
    platform::log::Error("bot: the replay " + std::string(name) + " " + error);
  _bookmarkFrom = to;
}

void BotPlayer::CountHitPoints(const core::Object& object, int64_t hitPoints) {
  const core::ObjectId id = object.Id();
  if (std::find(_counted.begin(), _counted.end(), id) != _counted.end()) return;
  _counted.push_back(id);
  _report.HitPoints += hitPoints;
}

bool BotPlayer::ReadField(gameplay::PlayController& play) {
  const gameplay::FrameGame* frame = play.FrameGame.Get();
  const combat::Canon* canon = play.Canon.Get();
  if (!frame || !canon) return false;
  BotField& f = _field;
  f.HalfWidth = frame->HorzExtent;
  f.GroundY = -frame->VertExtent;
  if (const physics::BoxCollider2D* ground = frame->Ground.Get()) {
    const core::Node* n = ground->GetNode();
    const core::Vec3 scale = n->LossyScale();
    f.GroundY = n->Position().y + (ground->Offset().y + ground->Size().y * 0.5f) * scale.y;
  }

  const core::Node* canonNode = canon->GetNode();
  const core::Vec3 at = canonNode->Position();
  f.CanonX = at.x;
  f.CanonHalfWidth = 0.4f;
  f.CanonBottom = at.y - 0.4f;
  f.CanonTop = at.y + 0.4f;
  if (const physics::BoxCollider2D* box = canon->BoxShape.Get()) {
    const core::Vec3 scale = box->GetNode()->LossyScale();
    const core::Vec3 centre = box->GetNode()->Position();
    const float cy = centre.y + box->Offset().y * scale.y;
    f.CanonHalfWidth = std::fabs(box->Size().x * scale.x) * 0.5f;
    f.CanonBottom = cy - std::fabs(box->Size().y * scale.y) * 0.5f;
    f.CanonTop = cy + std::fabs(box->Size().y * scale.y) * 0.5f;
  }
  f.MuzzleY = canon->BulletEmiter ? canon->BulletEmiter->Position().y : f.CanonTop;
  f.BulletSpeed = std::max(canon->BulletVelocity.y, 1.f);
  f.Immortal = canon->TimeImmortal;

  f.Balls.clear();
  for (const auto& handle : frame->Balls) {
    const gameplay::Ball* ball = handle.Get();
    if (!ball) continue;
    BotBody b;
    b.Position = ball->GetNode()->Position().xy();
    b.Radius = ball->WorldRadius();
    b.Size = ball->Size;
    b.Hearth = ball->Hearth;
    CountHitPoints(*ball, ball->OrigilHearth);
    const physics::Rigidbody2D* body = ball->Body.Get();
    const bool falling = body && !body->IsKinematic() && body->GravityScale() > 0.f;
    b.Live = falling && !ball->IsPaused() && ball->OnFrameGame();
    if (b.Live) {
      b.Velocity = body->Velocity();
      b.Gravity = kGravity * body->GravityScale();
      // Learn how hard the ground throws each size back up.
      if (b.Velocity.y > 2.f && b.Position.y - b.Radius - f.GroundY < 0.3f && b.Size >= 0 && b.Size < 4)
        f.BounceSpeed[(size_t)b.Size] = std::max(f.BounceSpeed[(size_t)b.Size], b.Velocity.y);
    }
    f.Balls.push_back(b);
  }

  f.Bombs.clear();
  for (const auto& handle : frame->BombBosss) {
    const combat::BombBoss* bomb = handle.Get();
    if (!bomb || !bomb->GetNode()->ActiveInHierarchy()) continue;
    BotBody b;
    const core::Node* n = bomb->GetNode();
    b.Position = n->Position().xy();
    b.Radius = 0.3f;
    if (const auto* circle = n->GetComponentInChildren<physics::CircleCollider2D>())
      b.Radius = circle->Radius() * std::fabs(circle->GetNode()->LossyScale().x);
    const auto* body = n->GetComponent<physics::Rigidbody2D>();
    if (body && !bomb->Exploding()) {
      b.Velocity = body->Velocity();
      b.Gravity = kGravity * body->GravityScale();
    }
    f.Bombs.push_back(b);
  }

  f.Coins.clear();
  for (const auto& handle : frame->Coins)
    if (const gameplay::Coin* coin = handle.Get()) f.Coins.push_back(coin->GetNode()->Position().xy());

  f.Boss.reset();
  if (const combat::Boss* boss = frame->Boss.Get()) {
    CountHitPoints(*boss, boss->OrigilHearth);
    if (!boss->Dying()) f.Boss = boss->GetNode()->Position().xy();
  }
  return true;
}

void BotPlayer::Steer(gameplay::PlayController& play) {
  if (!ReadField(play)) return;
  _aim = _steering.Choose(_field);
  const Vec2 finger{ScreenX(_aim.X), FingerY};
  if (!_pointerDown)
    Press(finger);
  else
    MoveTo(finger);
}

// ---- the frame ----

void BotPlayer::BeforeFrame() {
  if (_releaseNext) {
    _releaseNext = false;
    Release();
    return;
  }
  const double now = platform::time::Time::unscaledTimeAsDouble();

  gameplay::PlayController* play = core::Scene::Instance().FindObjectOfType<gameplay::PlayController>();
  if (play && _runOpen && play->GameStatus == Status::GAMEOVER) {
    // The run is over once its result dialog shows; the revival offer may still bring it back.
    const char* result = nullptr;
    if (DialogShowing("DialogLevelClear"))
      result = "clear";
    else if (DialogShowing("DialogGameOver"))
      result = play->SurvivalMode ? "over" : "lose";
    if (result) {
      _report.Result = result;
      const gameplay::PlayUI* hud = play->PlayUI.Get();
      const int32_t score = hud ? hud->Score : 0;
      if (play->SurvivalMode)
        _report.Score = score;
      else
        _report.Percent = score;
      _runOpen = false;
      _reportPending = true;
      _phase = Phase::Ended;
    }
  }

  if (HandleOverlays(now)) return;
  if (HandleDialogs(now)) return;
  if (!play) {
    // The title screen, if a stage shows it.
    if (now > 1.0) TapNamed("ButtonPlay");
    return;
  }

  switch (play->GameStatus) {
    case Status::START:
      if (_phase != Phase::Starting) _phase = Phase::Menu;
      HandleMenu(*play, now);
      break;
    case Status::PLAYING:
    case Status::WAIT:
      // The status reads PLAYING before the stage opens; a run has its panel open.
      if (!play->PlayUI || play->CurrentGameState() != (base::GameState*)play->PlayUI.Get()) break;
      _menuSince = -1.0;
      _failedPurchases = 0;
      _coinsBeforePurchase = -1;
      if (!_runOpen) {
        // A run that started before the last one was reported: report that one as it stands.
        if (_reportPending) FinishReport(*play);
        BeginRun(*play);
      }
      _phase = Phase::Playing;
      if (_runOpen) {
        _report.PlaySeconds = play->TimePlay();
        _report.Frames = platform::time::Time::frameCount() - _startFrame;
      }
      Steer(*play);
      if (_runOpen && play->TimePlay() > 4.f) Shot(play->BossFighting ? "boss" : "play");
      break;
    case Status::GAMEOVER:
      _menuSince = -1.0;
      Release();
      break;
    case Status::PAUSE:
      break;
  }
}

}  // namespace kelvorin::bot
