#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bridge/backend.hpp"

namespace kelvorin::standins {

// The bridge's values and calls, which every stand-in speaks.
using platform::bridge::ArgsMatch;
using platform::bridge::Backend;
using platform::bridge::CallResult;
using platform::bridge::CallStatus;
using platform::bridge::InstanceRef;
using platform::bridge::ProxyRef;
using platform::bridge::Value;
using platform::bridge::ValueKind;

class StandInRegistry;

/// One object on the SDK side of the desktop build.
class StandInObject {
 public:
  explicit StandInObject(std::string className);
  virtual ~StandInObject();
  const std::string& ClassName() const { return _className; }
  /// An instance call, on the main thread. The default knows no method.
  virtual CallResult Call(StandInRegistry& registry, std::string_view method, std::span<const Value> args);
  /// As Java prints an object: the class name, '@', a hexadecimal serial.
  virtual std::string ToString() const;

 private:
  std::string _className;
  uint32_t _serial;
};

/// A class on the SDK side of the desktop build: what `new`, static calls and static fields answer. The
/// defaults know nothing.
class StandInClass {
 public:
  virtual ~StandInClass();
  /// A new object (an InstanceRef from StandInRegistry::Track) or a failure.
  virtual CallResult New(StandInRegistry& registry, std::span<const Value> args);
  virtual CallResult CallStatic(StandInRegistry& registry, std::string_view method,
                                std::span<const Value> args);
  virtual CallResult GetStatic(StandInRegistry& registry, std::string_view field);
  /// Once per frame, main thread, `realDelta` real seconds.
  virtual void BeginFrame(float realDelta) { (void)realDelta; }
  /// See Backend::Settle.
  virtual void Settle() {}
};

/// The desktop back end: classes written in C++ that answer by class and member name.
class StandInRegistry final : public Backend {
 public:
  struct CallRecord {
    std::string ClassName;
    /// "<init>" for object creation, the method or field name otherwise.
    std::string Member;
    std::vector<Value> Args;
    CallStatus Status = CallStatus::Ok;
  };
  /// The call log keeps this many of the latest calls.
  static constexpr size_t CallLogLimit = 512;

  StandInRegistry();
  ~StandInRegistry() override;

  /// Makes `stand-in` answer for `className` (replacing an earlier one). One stand-in may serve several
  /// names.
  void Register(std::string className, std::shared_ptr<StandInClass> standIn);
  StandInClass* Find(std::string_view className) const;

  /// A new reference to `object`, to return as an object result. Each reference is released on its own.
  InstanceRef Track(std::shared_ptr<StandInObject> object);
  /// The object behind a reference the game passed in, or nullptr.
  std::shared_ptr<StandInObject> Resolve(InstanceRef ref) const;
  size_t LiveReferences() const { return _objects.size(); }

  /// Every call that came through, oldest first (bounded by CallLogLimit).
  const std::deque<CallRecord>& Calls() const { return _calls; }
  size_t CountCalls(std::string_view className, std::string_view member) const;
  void ClearCalls() { _calls.clear(); }

  bool HasClass(std::string_view className) override;
  CallResult NewObject(std::string_view className, std::span<const Value> args) override;
  void Release(InstanceRef object) override;
  std::string ClassOf(InstanceRef object) override;
  std::string ToString(InstanceRef object) override;
  CallResult Call(InstanceRef target, std::string_view method, std::span<const Value> args,
                  ValueKind result) override;
  CallResult CallStatic(std::string_view className, std::string_view method, std::span<const Value> args,
                        ValueKind result) override;
  CallResult GetStatic(std::string_view className, std::string_view field, ValueKind result) override;
  void BeginFrame(float realDelta) override;
  void Settle() override;

 private:
  CallResult Record(std::string_view className, std::string_view member, std::span<const Value> args,
                    CallResult result);
  std::map<std::string, std::shared_ptr<StandInClass>, std::less<>> _classes;
  /// Each stand-in once, in registration order.
  std::vector<std::shared_ptr<StandInClass>> _order;
  std::map<uint64_t, std::shared_ptr<StandInObject>> _objects;
  uint64_t _nextRef = 1;
  std::deque<CallRecord> _calls;
};

}  // namespace kelvorin::standins
