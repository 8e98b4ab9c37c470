/*
 * Carries calls to the current Backend and brings its answers back to the main thread. Outgoing
 * proxies are entered in a held table, and the CallResult is turned into a typed value or a logged
 * default. Answers wait in a mutex-guarded inbox that is swapped out and run at the start of a
 * frame. One State holds all of this, plus a generation number that turns objects of an earlier
 * back end null. The first use must come from the main thread, because it fixes which thread that
 * is.
 */
#include "platform/bridge/bridge.hpp"

#include <cassert>
#include <map>
#include <mutex>
#include <thread>

#include "platform/core/frame.hpp"
#include "platform/log/log.hpp"
#include "platform/time/game_time.hpp"

namespace kelvorin::platform::bridge {
namespace {

/// One item of the queue from the SDK side to the main thread.
struct Posted {
  enum class Kind : uint8_t { Invoke, Release, Task };
  Kind kind = Kind::Task;
  ProxyRef proxy;
  std::string method;
  std::vector<Value> args;
  std::function<void()> task;
};

/// A proxy the SDK side holds. After a one-answer proxy has answered (or its owner is gone) the pointer is
/// let go, and the entry stays only to recognise late answers until the SDK side releases it.
struct HeldProxy {
  std::shared_ptr<BridgeProxy> proxy;
  std::string interfaceName;
  int holds = 0;
  bool answered = false;
};

struct State {
  std::unique_ptr<Backend> backend;
  // Stamped into each adopted object; it starts at 1, so a holder's default 0 never counts as
  // live.
  uint64_t generation = 1;
  std::thread::id mainThread = std::this_thread::get_id();
  bool hookInstalled = false;

  std::mutex mutex;  // guards inbox
  std::vector<Posted> inbox;
  std::vector<Posted> draining;  // main thread; keeps its capacity between frames

  // Ordered by id, so nothing depends on hash order.
  std::map<uint64_t, HeldProxy> held;
  uint64_t nextProxyId = 1;
};

State& S() {
  static State state;
  return state;
}

void Enqueue(Posted item) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.inbox.push_back(std::move(item));
}

std::string AnswerName(const HeldProxy& entry, std::string_view method) {
  std::string name = entry.interfaceName;
  name += '.';
  name += method;
  return name;
}

void DeliverInvoke(Posted& item) {
  State& s = S();
  auto it = s.held.find(item.proxy.id);
  if (it == s.held.end()) {
    log::Warning("bridge: an answer " + item.method + Describe(item.args) + " reached callback#" +
                 std::to_string(item.proxy.id) + ", which the SDK side no longer holds; dropped");
    return;
  }
  HeldProxy& entry = it->second;
  if (entry.answered) {
    log::Warning("bridge: a second answer " + AnswerName(entry, item.method) + Describe(item.args) +
                 " to one request; ignored");
    return;
  }
  if (!entry.proxy || !entry.proxy->OwnerAlive()) {
    log::Warning("bridge: " + AnswerName(entry, item.method) + Describe(item.args) +
                 " arrived after its game object was destroyed; dropped");
    // Closes the entry even for a listener, so its later calls stop at the answered check.
    entry.proxy.reset();
    entry.answered = true;
    return;
  }
  // Keep the proxy alive through its own handler, which may let go of everything else.
  std::shared_ptr<BridgeProxy> proxy = entry.proxy;
  // The entry is closed before Invoke: a handler that passes the same proxy to a new request then
  // gets a new id from Hold instead of one already answered.
  if (proxy->AnswerPolicy() == BridgeProxy::Answers::Once) {
    entry.answered = true;
    entry.proxy.reset();
  }
  // An answer that does not fit has still used up a one-answer proxy, since its entry was closed
  // above.
  if (!proxy->Invoke(item.method, item.args))
    log::Once(log::Level::Error, "bridge.invoke." + AnswerName(entry, item.method),
              "bridge: " + AnswerName(entry, item.method) + Describe(item.args) +
                  " does not fit the game's implementation; ignored");
}

void DeliverRelease(const Posted& item) {
  State& s = S();
  auto it = s.held.find(item.proxy.id);
  if (it == s.held.end()) return;
  if (--it->second.holds > 0) return;
  s.held.erase(it);
}

}  // namespace

// ---- BridgeProxy

BridgeProxy::BridgeProxy(std::string interfaceName, Answers answers)
    : _interfaceName(std::move(interfaceName)), _answers(answers) {}

BridgeProxy::~BridgeProxy() = default;

// Keeps the id instead of a pointer, so OwnerAlive can still ask after the object is destroyed.
void BridgeProxy::SetOwner(const core::Object& owner) {
  _owner = owner.Id();
  _hasOwner = true;
}

bool BridgeProxy::OwnerAlive() const {
  return !_hasOwner || core::Object::IsAlive(_owner);
}

// ---- Bridge

void Bridge::SetBackend(std::unique_ptr<Backend> backend) {
  assert(IsMainThread() && "the bridge's back end is set on the main thread");
  State& s = S();
  s.backend = std::move(backend);
  ++s.generation;
  InstallFrameHook();
}

// The bridge keeps ownership; the pointer holds until the next SetBackend or Reset.
Backend* Bridge::CurrentBackend() {
  return S().backend.get();
}
uint64_t Bridge::BackendGeneration() {
  return S().generation;
}

void Bridge::InstallFrameHook() {
  State& s = S();
  if (s.hookInstalled) return;
  s.hookInstalled = true;
  auto& hooks = core::FrameRunner::Hooks();
  // Taken out before the hook is overwritten, then owned by the new lambda; the existing hook runs
  // after the answers are delivered.
  std::function<void()> previous = std::move(hooks.beginFrame);
  hooks.beginFrame = [previous = std::move(previous)] {
    Bridge::BeginFrame();
    if (previous) previous();
  };
}

void Bridge::BeginFrame() {
  State& s = S();
  if (s.backend) {
    s.backend->BeginFrame(time::Time::unscaledDeltaTime());
    s.backend->Settle();
  }
  // With no back end the queue is still delivered, since tasks can be posted without one.
  DeliverPending();
}

void Bridge::DeliverPending() {
  assert(IsMainThread() && "answers from the SDK side run on the main thread only");
  State& s = S();
  {
    // The lock covers only the swap. Handlers run without it and may post; their items land in the
    // inbox, not in the vector being walked.
    std::lock_guard lock(s.mutex);
    if (s.inbox.empty()) return;
    s.draining.swap(s.inbox);
  }
  for (Posted& item : s.draining) {
    switch (item.kind) {
      case Posted::Kind::Invoke:
        DeliverInvoke(item);
        break;
      case Posted::Kind::Release:
        DeliverRelease(item);
        break;
      case Posted::Kind::Task:
        if (item.task) item.task();
        break;
    }
  }
  s.draining.clear();
}

void Bridge::PostInvoke(ProxyRef proxy, std::string method, std::vector<Value> args) {
  Posted item;
  item.kind = Posted::Kind::Invoke;
  item.proxy = proxy;
  item.method = std::move(method);
  item.args = std::move(args);
  Enqueue(std::move(item));
}

void Bridge::PostTask(std::function<void()> task) {
  Posted item;
  item.kind = Posted::Kind::Task;
  item.task = std::move(task);
  Enqueue(std::move(item));
}

void Bridge::ReleaseProxy(ProxyRef proxy) {
  Posted item;
  item.kind = Posted::Kind::Release;
  item.proxy = proxy;
  Enqueue(std::move(item));
}

ProxyRef Bridge::Hold(const std::shared_ptr<BridgeProxy>& proxy) {
  assert(IsMainThread() && "proxies are handed to the SDK side on the main thread");
  if (!proxy) return {};
  State& s = S();
  // A proxy still open under its id shares the entry: passed to two calls, id 1 has holds 2 and
  // needs two releases. Once its entry has let go of it, the pointer comparison fails and the
  // proxy gets a new id, so late answers to the old request stay recognisable.
  if (proxy->_heldId != 0) {
    auto it = s.held.find(proxy->_heldId);
    if (it != s.held.end() && it->second.proxy == proxy) {
      ++it->second.holds;
      return ProxyRef{proxy->_heldId};
    }
  }
  uint64_t id = s.nextProxyId++;
  HeldProxy& entry = s.held[id];
  entry.proxy = proxy;
  entry.interfaceName = proxy->InterfaceName();
  entry.holds = 1;
  proxy->_heldId = id;
  return ProxyRef{id};
}

size_t Bridge::HeldProxyCount() {
  return S().held.size();
}

size_t Bridge::PendingCount() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  return s.inbox.size();
}

bool Bridge::IsMainThread() {
  return std::this_thread::get_id() == S().mainThread;
}

void Bridge::Reset() {
  State& s = S();
  // The back end's threads may still post while it shuts down; drop it first, then the queue.
  s.backend.reset();
  ++s.generation;
  {
    std::lock_guard lock(s.mutex);
    s.inbox.clear();
  }
  s.draining.clear();
  // Proxies the game still owns go back to the unheld state. nextProxyId is kept, so an id from
  // before the reset never names a proxy held after it.
  for (auto& [id, entry] : s.held)
    if (entry.proxy) entry.proxy->_heldId = 0;
  s.held.clear();
}

// ---- calls

struct BridgeObject::Holder {
  InstanceRef ref;
  std::string className;
  uint64_t generation = 0;
  bool Live() const { return generation == Bridge::BackendGeneration(); }
  // Instance ids belong to the back end that issued them; releasing a stale one into its successor
  // could hit an unrelated object with the same number.
  ~Holder() {
    if (Live())
      if (Backend* backend = Bridge::CurrentBackend()) backend->Release(ref);
  }
};

namespace detail {

void ArgPack::AddProxy(const std::shared_ptr<BridgeProxy>& proxy) {
  ProxyRef ref = Bridge::Hold(proxy);
  _values.emplace_back(ref);
  if (ref) _held.push_back(ref);
}

// An object of a replaced back end goes out as null, because Ref() checks the generation.
void ArgPack::AddObject(const BridgeObject& object) {
  _values.emplace_back(object.Ref());
}

void ArgPack::Finish(bool callOk) {
  if (callOk) return;
  // The SDK side never saw these: give the holds back at once.
  for (ProxyRef ref : _held) {
    // Runs the release directly instead of queueing it; a proxy also held by an earlier call only
    // drops from 2 holds to 1.
    Posted item;
    item.kind = Posted::Kind::Release;
    item.proxy = ref;
    DeliverRelease(item);
  }
  _held.clear();
}

// The status is part of the key, so a member that is first refused and later called without a back
// end logs each failure once.
void ReportFailure(std::string_view className, std::string_view member, CallStatus status) {
  std::string key = "bridge.fail.";
  key += className;
  key += '.';
  key += member;
  key += '.';
  key += StatusName(status);
  std::string text = "bridge: ";
  text += className;
  text += '.';
  text += member;
  text += " failed: ";
  text += StatusName(status);
  log::Once(log::Level::Error, key, text);
}

// The key leaves out the kinds: a member logs its first mismatch only, whatever kind it answers
// later.
void ReportWrongKind(std::string_view className, std::string_view member, ValueKind wanted, ValueKind got) {
  std::string key = "bridge.kind.";
  key += className;
  key += '.';
  key += member;
  std::string text = "bridge: ";
  text += className;
  text += '.';
  text += member;
  text += " answered ";
  text += KindName(got);
  text += " where ";
  text += KindName(wanted);
  text += " was expected";
  log::Once(log::Level::Error, key, text);
}

// For results no BridgeObject takes over, such as an object answered to a void call; the null
// reference needs no release.
void ReleaseUnwanted(const Value& v) {
  if (auto* ref = std::get_if<InstanceRef>(&v); ref && *ref)
    if (Backend* backend = Bridge::CurrentBackend()) backend->Release(*ref);
}

// Takes over the reference: the last copy of the returned object releases it if the back end is
// still the same. The class name is read once here, so log texts can name it even after a
// replacement.
BridgeObject AdoptObject(InstanceRef ref) {
  BridgeObject object;
  if (!ref) return object;
  auto holder = std::make_shared<BridgeObject::Holder>();
  holder->ref = ref;
  holder->generation = Bridge::BackendGeneration();
  if (Backend* backend = Bridge::CurrentBackend()) holder->className = backend->ClassOf(ref);
  object._ref = std::move(holder);
  return object;
}

}  // namespace detail

InstanceRef BridgeObject::Ref() const {
  return _ref && _ref->Live() ? _ref->ref : InstanceRef{};
}

std::string BridgeObject::ClassName() const {
  return std::string(ClassNameView());
}

// The view points into the shared holder and lasts only while a copy of the object does.
std::string_view BridgeObject::ClassNameView() const {
  return _ref ? std::string_view(_ref->className) : std::string_view("null");
}

std::string BridgeObject::ToString() const {
  InstanceRef ref = Ref();
  Backend* backend = Bridge::CurrentBackend();
  if (!ref || !backend) return "null";
  return backend->ToString(ref);
}

CallResult BridgeObject::NewObject(std::string_view className, std::span<const Value> args) {
  Backend* backend = Bridge::CurrentBackend();
  if (!backend) return CallResult::Failure(CallStatus::NoBackend);
  return backend->NewObject(className, args);
}

CallResult BridgeObject::CallMethod(std::string_view method, std::span<const Value> args,
                                    ValueKind result) const {
  Backend* backend = Bridge::CurrentBackend();
  // Checked before the object: with no back end, a null object reports NoBackend, not
  // NoSuchObject.
  if (!backend) return CallResult::Failure(CallStatus::NoBackend);
  InstanceRef ref = Ref();
  if (!ref) return CallResult::Failure(CallStatus::NoSuchObject);
  return backend->Call(ref, method, args, result);
}

// Gives false without a back end and, unlike the calls, logs nothing.
bool BridgeClass::Exists() const {
  Backend* backend = Bridge::CurrentBackend();
  return backend && backend->HasClass(_className);
}

CallResult BridgeClass::CallStaticMethod(std::string_view method, std::span<const Value> args,
                                         ValueKind result) const {
  Backend* backend = Bridge::CurrentBackend();
  if (!backend) return CallResult::Failure(CallStatus::NoBackend);
  return backend->CallStatic(_className, method, args, result);
}

CallResult BridgeClass::GetStaticField(std::string_view field, ValueKind result) const {
  Backend* backend = Bridge::CurrentBackend();
  if (!backend) return CallResult::Failure(CallStatus::NoBackend);
  return backend->GetStatic(_className, field, result);
}

}  // namespace kelvorin::platform::bridge
