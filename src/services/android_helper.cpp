/*
 * Creates the SDK's entry object, polls for the host activity and, once it exists, passes it to
 * the SDK and starts the ads. Start-up runs from OnStart through Init into a routine that gives up
 * the frame between checks. The ad wrappers reach the same entry object through a static accessor.
 */
#include "services/android_helper.hpp"

#include <string>

#include "platform/core/scene.hpp"
#include "platform/log/log.hpp"
#include "services/ads_manager.hpp"
#include "services/config_values.hpp"

namespace kelvorin::services {

namespace bridge = platform::bridge;
namespace log = platform::log;
using platform::core::Handle;

Handle<AndroidHelper> AndroidHelper::Ins;
int32_t AndroidHelper::isScreenFlowSea = 0;

void AndroidHelper::OnCreate() {
  Ins = this;
}

void AndroidHelper::OnStart() {
  platform::core::Scene::Instance().MarkPersistent(GetNode());
  Init();
}

void AndroidHelper::OnDestroy() {
  // Clears the shared handle only if it still points here, so a newer helper keeps its own.
  if (Ins == this) Ins.Reset();
}

const bridge::BridgeObject& AndroidHelper::GetSDKJavaObject() {
  if (sDKJavaObject.IsNull()) sDKJavaObject = bridge::BridgeObject::New(SdkClassName);
  return sDKJavaObject;
}

const bridge::BridgeClass& AndroidHelper::HostActivityClass() {
  // A separate flag records the lookup, so it runs once whatever it returned.
  if (!_hostClassLooked) {
    hostActivityClass = bridge::BridgeClass(ConfigValues::Get().HostActivityClass);
    _hostClassLooked = true;
  }
  return hostActivityClass;
}

void AndroidHelper::Init() {
  sDKJavaObject = GetSDKJavaObject();
  StartRoutine(WaitForInitFinished());
}

platform::routine::Routine AndroidHelper::WaitForInitFinished() {
  InitFinished = false;
  for (;;) {
    // Read again on every pass, since the activity may appear only some frames after start; there
    // is no limit on the wait.
    Context = HostActivityClass().GetStatic<bridge::BridgeObject>("currentActivity");
    if (!Context.IsNull()) break;
    log::Error("Context = null");
    co_await platform::routine::NextFrame();
  }
  log::Error("Context != null=================" + Context.ToString());
  log::Error("Context != null=================" + Context.ToString());
  // The SDK gets its context before InitAd registers anything with it.
  sDKJavaObject.Call("setContext", Context, false);
  InitFinished = true;
  if (AdsManager::Ins)
    AdsManager::Ins->InitAd();
  else
    log::Once(log::Level::Error, "androidhelper.noads", "AndroidHelper: no AdsManager to start");
}

void AndroidHelper::DetectionFullSceen() {
  // Asks the SDK to measure first, then reads the result. The member is used directly, so
  // GetSDKJavaObject must have filled it before, as Init does.
  sDKJavaObject.Call("setNotchInScreenResult");
  log::Error("isScreenFlowSea************");
  isScreenFlowSea = sDKJavaObject.Call<int32_t>("getNotchInScreenResult");
  log::Error("isScreenFlowSea======================" + std::to_string(isScreenFlowSea));
  GetFlowSea = true;
  log::Error("将刘海高度设置为**********isScreenFlowSea");
}

const bridge::BridgeObject& AndroidHelper::SdkObject() {
  if (Ins) return Ins->GetSDKJavaObject();
  log::Once(log::Level::Error, "androidhelper.none", "ad SDK: no AndroidHelper holds the SDK object");
  // Static, because the function returns a reference that has to outlive the call.
  static const bridge::BridgeObject null;
  return null;
}

}  // namespace kelvorin::services
