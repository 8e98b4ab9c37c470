#pragma once

#include <cstdint>

#include "platform/core/component.hpp"
#include "platform/core/node.hpp"
#include "platform/core/object.hpp"
#include "platform/time/date_time.hpp"
#include "platform/ui/text.hpp"

namespace kelvorin::ui {

/// The lucky wheel's daily count and its cooldown. The count of spins lives in the preferences store
/// beside the saved record, under "GoNum", for the calendar day of "lastDay" (en-US general date-time
/// text); it restarts at 0 on the first start of a later day. After each confirmed prize the GO label
/// counts down 5S … 0S (scaled game time) before the wheel may spin again.
class TurnCD : public platform::core::Component {
 public:
  static constexpr int32_t LimitGoNum = 30;
  static constexpr const char* GoNumStr = "GoNum";
  static constexpr const char* LastDayStr = "lastDay";
  /// Seconds of the cooldown; the label shows the whole seconds left while at least one is.
  static constexpr float CoolDown = 6.f;
  static constexpr int CountdownFontSize = 60;

  // Scene-editor fields.
  /// The GO button's label, which shows the countdown.
  platform::core::Handle<platform::ui::Text> GoTxt;
  /// The dot on the wheel's entry point, shown while spins remain today.
  platform::core::Handle<platform::core::Node> RedPoint;

  /// Seconds of cooldown left, and whether it runs.
  float CDtime = 0.f;
  bool IsCD = false;
  /// Spins used today.
  int32_t GoNum = 0;
  /// The local date and time when the counter started.
  platform::time::DateTime today;
  /// The last confirmed spin's time as stored (the earliest date when none was stored, or when the stored
  /// text could not be read).
  platform::time::DateTime lastDay;

  int32_t GetGoNum() const { return GoNum; }
  /// At the daily limit.
  bool IsGoLimit() const { return GoNum >= LimitGoNum; }
  /// Whether the stored count belongs to an earlier day than today (a later one keeps it).
  bool ResetGoNum() const;
  /// A prize was confirmed: the cooldown starts and the spin is counted and stored.
  void EnterCD();
  void SetRedPoint();
  /// Sets the count (scenarios and tests), as the record's fields are set, and repaints the dot.
  void SetGoNum(int32_t count);

  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void RegisterProviders();
};

}  // namespace kelvorin::ui
