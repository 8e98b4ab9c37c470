#pragma once

/// The settings dialog (three round switches with their crosses, snow falling behind them) and the rating
/// prompt: their pictures and their templates ("Prefabs/Dialogs/DialogSetting", ".../DialogRateUs").
namespace kelvorin::content {

inline constexpr const char* IconMusicSprite = "UI/Setting/IconMusic";
inline constexpr const char* IconSoundSprite = "UI/Setting/IconSound";
inline constexpr const char* IconVibrateSprite = "UI/Setting/IconVibrate";
inline constexpr const char* CrossSprite = "UI/Setting/Cross";
inline constexpr const char* SwitchSprite = "UI/Setting/Switch";

/// Registers the pictures and both templates.
void RegisterSettingsDialogs();

}  // namespace kelvorin::content
