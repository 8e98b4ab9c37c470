#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/math/math.hpp"

/// Where the autoplayer wants its cannon: a careful player's choice from what the screen shows, computed
/// from a snapshot of the field without touching the game.
namespace kelvorin::bot {

/// A ball or a bomb as the autoplayer sees it. World units, seconds.
struct BotBody {
  platform::core::Vec2 Position;
  platform::core::Vec2 Velocity;
  float Radius = 0.f;
  /// Downward acceleration (world units per second squared); 0 for a ball still sliding in.
  float Gravity = 0.f;
  /// Ball size 0–3 (bombs: -1, they do not bounce).
  int32_t Size = -1;
  float Hearth = 0.f;
  /// Inside the walls and taking hits.
  bool Live = true;
};

/// One frame of the field in world units (the field's centre is the origin).
struct BotField {
  float HalfWidth = 2.8125f;
  /// The top of the ground, where balls bounce.
  float GroundY = -4.f;
  float CanonX = 0.f;
  float CanonHalfWidth = 0.4f;
  /// The cannon's collision box, bottom and top.
  float CanonBottom = -4.f;
  float CanonTop = -3.2f;
  /// Where volleys start and how fast bullets rise.
  float MuzzleY = -3.f;
  float BulletSpeed = 16.f;
  /// Seconds of invulnerability left.
  float Immortal = 0.f;
  std::vector<BotBody> Balls;
  std::vector<BotBody> Bombs;
  /// Coins on the field (their positions).
  std::vector<platform::core::Vec2> Coins;
  /// The boss's position, when one fights.
  std::optional<platform::core::Vec2> Boss;
  /// Upward speed a ball of each size leaves the ground with.
  std::array<float, 4> BounceSpeed{9.13f, 9.96f, 10.79f, 11.62f};
};

/// Why the cannon goes where it goes.
enum class BotIntent : uint8_t { Idle, Target, Boss, Coin, Dodge };
const char* BotIntentName(BotIntent intent);

struct BotAim {
  float X = 0.f;
  BotIntent Intent = BotIntent::Idle;
  /// Seconds until the first predicted hit at X; the look-ahead when none.
  float SafeSeconds = 0.f;
};

/// The steering rule. It predicts every ball and bomb for LookAhead seconds (gravity, walls, the bounce
/// on the ground), picks the most urgent ball (the lowest and closest to the cannon, ahead of it the ones
/// with more hit points to chew through) and aims under where the bullets will meet it; it goes for a coin
/// lying on the ground when no ball is near; and of the places the cannon can reach it keeps to those no
/// ball or bomb touches within the look-ahead, nearest to the aim. When none is safe it goes where the
/// first touch comes latest.
class BotSteering {
 public:
  static constexpr float LookAhead = 1.1f;
  static constexpr float Step = 1.f / 60.f;
  static constexpr int Candidates = 57;
  /// A ball whose urgency is above this leaves time for a coin.
  static constexpr float CalmUrgency = 3.2f;
  /// Extra clearance around the cannon's box, world units.
  static constexpr float Margin = 0.12f;

  BotSteering();
  BotAim Choose(const BotField& field);

  /// How soon a ball needs shooting: lower is more urgent. Height above the ground plus a share of the
  /// distance to the cannon, less a little for many hit points.
  static float Urgency(const BotField& field, const BotBody& ball);

 private:
  /// Fills _paths with each body's positions at steps 0..N.
  void Predict(const BotField& field);
  struct Outlook {
    /// Seconds until a body first touches the cannon; LookAhead if none does.
    float FirstTouch;
    /// The smallest gap between a body and the cannon over the look-ahead (negative: they touch).
    float Clearance;
  };
  /// What the cannon meets sliding from its current x to `x`.
  Outlook Look(const BotField& field, float x) const;
  float AimAt(const BotField& field, size_t ball) const;

  static constexpr int kSteps = (int)(LookAhead / Step) + 1;
  struct Path {
    std::array<platform::core::Vec2, kSteps> At;
    float Radius;
  };
  std::vector<Path> _paths;
};

}  // namespace kelvorin::bot
