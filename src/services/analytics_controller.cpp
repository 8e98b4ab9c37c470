/*
 * Forwards each event to the platform event log under a channel name, with a name and at most one
 * parameter. It holds no state, so calls need no order.
 */
#include "services/analytics_controller.hpp"

#include "platform/bridge/event_log.hpp"

namespace kelvorin::services {

using platform::bridge::EventLog;

void AnalyticsController::LogEvent(std::string_view eventName) {
  EventLog::Event("analytics", eventName);
}

void AnalyticsController::LogEvent(std::string_view eventName, std::string_view paramName, float paramValue) {
  EventLog::Event("analytics", eventName, paramName, paramValue);
}

void AnalyticsController::LogEvent(std::string_view eventName, std::string_view paramName,
                                   std::string_view paramValue) {
  EventLog::Event("analytics", eventName, paramName, paramValue);
}

// Differs from the float overload of LogEvent only in its channel, "facebook" instead of
// "analytics".
void AnalyticsController::FBLogEvent(std::string_view eventName, std::string_view paramName,
                                     float paramValue) {
  EventLog::Event("facebook", eventName, paramName, paramValue);
}

}  // namespace kelvorin::services
