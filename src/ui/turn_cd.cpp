/*
 * Loads the day's spin count at start, publishes the wheel's state under fixed names, and runs the
 * pause between spins. EnterCD counts and stores a spin and starts the countdown that OnUpdate
 * carries on; when it runs out, the wheel is released through ResetCD. The wheel keeps its own
 * copy of GoNum, so the count here is changed before the wheel is called.
 */
#include "ui/turn_cd.hpp"

#include <string>

#include "base/base_controller.hpp"
#include "platform/app/state_providers.hpp"
#include "platform/log/log.hpp"
#include "platform/math/mathf.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/time/game_time.hpp"
#include "record/preference.hpp"
#include "ui/turn_table.hpp"

namespace kelvorin::ui {

namespace log = platform::log;
using platform::time::DateTime;

namespace {

platform::prefs::Prefs& Store() {
  return record::Preference::Instance().Store();
}

/// The stored time of the last spin; the earliest date for none, and for a text that cannot be read (from
/// another version or a damaged store), which therefore counts as a day long past.
DateTime ReadLastDay() {
  platform::prefs::Prefs& store = Store();
  if (!store.HasKey(TurnCD::LastDayStr)) return DateTime();
  const std::string text = store.GetString(TurnCD::LastDayStr);
  if (std::optional<DateTime> parsed = DateTime::Parse(text)) return *parsed;
  log::Error(std::string("TurnCD: the stored lastDay \"") + text.substr(0, 64) +
             "\" cannot be read; the wheel's count starts again");
  return DateTime();
}

}  // namespace

// Equal dates are ruled out first, so the full comparison then decides by day alone: 23:59
// yesterday against 00:01 today gives true, while 08:00 against 20:00 on one day gives false.
bool TurnCD::ResetGoNum() const {
  if (lastDay.Date() == today.Date()) return false;
  return lastDay < today;
}

void TurnCD::OnStart() {
  today = DateTime::Now();
  lastDay = ReadLastDay();
  platform::prefs::Prefs& store = Store();
  // Comes before the count is read, so that a new day reads 0. The stored day moves on only in
  // EnterCD; a restart before the day's first spin just writes the same 0 again.
  if (ResetGoNum()) store.SetInt(GoNumStr, 0);
  // A stored count outside 0–30 (edited by hand) is taken to the nearest end.
  GoNum = platform::core::Mathf::Clamp(store.GetInt(GoNumStr, 0), 0, LimitGoNum);
  SetRedPoint();
  RegisterProviders();
}

void TurnCD::RegisterProviders() {
  using platform::app::Json;
  using platform::app::StateProviders;
  // The lambdas hold a handle, not `this`, so a query made after the component is gone gets an
  // empty value or an error text.
  platform::core::Handle<TurnCD> self(this);
  StateProviders::Register(
      "wheel.spins", [self] { return self ? Json(self->GoNum) : Json(); },
      [self](const Json& v) -> std::string {
        if (!self) return "the wheel is not loaded";
        // The range is checked before the cast to 32 bits, so a huge number is refused instead of
        // being cut down to a valid-looking one.
        if (!v.IsInt() || v.AsInt() < 0 || v.AsInt() > LimitGoNum)
          return "must be a whole number from 0 to 30";
        self->SetGoNum((int32_t)v.AsInt());
        return "";
      });
  StateProviders::Register("wheel.spinning", [] {
    const TurnTable* table = TurnTable::Instance.Get();
    return Json(table && table->Spinning());
  });
  StateProviders::Register("wheel.state", [self] {
    const TurnTable* table = TurnTable::Instance.Get();
    if (table) return Json(table->StateName());
    return self ? Json(self->IsCD ? "cooldown" : "idle") : Json();
  });
  StateProviders::Register("wheel.prize", [] {
    const TurnTable* table = TurnTable::Instance.Get();
    return table ? Json(table->RewardNum) : Json();
  });
  StateProviders::Register("wheel.angle", [] {
    const TurnTable* table = TurnTable::Instance.Get();
    const platform::core::Node* wheel = table ? table->TurnTableTran.Get() : nullptr;
    return wheel ? Json(wheel->LocalEulerAngles().z) : Json();
  });
}

void TurnCD::OnDestroy() {
  // Must list the same names as RegisterProviders, or a provider stays registered after the
  // component is gone.
  for (const char* name : {"wheel.spins", "wheel.spinning", "wheel.state", "wheel.prize", "wheel.angle"})
    platform::app::StateProviders::Unregister(name);
}

void TurnCD::SetRedPoint() {
  if (platform::core::Node* dot = RedPoint.Get()) dot->SetActive(GoNum < LimitGoNum);
}

// Changes the count in memory only; the store keeps the old one until the next EnterCD writes this
// count plus one.
void TurnCD::SetGoNum(int32_t count) {
  GoNum = platform::core::Mathf::Clamp(count, 0, LimitGoNum);
  SetRedPoint();
  if (TurnTable* table = TurnTable::Instance.Get()) table->RefreshCount();
}

void TurnCD::EnterCD() {
  IsCD = true;
  CDtime = CoolDown;
  if (GoNum < LimitGoNum) ++GoNum;
  platform::prefs::Prefs& store = Store();
  store.SetInt(GoNumStr, GoNum);
  lastDay = today;
  store.SetString(LastDayStr, lastDay.ToString());
  SetRedPoint();
  if (TurnTable* table = TurnTable::Instance.Get()) table->EnterCD();
}

void TurnCD::OnUpdate() {
  if (!IsCD) return;
  // Time is taken off before it is shown: 6 less a frame of 0.02 s is 5.98, shown as 5S. The
  // update that falls below 1 shows 0S and the next one ends the cooldown, so the wait is about
  // five seconds, not six.
  if (CDtime >= 1.f) {
    CDtime -= platform::time::Time::deltaTime();
    if (platform::ui::Text* label = GoTxt.Get()) {
      label->FontSize = CountdownFontSize;
      base::BaseController::SetNumber(label, platform::core::Mathf::SaturateToInt(CDtime), "", "S");
    }
    return;
  }
  IsCD = false;
  if (TurnTable* table = TurnTable::Instance.Get()) table->ResetCD();
}

}  // namespace kelvorin::ui
