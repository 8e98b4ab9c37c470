#pragma once

namespace kelvorin::content {

/// Registers the pictures of the daily screens and the wheel, the templates of the daily reward calendar
/// and the daily missions under "Prefabs/Dialogs/<class name>", and the state values "daily.day" and
/// "mission.0" … "mission.3".
void RegisterDailyContent();

}  // namespace kelvorin::content
