#pragma once

#include <string_view>

#include "base/base_controller.hpp"

namespace kelvorin::services {

/// The single entry point for the game's analytics events: a name and at most one parameter. No analytics
/// back end is attached; a run started with --events FILE writes each event there (platform EventLog),
/// otherwise events go nowhere.
class AnalyticsController : public base::BaseController {
 public:
  void LogEvent(std::string_view eventName);
  void LogEvent(std::string_view eventName, std::string_view paramName, float paramValue);
  void LogEvent(std::string_view eventName, std::string_view paramName, std::string_view paramValue);
  void FBLogEvent(std::string_view eventName, std::string_view paramName, float paramValue);
};

}  // namespace kelvorin::services
