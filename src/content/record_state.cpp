/*
 * Exposes the saved game record by field name as JSON, for reading and for writing. One table maps
 * each name to a getter and a checking setter, and the public functions look the name up there and
 * pass the call on. Setters report problems as text, with an empty string meaning success, and
 * write to the record only after the whole value has passed its checks. Registration binds these
 * functions to the "record." prefix on the live record.
 */
#include "content/record_state.hpp"

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

#include "platform/app/state_providers.hpp"
#include "platform/math/mathf.hpp"
#include "record/preference.hpp"

namespace kelvorin::content {

using platform::app::Json;
using record::CannonStatus;
using record::DataGame;

namespace {

// A row of the table. Get cannot fail; Set returns an empty string on success and otherwise the
// reason, leaving the record as it was.
struct Field {
  const char* Name;
  std::function<Json(const DataGame&)> Get;
  std::function<std::string(DataGame&, const Json&)> Set;
};

/// A whole number within [lo, hi]: an integer, or a real without a fraction.
std::optional<int64_t> WholeNumber(const Json& value, int64_t lo, int64_t hi) {
  // So 3 and 3.0 both give 3, while 3.5, a string or a boolean gives nothing.
  int64_t v = 0;
  if (value.IsInt()) {
    v = value.AsInt();
  } else if (value.GetType() == Json::Type::Real) {
    double d = value.AsDouble();
    // 2^63 itself is beyond int64, though (double)INT64_MAX rounds to it.
    if (!std::isfinite(d) || d != std::floor(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
      return std::nullopt;
    // The checks above have already ruled out fractions, infinities, NaN and values beyond int64,
    // so the conversion is exact.
    v = platform::core::Mathf::SaturateToInt64(d);
  } else {
    return std::nullopt;
  }
  if (v < lo || v > hi) return std::nullopt;
  return v;
}

// The bounds come from the member's own type, so the cast after the check loses nothing. T has to
// fit into int64_t: the maximum of an unsigned 64-bit type would turn into -1 as the upper bound.
template <class T>
Field Integer(const char* name, T DataGame::*member) {
  return {name, [member](const DataGame& d) { return Json(d.*member); },
          [member](DataGame& d, const Json& value) -> std::string {
            auto v = WholeNumber(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
            if (!v) return "must be a whole number in the field's range";
            d.*member = (T)*v;
            return "";
          }};
}

Field Boolean(const char* name, bool DataGame::*member) {
  return {name, [member](const DataGame& d) { return Json(d.*member); },
          [member](DataGame& d, const Json& value) -> std::string {
            // Numbers are not taken as booleans, so 0 and 1 are refused.
            if (!value.IsBool()) return "must be true or false";
            d.*member = value.AsBool();
            return "";
          }};
}

Field Real(const char* name, float DataGame::*member) {
  return {name, [member](const DataGame& d) { return Json(d.*member); },
          [member](DataGame& d, const Json& value) -> std::string {
            if (!value.IsNumber()) return "must be a number";
            double v = value.AsDouble();
            // Checked before the cast, since converting a double beyond float's range is
            // undefined. 1e39 is refused, as float ends near 3.4e38; accepted values are rounded
            // to the nearest float.
            if (!std::isfinite(v) || std::fabs(v) > (double)std::numeric_limits<float>::max())
              return "must be a finite single-precision number";
            d.*member = (float)v;
            return "";
          }};
}

Field Booleans(const char* name, std::vector<bool> DataGame::*member) {
  return {name,
          [member](const DataGame& d) {
            Json array = Json::MakeArray();
            for (bool b : d.*member) array.Push(Json(b));
            return array;
          },
          [member](DataGame& d, const Json& value) -> std::string {
            if (!value.IsArray()) return "must be an array of true/false";
            // Collected aside and moved in only at the end, so one bad item leaves the old list
            // untouched. The length is not checked: an empty array empties the list.
            std::vector<bool> out;
            out.reserve(value.Size());
            for (const Json& item : value.Items()) {
              if (!item.IsBool()) return "must be an array of true/false";
              out.push_back(item.AsBool());
            }
            d.*member = std::move(out);
            return "";
          }};
}

// Writes the same three keys that the setter in Cannons accepts, so a list that was read can be
// sent back as it is.
Json CannonJson(const CannonStatus& c) {
  Json o = Json::MakeObject();
  o.Set("IsOpen", Json(c.IsOpen));
  o.Set("NumTry", Json(c.NumTry));
  o.Set("Id", Json(c.Id));
  return o;
}

Field Cannons() {
  return {"CannonStatuses",
          [](const DataGame& d) {
            Json array = Json::MakeArray();
            for (const CannonStatus& c : d.CannonStatuses) array.Push(CannonJson(c));
            return array;
          },
          [](DataGame& d, const Json& value) -> std::string {
            const char* form = "must be an array of {\"IsOpen\": bool, \"NumTry\": int, \"Id\": int}";
            if (!value.IsArray()) return form;
            std::vector<CannonStatus> out;
            out.reserve(value.Size());
            for (const Json& item : value.Items()) {
              if (!item.IsObject()) return form;
              CannonStatus c;
              // The default is the position in the array, so the third entry without an "Id" gets
              // 2. An "Id" in the object replaces it, and duplicates are not checked. Other keys
              // that are left out keep the defaults of CannonStatus.
              c.Id = (int32_t)out.size();
              for (const auto& [key, member] : item.Members()) {
                if (key == "IsOpen" && member.IsBool()) {
                  c.IsOpen = member.AsBool();
                } else if (key == "NumTry" || key == "Id") {
                  auto v = WholeNumber(member, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max());
                  if (!v) return form;
                  (key == "NumTry" ? c.NumTry : c.Id) = (int32_t)*v;
                } else {
                  // Reached by unknown keys and also by an "IsOpen" that is not a boolean, so a
                  // misspelt key is reported rather than ignored.
                  return form;
                }
              }
              out.push_back(c);
            }
            d.CannonStatuses = std::move(out);
            return "";
          }};
}

// Built on the first call and kept for the program's life, so pointers to its rows stay valid. A
// new record field becomes reachable by adding a row here, and the order of rows is the order
// RecordFieldNames reports.
const std::vector<Field>& Fields() {
  static const std::vector<Field> fields = {
      Integer("CurrenCanon", &DataGame::CurrenCanon),
      Boolean("IsMusic", &DataGame::IsMusic),
      Boolean("IsSound", &DataGame::IsSound),
      Boolean("IsVibrate", &DataGame::IsVibrate),
      Boolean("FirstDie", &DataGame::FirstDie),
      Boolean("FirstChangeMode", &DataGame::FirstChangeMode),
      Boolean("RateUs", &DataGame::RateUs),
      Boolean("IsLoginGG", &DataGame::IsLoginGG),
      Cannons(),
      Integer("Coin", &DataGame::Coin),
      Real("CoinUpgradeSpeed", &DataGame::CoinUpgradeSpeed),
      Real("CoinUpgradePower", &DataGame::CoinUpgradePower),
      Boolean("FirstOpen", &DataGame::FirstOpen),
      Booleans("DailyRewardStatus", &DataGame::DailyRewardStatus),
      Integer("LastDay", &DataGame::LastDay),
      Integer("LastOnlineTime", &DataGame::LastOnlineTime),
      Integer("DailyRewardCycleCount", &DataGame::DailyRewardCycleCount),
      Integer("DailyRewardLastTime", &DataGame::DailyRewardLastTime),
      Integer("NumLose", &DataGame::NumLose),
      Integer("NumBallShoot", &DataGame::NumBallShoot),
      Integer("NumUpgradeSpeed", &DataGame::NumUpgradeSpeed),
      Integer("NumBossKill", &DataGame::NumBossKill),
      Integer("NumPlay", &DataGame::NumPlay),
      Booleans("DoneMi", &DataGame::DoneMi),
      Boolean("DoneMi2", &DataGame::DoneMi2),
      Boolean("DoneMi4", &DataGame::DoneMi4),
      Integer("HighScore", &DataGame::HighScore),
      Integer("HighPercent", &DataGame::HighPercent),
      Integer("CurrentLevel", &DataGame::CurrentLevel),
      Real("FirePower", &DataGame::FirePower),
      Integer("FireSpeed", &DataGame::FireSpeed),
  };
  return fields;
}

// The match is exact and case-sensitive, so "CurrenCanon" has to be spelt just as the table has
// it. Returns null for an unknown name, which both callers check.
const Field* Find(std::string_view name) {
  for (const Field& f : Fields())
    if (name == f.Name) return &f;
  return nullptr;
}

}  // namespace

// An empty result means only that the name is unknown; a known field gives a value even when it is
// 0 or an empty list.
std::optional<Json> RecordFieldGet(const DataGame& data, std::string_view field) {
  const Field* f = Find(field);
  if (!f) return std::nullopt;
  return f->Get(data);
}

std::string RecordFieldSet(DataGame& data, std::string_view field, const Json& value) {
  const Field* f = Find(field);
  if (!f) return "no such record field";
  return f->Set(data, value);
}

std::vector<std::string> RecordFieldNames() {
  std::vector<std::string> names;
  names.reserve(Fields().size());
  for (const Field& f : Fields()) names.emplace_back(f.Name);
  return names;
}

// The handlers look names up without the prefix, so "record.Coin" has to arrive as "Coin". They
// ask for the Preference instance on each call instead of holding a reference from registration
// time.
void RegisterRecordState() {
  platform::app::StateProviders::RegisterPrefix(
      "record.",
      [](std::string_view field, std::string& error) {
        std::optional<Json> value = RecordFieldGet(record::Preference::Instance().DataGame, field);
        if (!value) error = "no such record field";
        return value;
      },
      [](std::string_view field, const Json& value) {
        return RecordFieldSet(record::Preference::Instance().DataGame, field, value);
      },
      [] { return RecordFieldNames(); });
}

}  // namespace kelvorin::content
