#pragma once

#include <string>

#include "platform/math/math.hpp"
#include "platform/render/image.hpp"

/// The pictures of the daily reward calendar, the daily missions and the lucky wheel, drawn at start-up in
/// the game's flat arcade look.
namespace kelvorin::content::daily_art {

inline constexpr const char* DayCard = "UI/Daily/DayCard";
inline constexpr const char* DayFlash = "UI/Daily/DayFlash";
inline constexpr const char* Tick = "UI/Daily/Tick";
inline constexpr const char* CoinStack = "UI/Daily/CoinStack";
inline constexpr const char* Chest = "UI/Daily/Chest";
inline constexpr const char* ChestGold = "UI/Daily/ChestGold";
inline constexpr const char* Step = "UI/Daily/Step";
inline constexpr const char* ChestSlot = "UI/Daily/ChestSlot";
inline constexpr const char* IconBall = "UI/Daily/IconBall";
inline constexpr const char* IconPlay = "UI/Daily/IconPlay";
inline constexpr const char* IconBoss = "UI/Daily/IconBoss";
inline constexpr const char* Wheel = "UI/Wheel/Wheel";
inline constexpr const char* WheelFrame = "UI/Wheel/Frame";
inline constexpr const char* WheelPointer = "UI/Wheel/Pointer";
inline constexpr const char* WheelHub = "UI/Wheel/Hub";
inline constexpr const char* WheelIcon = "UI/Wheel/Icon";

/// The premium cannon `id`'s portrait (body, barrel and wheels together).
std::string CanonPortrait(int id);

/// Pixels across the wheel picture; its disc fills the picture.
inline constexpr int WheelPixels = 560;
/// Fill colour of the wheel's sector `index` (the prize order of the wheel's stop table).
platform::core::Color WheelSectorColor(int index);
/// The sector (index into the stop table) drawn at the wheel's local direction `degrees`, counter-clockwise
/// from straight up: the one under the pointer when the wheel is turned to −degrees.
int WheelSectorAt(float degrees);
/// The wheel picture: six sectors around the stop table's ranges, each with its prize.
platform::render::Image DrawWheel();

/// Registers every picture above; safe to call more than once.
void RegisterDailySprites();

}  // namespace kelvorin::content::daily_art
