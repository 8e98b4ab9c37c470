#include "bot/bot_steering.hpp"

#include <algorithm>
#include <cmath>

#include "platform/math/mathf.hpp"

namespace kelvorin::bot {

using platform::core::Vec2;

namespace {

/// The cannon closes this share of the gap to its destination every 1/60 s (it lerps at 30 per second).
constexpr float kCanonFollow = 0.5f;

/// How far a body's edge is from the cannon's box (with the margin): negative when they touch.
float Gap(Vec2 centre, float radius, float canonX, const BotField& f) {
  float dx = std::max(std::fabs(centre.x - canonX) - f.CanonHalfWidth, 0.f);
  float dy = 0.f;
  if (centre.y > f.CanonTop)
    dy = centre.y - f.CanonTop;
  else if (centre.y < f.CanonBottom)
    dy = f.CanonBottom - centre.y;
  return std::sqrt(dx * dx + dy * dy) - radius - BotSteering::Margin;
}

}  // namespace

const char* BotIntentName(BotIntent intent) {
  switch (intent) {
    case BotIntent::Idle:
      return "idle";
    case BotIntent::Target:
      return "target";
    case BotIntent::Boss:
      return "boss";
    case BotIntent::Coin:
      return "coin";
    case BotIntent::Dodge:
      return "dodge";
  }
  return "idle";
}

BotSteering::BotSteering() {
  _paths.reserve(64);
}

float BotSteering::Urgency(const BotField& field, const BotBody& ball) {
  float height = std::max(ball.Position.y - ball.Radius - field.CanonTop, 0.f);
  float distance = std::fabs(ball.Position.x - field.CanonX);
  return height + 0.35f * distance - 0.25f * std::log2(1.f + std::max(ball.Hearth, 0.f));
}

void BotSteering::Predict(const BotField& field) {
  _paths.clear();
  auto add = [&](const BotBody& body, bool bounces) {
    Path& path = _paths.emplace_back();
    path.Radius = body.Radius;
    Vec2 p = body.Position;
    Vec2 v = body.Velocity;
    const float wall = field.HalfWidth - body.Radius;
    const float floor = field.GroundY + body.Radius;
    for (int i = 0; i < kSteps; ++i) {
      path.At[(size_t)i] = p;
      v.y -= body.Gravity * Step;
      p += v * Step;
      if (body.Live) {
        if (p.x > wall) {
          p.x = 2.f * wall - p.x;
          v.x = -std::fabs(v.x);
        } else if (p.x < -wall) {
          p.x = -2.f * wall - p.x;
          v.x = std::fabs(v.x);
        }
      }
      if (p.y < floor && v.y < 0.f) {
        p.y = floor;
        // A bomb explodes where it lands, and the blast still hurts while it fades.
        v = bounces ? Vec2{v.x, field.BounceSpeed[(size_t)std::clamp(body.Size, 0, 3)]} : Vec2{};
      }
    }
  };
  for (const BotBody& ball : field.Balls) add(ball, true);
  for (const BotBody& bomb : field.Bombs) add(bomb, false);
}

BotSteering::Outlook BotSteering::Look(const BotField& field, float x) const {
  Outlook out{LookAhead, 1e9f};
  float canon = field.CanonX;
  // Step 0 is where the cannon already is: nothing chosen now changes it, so the look starts one step on.
  for (int i = 1; i < kSteps; ++i) {
    canon += (x - canon) * kCanonFollow;
    for (const Path& path : _paths) {
      float gap = Gap(path.At[(size_t)i], path.Radius, canon, field);
      out.Clearance = std::min(out.Clearance, gap);
      if (gap < 0.f && out.FirstTouch >= LookAhead) out.FirstTouch = (float)i * Step;
    }
  }
  return out;
}

float BotSteering::AimAt(const BotField& field, size_t ball) const {
  const Path& path = _paths[ball];
  // Bullets meet the ball where it will be when they have climbed to it.
  float climb = std::max(field.Balls[ball].Position.y - field.MuzzleY, 0.f) / field.BulletSpeed;
  int step = std::clamp(platform::core::Mathf::SaturateToInt(climb / Step), 0, kSteps - 1);
  return path.At[(size_t)step].x;
}

BotAim BotSteering::Choose(const BotField& field) {
  Predict(field);
  const float reach = std::max(field.HalfWidth - field.CanonHalfWidth, 0.f);

  BotAim aim;
  aim.X = field.CanonX;
  float best = 0.f;
  bool found = false;
  for (size_t i = 0; i < field.Balls.size(); ++i) {
    const BotBody& ball = field.Balls[i];
    if (!ball.Live || std::fabs(ball.Position.x) > field.HalfWidth) continue;
    float urgency = Urgency(field, ball);
    if (!found || urgency < best) {
      best = urgency;
      found = true;
      aim.X = AimAt(field, i);
      aim.Intent = BotIntent::Target;
    }
  }
  if (!found && field.Boss) {
    aim.X = field.Boss->x;
    aim.Intent = BotIntent::Boss;
  }

  const bool shielded = field.Immortal > 0.5f;
  auto look = [&](float x) { return shielded ? Outlook{LookAhead, 1e9f} : Look(field, x); };

  // A coin lying on the ground is worth the trip while no ball is close.
  if (!found || best > CalmUrgency) {
    const Vec2* nearest = nullptr;
    for (const Vec2& coin : field.Coins) {
      if (coin.y > field.GroundY + 0.8f || std::fabs(coin.x) > reach + field.CanonHalfWidth) continue;
      if (!nearest || std::fabs(coin.x - field.CanonX) < std::fabs(nearest->x - field.CanonX))
        nearest = &coin;
    }
    if (nearest) {
      float x = std::clamp(nearest->x, -reach, reach);
      if (look(x).FirstTouch >= LookAhead) {
        aim.X = x;
        aim.Intent = BotIntent::Coin;
      }
    }
  }

  aim.X = std::clamp(aim.X, -reach, reach);
  Outlook here = look(aim.X);
  aim.SafeSeconds = here.FirstTouch;
  if (here.FirstTouch < LookAhead) {
    // Somewhere else, then: the safe place nearest the aim; when no place is safe, the one where the first
    // touch comes latest and, of those, the one that is touched least deeply.
    float bestX = aim.X;
    Outlook best = here;
    for (int i = 0; i < Candidates; ++i) {
      float x = -reach + 2.f * reach * (float)i / (float)(Candidates - 1);
      Outlook o = look(x);
      bool better;
      if (o.FirstTouch >= LookAhead)
        better = best.FirstTouch < LookAhead || std::fabs(x - aim.X) < std::fabs(bestX - aim.X);
      else if (best.FirstTouch >= LookAhead)
        better = false;
      else
        better = o.FirstTouch > best.FirstTouch + 0.5f * Step ||
                 (o.FirstTouch > best.FirstTouch - 0.5f * Step && o.Clearance > best.Clearance);
      if (better) {
        bestX = x;
        best = o;
      }
    }
    aim.X = bestX;
    aim.SafeSeconds = best.FirstTouch;
    aim.Intent = BotIntent::Dodge;
  }
  return aim;
}

}  // namespace kelvorin::bot
