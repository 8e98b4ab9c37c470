/*
 * Keeps stage builders by name and runs one when its stage is loaded. LoadNow unloads the old
 * scene and builds at once; LoadAsync queues a StageLoad that the caller can poll, and
 * ProcessPending, called once a frame, later passes it to LoadNow. Builders, queue and active name
 * share one static StageState.
 */
#include "platform/core/stages.hpp"

#include <deque>
#include <map>

#include "platform/core/scene.hpp"
#include "platform/log/log.hpp"

namespace kelvorin::platform::core {
namespace {

struct StageState {
  std::map<std::string, StageBuilder, std::less<>> builders;
  std::deque<std::shared_ptr<StageLoad>> pending;
  std::string active;
};

// Kept outside StageState, so Clear leaves the observer installed.
std::function<void(std::string_view)>& RequestObserver() {
  static std::function<void(std::string_view)> observer;
  return observer;
}

StageState& State() {
  static StageState state;
  return state;
}

}  // namespace

void Stages::Register(std::string name, StageBuilder builder) {
  State().builders[std::move(name)] = std::move(builder);
}

bool Stages::Has(std::string_view name) {
  return State().builders.find(name) != State().builders.end();
}

std::shared_ptr<const StageLoad> Stages::LoadAsync(std::string_view name) {
  auto load = std::make_shared<StageLoad>();
  load->_name = std::string(name);
  if (!Has(name)) {
    log::Error("Stage not found: " + std::string(name));
    return load;
  }
  State().pending.push_back(load);
  if (RequestObserver()) RequestObserver()(name);
  return load;
}

void Stages::SetRequestObserver(std::function<void(std::string_view)> observer) {
  RequestObserver() = std::move(observer);
}

bool Stages::LoadNow(std::string_view name) {
  StageState& s = State();
  auto it = s.builders.find(name);
  if (it == s.builders.end()) {
    log::Error("Stage not found: " + std::string(name));
    return false;
  }
  Scene::Instance().UnloadNonPersistent();
  // Set before the builder runs, so code inside it already reads the new name from ActiveName.
  s.active = std::string(name);
  Scene::BuildScope scope;
  it->second();
  return true;
}

const std::string& Stages::ActiveName() {
  return State().active;
}

void Stages::ProcessPending() {
  StageState& s = State();
  if (s.pending.empty()) return;
  std::shared_ptr<StageLoad> front = s.pending.front();
  // Only the front load counts down. Two loads requested together, each starting at 2, finish on
  // the second and the fourth call.
  if (--front->_framesLeft > 0) {
    front->_progress = 0.9f;
    return;
  }
  // Popped before building, so a builder may call LoadAsync or Clear without disturbing this load;
  // `front` keeps it alive.
  s.pending.pop_front();
  LoadNow(front->_name);
  front->_progress = 1.f;
  front->_done = true;
}

void Stages::Clear() {
  State().pending.clear();
  State().active.clear();
}

}  // namespace kelvorin::platform::core
