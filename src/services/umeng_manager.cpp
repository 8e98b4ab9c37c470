/*
 * Starts analytics through static calls on the agent class, init first and then the logging
 * switch. The app key must be configured before the node starts.
 */
#include "services/umeng_manager.hpp"

#include "platform/bridge/bridge.hpp"
#include "platform/log/log.hpp"
#include "services/config_values.hpp"

namespace kelvorin::services {

void UmengManager::OnStart() {
  platform::bridge::BridgeClass agent(AgentClass);
  agent.CallStatic("init", ConfigValues::Get().UmengAppKey, Channel);
  platform::log::Error("***********Umeng-ANDROID***********");
  agent.CallStatic("setLogEnabled", false);
}

}  // namespace kelvorin::services
