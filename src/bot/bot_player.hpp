#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "bot/bot_steering.hpp"
#include "platform/core/node.hpp"
#include "platform/core/object.hpp"
#include "platform/math/math.hpp"

namespace kelvorin::gameplay {
class PlayController;
}

namespace kelvorin::bot {

struct BotOptions {
  /// Take the video in dialogs that offer one (revival, doubled or tripled coins).
  bool Videos = false;
  /// End the program after this many runs; 0 plays on.
  int64_t Runs = 0;
  /// End the program once a run of this level (1-based) or a later one is cleared; 0 plays on.
  int32_t UntilLevel = 0;
  /// End the program after this many runs of one level in a row that did not clear it; 0 plays on.
  int32_t MaxTries = 0;
  /// When set, the run is being recorded into this folder's "session.replay", and each run's report also
  /// writes "run-NNNN.replay" beside it: a bookmark that plays the session from the end of the run before.
  std::string RecordDir;
  /// When set, a picture of each kind of dialog or screen the bot meets, the first time it answers one
  /// ("DialogGameOver.png"), and of the first run and the first boss fight a few seconds in ("play.png",
  /// "boss.png"), go to this folder.
  std::string ShotsDir;
};

/// What one run was, printed as one JSON line when the menu is back and the payout has landed.
struct BotRunReport {
  int64_t Run = 0;
  /// "level" or "survival".
  std::string Mode;
  /// The level number the run played (1 for the first level).
  int32_t Level = 0;
  /// "clear" or "lose" for a level run, "over" for a survival run.
  std::string Result;
  /// The percentage of a level run, or the score of a survival run.
  int32_t Percent = 0;
  int32_t Score = 0;
  /// Coins the end of the run paid to the balance.
  int32_t CoinsPaid = 0;
  /// Seconds the run spent playing (the play controller's clock).
  float PlaySeconds = 0.f;
  /// Frames from the start of the run to its result.
  int64_t Frames = 0;
  /// The upgrades the run started with, and the prices of the next ones.
  int32_t FireSpeed = 0;
  float FirePower = 0.f;
  int32_t SpeedPrice = 0;
  int32_t PowerPrice = 0;
  /// A boss fight.
  bool Boss = false;
  /// Hit points of every ball (and boss) that came onto the field during the run, at their start.
  int64_t HitPoints = 0;

  std::string ToJson() const;
};

/// The autoplayer. Once a frame, before the frame's input phase, it looks at the game as a player sees it
/// (the play status, the field, the open dialogs, the menu) and acts only through the pointer a player
/// uses, injected into the input layer: it taps dialog buttons and upgrades, swipes on the play area to
/// start a run and steers the held pointer under the ball it wants to hit. Between runs it spends its coins,
/// one purchase at a time, on the cheaper of the two upgrades while one is affordable.
class BotPlayer {
 public:
  /// Seconds a dialog is left on screen before the bot answers it (the slide-in takes 0.35 s).
  static constexpr float ReadSeconds = 0.7f;
  /// Seconds in the menu before the run's report and the purchases (the coin fly-in lands in 1.3 s).
  static constexpr float SettleSeconds = 1.6f;
  static constexpr float PurchaseSeconds = 0.25f;
  /// Where the finger rests on the play area, in design pixels from the top.
  static constexpr float FingerY = 620.f;

  /// Reports go to `out`; `quit` is called once, with 0 when the asked number of runs has been reported,
  /// or with 1 when a picture asked for could not be written.
  BotPlayer(const BotOptions& options, std::ostream& out, std::function<void(int exitCode)> quit);

  /// Reads the game and queues this frame's pointer input. Call once a frame before the input phase.
  void BeforeFrame();

  int64_t RunsReported() const { return _runsReported; }
  /// The latest steering choice (for tests and tools).
  const BotAim& LastAim() const { return _aim; }

 private:
  enum class Phase : uint8_t { Menu, Starting, Playing, Ended };

  void Press(platform::core::Vec2 design);
  void MoveTo(platform::core::Vec2 design);
  void Release();
  /// Presses over the centre of `node` now and releases next frame.
  bool Tap(const platform::core::Node& node);
  /// Taps the active interface node named `path` ("DialogGameOver/ButtonContinue"); false if none.
  bool TapNamed(const std::string& path);

  /// The interface over the game that waits for an answer: an ad or services screen, or a dialog. True
  /// while one is up (and answered in its time).
  bool HandleOverlays(double now);
  bool HandleDialogs(double now);
  void HandleMenu(gameplay::PlayController& play, double now);
  void Steer(gameplay::PlayController& play);
  void BeginRun(gameplay::PlayController& play);
  void FinishReport(gameplay::PlayController& play);
  /// Fills _field from the play stage.
  bool ReadField(gameplay::PlayController& play);
  /// Adds the hit points of `object` to the run's the first time it is seen.
  void CountHitPoints(const platform::core::Object& object, int64_t hitPoints);
  /// Whether the report just written ends the program (UntilLevel, MaxTries, Runs).
  bool ReportEndsTheProgram();
  void WriteBookmark();
  /// Design x of a world x.
  static float ScreenX(float worldX);

  BotOptions _options;
  std::ostream& _out;
  std::function<void(int exitCode)> _quit;
  BotSteering _steering;
  BotField _field;
  BotAim _aim;

  Phase _phase = Phase::Menu;
  bool _pointerDown = false;
  bool _releaseNext = false;
  platform::core::Vec2 _pointer{360.f, FingerY};
  int _startFrames = 0;

  /// Dialogs and screens seen open, with the time each was first seen this showing.
  struct Seen {
    platform::core::Handle<platform::core::Node> Node;
    double Since = 0.0;
    bool Answered = false;
    /// The answer was the video.
    bool Video = false;
    double AnsweredAt = 0.0;
  };
  std::vector<Seen> _seen;
  Seen* Track(platform::core::Node* node, double now);

  double _menuSince = -1.0;
  double _lastPurchase = -1.0;
  int32_t _coinsBeforePurchase = -1;
  int _failedPurchases = 0;

  bool _runOpen = false;
  bool _reportPending = false;
  BotRunReport _report;
  int32_t _coinAtStart = 0;
  int64_t _startFrame = 0;
  int64_t _runsReported = 0;
  bool _quitSent = false;
  /// Objects whose hit points this run counted.
  std::vector<platform::core::ObjectId> _counted;
  /// The level of the last runs in a row that did not clear it, and how many.
  int32_t _triesLevel = 0;
  int32_t _tries = 0;
  /// Where the next run's bookmark starts (the frame after the last report).
  int64_t _bookmarkFrom = 0;
  std::vector<platform::core::Node*> _scratch;
  std::vector<std::string> _shotsTaken;
  /// Saves the last drawn frame as ShotsDir/NAME.png, once per name.
  void Shot(const std::string& name);
};

}  // namespace kelvorin::bot
