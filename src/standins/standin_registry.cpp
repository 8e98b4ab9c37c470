#include "standins/standin_registry.hpp"

#include <algorithm>
#include <cstdio>

namespace kelvorin::standins {
namespace {

uint32_t NextSerial() {
  static uint32_t serial = 0x1b2c3d;
  // Steps before returning, so the first object gets 0x1b2c5c and prints as its class name
  // followed by "@1b2c5c".
  return serial += 0x1f;
}

}  // namespace

StandInObject::StandInObject(std::string className)
    : _className(std::move(className)), _serial(NextSerial()) {}
StandInObject::~StandInObject() = default;

CallResult StandInObject::Call(StandInRegistry&, std::string_view, std::span<const Value>) {
  return CallResult::Failure(CallStatus::NoSuchMember);
}

std::string StandInObject::ToString() const {
  // Room enough for '@', the eight hex digits of a 32-bit serial and the terminator.
  char hex[16];
  std::snprintf(hex, sizeof hex, "@%x", _serial);
  return _className + hex;
}

StandInClass::~StandInClass() = default;

CallResult StandInClass::New(StandInRegistry&, std::span<const Value>) {
  return CallResult::Failure(CallStatus::NoSuchMember);
}
CallResult StandInClass::CallStatic(StandInRegistry&, std::string_view, std::span<const Value>) {
  return CallResult::Failure(CallStatus::NoSuchMember);
}
CallResult StandInClass::GetStatic(StandInRegistry&, std::string_view) {
  return CallResult::Failure(CallStatus::NoSuchMember);
}

StandInRegistry::StandInRegistry() = default;

StandInRegistry::~StandInRegistry() {
  // Stand-ins with threads finish what they hold before the objects go.
  for (auto& c : _order) c->Settle();
  _objects.clear();
  _classes.clear();
  _order.clear();
}

void StandInRegistry::Register(std::string className, std::shared_ptr<StandInClass> standIn) {
  if (std::find(_order.begin(), _order.end(), standIn) == _order.end()) _order.push_back(standIn);
  _classes[std::move(className)] = std::move(standIn);
}

StandInClass* StandInRegistry::Find(std::string_view className) const {
  auto it = _classes.find(className);
  return it == _classes.end() ? nullptr : it->second.get();
}

InstanceRef StandInRegistry::Track(std::shared_ptr<StandInObject> object) {
  if (!object) return {};
  // Numbers start at 1 and are not reused after Release, so an old reference cannot come to mean a
  // newer object. Tracking the same object twice gives two numbers, and each keeps it alive.
  uint64_t id = _nextRef++;
  _objects.emplace(id, std::move(object));
  return InstanceRef{id};
}

std::shared_ptr<StandInObject> StandInRegistry::Resolve(InstanceRef ref) const {
  auto it = _objects.find(ref.id);
  return it == _objects.end() ? nullptr : it->second;
}

size_t StandInRegistry::CountCalls(std::string_view className, std::string_view member) const {
  // Counts failed calls and static field reads too, but only those still in the log: after 600
  // calls, the oldest 88 are gone.
  return (size_t)std::count_if(_calls.begin(), _calls.end(), [&](const CallRecord& c) {
    return c.ClassName == className && c.Member == member;
  });
}

bool StandInRegistry::HasClass(std::string_view className) {
  return Find(className) != nullptr;
}

CallResult StandInRegistry::NewObject(std::string_view className, std::span<const Value> args) {
  StandInClass* c = Find(className);
  // The log entry is written after the class has answered, so a call made through the registry
  // from inside New is logged before this one.
  CallResult r = c ? c->New(*this, args) : CallResult::Failure(CallStatus::NoSuchClass);
  return Record(className, "<init>", args, std::move(r));
}

void StandInRegistry::Release(InstanceRef object) {
  // An unknown number is ignored. The object itself is destroyed only when no other owner holds
  // it.
  _objects.erase(object.id);
}

std::string StandInRegistry::ClassOf(InstanceRef object) {
  auto o = Resolve(object);
  return o ? o->ClassName() : std::string();
}

std::string StandInRegistry::ToString(InstanceRef object) {
  auto o = Resolve(object);
  return o ? o->ToString() : std::string("null");
}

CallResult StandInRegistry::Call(InstanceRef target, std::string_view method, std::span<const Value> args,
                                 ValueKind) {
  // This shared pointer keeps the object alive through the call, even if the call releases its own
  // reference; ClassName is still read from it afterwards.
  auto o = Resolve(target);
  // With no object there is no class name to log, so the call is filed under "null".
  if (!o) return Record("null", method, args, CallResult::Failure(CallStatus::NoSuchObject));
  CallResult r = o->Call(*this, method, args);
  return Record(o->ClassName(), method, args, std::move(r));
}

CallResult StandInRegistry::CallStatic(std::string_view className, std::string_view method,
                                       std::span<const Value> args, ValueKind) {
  StandInClass* c = Find(className);
  CallResult r = c ? c->CallStatic(*this, method, args) : CallResult::Failure(CallStatus::NoSuchClass);
  return Record(className, method, args, std::move(r));
}

CallResult StandInRegistry::GetStatic(std::string_view className, std::string_view field, ValueKind) {
  StandInClass* c = Find(className);
  CallResult r = c ? c->GetStatic(*this, field) : CallResult::Failure(CallStatus::NoSuchClass);
  return Record(className, field, {}, std::move(r));
}

void StandInRegistry::BeginFrame(float realDelta) {
  for (auto& c : _order) c->BeginFrame(realDelta);
}

void StandInRegistry::Settle() {
  for (auto& c : _order) c->Settle();
}

CallResult StandInRegistry::Record(std::string_view className, std::string_view member,
                                   std::span<const Value> args, CallResult result) {
  // Dropping the oldest entry first keeps the log at CallLogLimit or below.
  if (_calls.size() >= CallLogLimit) _calls.pop_front();
  // Names and arguments are copied because the views and the span point to the caller's memory,
  // which may be gone when the log is read.
  _calls.push_back(CallRecord{std::string(className), std::string(member),
                              std::vector<Value>(args.begin(), args.end()), result.Status});
  return result;
}

}  // namespace kelvorin::standins
