#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/bridge/backend.hpp"
#include "platform/bridge/bridge_value.hpp"
#include "platform/core/object.hpp"

/// The phone bridge: the only way the game talks to the phone's SDKs.
///
///   auto sdk = BridgeObject::New("com.example.sdk.Entry");          // an object by class name
///   sdk.Call("init", appKey, false);                                 // void call: true when it was made
///   int h = sdk.Call<int>("height");                                 // int, bool, string, object results
///   BridgeObject a = BridgeClass("com.example.Host").GetStatic<BridgeObject>("current");
///   sdk.Call("show", std::make_shared<MyCallback>(...));             // an interface implemented by the game
///
/// A failed call (no back end, unknown class or method, a null object, refused arguments, a result of
/// another kind) returns the default value (false, 0, "", a null object) and logs once per class, member
/// and kind of failure. Everything here is main-thread only except the three Post/Release functions.
namespace kelvorin::platform::bridge {

class BridgeObject;

/// The game's implementation of an SDK interface, known to the SDK side by its interface name. The SDK
/// side calls its methods through Bridge::PostInvoke (from any thread); the calls reach Invoke on the main
/// thread at the start of a frame, before any game code of that frame runs.
class BridgeProxy {
 public:
  /// How many answers the interface's contract allows for one request.
  enum class Answers : uint8_t {
    /// One: later calls are ignored (logged) and the proxy is let go after the first.
    Once,
    /// Any number (listeners).
    Many,
  };

  explicit BridgeProxy(std::string interfaceName, Answers answers = Answers::Once);
  virtual ~BridgeProxy();
  BridgeProxy(const BridgeProxy&) = delete;
  BridgeProxy& operator=(const BridgeProxy&) = delete;

  const std::string& InterfaceName() const { return _interfaceName; }
  Answers AnswerPolicy() const { return _answers; }

  /// Ties the proxy to a game object (the requester). Calls that arrive after that object is destroyed are
  /// dropped with a log line instead of reaching Invoke.
  void SetOwner(const core::Object& owner);
  bool HasOwner() const { return _hasOwner; }
  /// True without an owner.
  bool OwnerAlive() const;

  /// One call from the SDK side, on the main thread. Returns false when the interface has no such method
  /// or the arguments do not fit it (logged once by the bridge).
  virtual bool Invoke(std::string_view method, std::span<const Value> args) = 0;

 private:
  friend class Bridge;
  std::string _interfaceName;
  Answers _answers;
  core::ObjectId _owner;
  bool _hasOwner = false;
  uint64_t _heldId = 0;
};

/// The main-thread side of the bridge: the back end in use, the queue of answers sent by the SDK side and
/// the proxies the SDK side holds.
class Bridge {
 public:
  /// Replaces the back end (nullptr: none, every call fails). Objects made through the previous one read as
  /// null from then on. Installs the frame hook on first use.
  static void SetBackend(std::unique_ptr<Backend> backend);
  static Backend* CurrentBackend();
  /// Grows on every SetBackend.
  static uint64_t BackendGeneration();

  /// Chains BeginFrame in front of whatever core::FrameRunner::Hooks().beginFrame already does. Once per
  /// process; later calls do nothing.
  static void InstallFrameHook();
  /// Phase 0 of a frame (after due stage loads): lets the back end advance by the frame's real seconds,
  /// waits for its threads to post what they hold, then delivers the queue.
  static void BeginFrame();
  /// Runs every queued answer and task in the order they were posted. Answers posted meanwhile wait for
  /// the next frame.
  static void DeliverPending();

  // Any thread.
  /// Queues a call of `method` on the game's proxy `proxy`.
  static void PostInvoke(ProxyRef proxy, std::string method, std::vector<Value> args);
  /// Queues a task to run on the main thread with the answers (typed SDK facades use it).
  static void PostTask(std::function<void()> task);
  /// The SDK side no longer holds `proxy` (queued behind the answers already posted).
  static void ReleaseProxy(ProxyRef proxy);

  // Main thread.
  /// Makes the SDK side hold `proxy` until a matching ReleaseProxy; returns its reference. Passing a proxy
  /// as a call argument does this.
  static ProxyRef Hold(const std::shared_ptr<BridgeProxy>& proxy);
  /// Proxies the SDK side holds now.
  static size_t HeldProxyCount();
  /// Queued answers, tasks and releases.
  static size_t PendingCount();
  static bool IsMainThread();
  /// Drops the back end, the queue and every held proxy (tests, program end).
  static void Reset();
};

namespace detail {

template <class T>
struct IsProxyPtr : std::false_type {};
template <class T>
struct IsProxyPtr<std::shared_ptr<T>> : std::bool_constant<std::is_base_of_v<BridgeProxy, T>> {};

/// The arguments of one call, with the proxies it made the SDK side hold (let go again if the call fails).
class ArgPack {
 public:
  ArgPack() = default;
  ArgPack(const ArgPack&) = delete;
  ArgPack& operator=(const ArgPack&) = delete;
  template <class... A>
  explicit ArgPack(const A&... args) {
    _values.reserve(sizeof...(A));
    (Add(args), ...);
  }
  std::span<const Value> Values() const { return _values; }
  /// After the call: a failed call gives back the holds it took.
  void Finish(bool callOk);

 private:
  template <class T>
  void Add(const T& a);
  void AddProxy(const std::shared_ptr<BridgeProxy>& proxy);
  void AddObject(const BridgeObject& object);
  std::vector<Value> _values;
  std::vector<ProxyRef> _held;
};

void ReportFailure(std::string_view className, std::string_view member, CallStatus status);
void ReportWrongKind(std::string_view className, std::string_view member, ValueKind wanted, ValueKind got);
BridgeObject AdoptObject(InstanceRef ref);
void ReleaseUnwanted(const Value& v);

template <class R>
constexpr ValueKind ResultKindOf() {
  if constexpr (std::is_void_v<R>)
    return ValueKind::Void;
  else if constexpr (std::is_same_v<R, bool>)
    return ValueKind::Bool;
  else if constexpr (std::is_integral_v<R>)
    return ValueKind::Int;
  else if constexpr (std::is_same_v<R, std::string>)
    return ValueKind::String;
  else if constexpr (std::is_same_v<R, BridgeObject>)
    return ValueKind::Object;
  else
    static_assert(sizeof(R) == 0, "bridge results are void, bool, int, std::string or BridgeObject");
}

template <class R>
using CallReturn = std::conditional_t<std::is_void_v<R>, bool, R>;

/// The typed result of a finished call (see the namespace comment for failures).
template <class R>
CallReturn<R> Convert(const CallResult& r, std::string_view className, std::string_view member);

}  // namespace detail

/// A reference to an object on the SDK side. Copies share the reference; the SDK side is told when the
/// last copy goes. A default-made one is null.
class BridgeObject {
 public:
  BridgeObject() = default;

  /// Makes an object of `className` with constructor `args`; null (logged once) when that fails.
  template <class... A>
  static BridgeObject New(std::string_view className, const A&... args) {
    detail::ArgPack pack(args...);
    CallResult r = NewObject(className, pack.Values());
    pack.Finish(r.Ok());
    return detail::Convert<BridgeObject>(r, className, "<init>");
  }

  /// True for a default-made object, and for one made through a back end that has since been replaced.
  bool IsNull() const { return !Ref(); }
  explicit operator bool() const { return !IsNull(); }
  InstanceRef Ref() const;
  std::string ClassName() const;
  /// The object's text form as the SDK side gives it ("null" for a null object).
  std::string ToString() const;

  /// Calls an instance method. R: void (the result then says whether the call was made), bool, an
  /// integer type (32-bit on the SDK side), std::string or BridgeObject.
  template <class R = void, class... A>
  detail::CallReturn<R> Call(std::string_view method, const A&... args) const {
    detail::ArgPack pack(args...);
    CallResult r = CallMethod(method, pack.Values(), detail::ResultKindOf<R>());
    pack.Finish(r.Ok());
    return detail::Convert<R>(r, ClassNameView(), method);
  }
  /// Calls a static method of the object's class.
  template <class R = void, class... A>
  detail::CallReturn<R> CallStatic(std::string_view method, const A&... args) const;

 private:
  struct Holder;
  friend BridgeObject detail::AdoptObject(InstanceRef ref);
  static CallResult NewObject(std::string_view className, std::span<const Value> args);
  CallResult CallMethod(std::string_view method, std::span<const Value> args, ValueKind result) const;
  std::string_view ClassNameView() const;
  std::shared_ptr<Holder> _ref;
};

/// A class on the SDK side, by name: static methods and fields.
class BridgeClass {
 public:
  BridgeClass() = default;
  explicit BridgeClass(std::string className) : _className(std::move(className)) {}

  const std::string& Name() const { return _className; }
  /// Whether the SDK side knows the class.
  bool Exists() const;

  template <class R = void, class... A>
  detail::CallReturn<R> CallStatic(std::string_view method, const A&... args) const {
    detail::ArgPack pack(args...);
    CallResult r = CallStaticMethod(method, pack.Values(), detail::ResultKindOf<R>());
    pack.Finish(r.Ok());
    return detail::Convert<R>(r, _className, method);
  }
  /// Reads a static field; R as for calls (not void).
  template <class R>
  R GetStatic(std::string_view field) const {
    static_assert(!std::is_void_v<R>, "a field has a value");
    CallResult r = GetStaticField(field, detail::ResultKindOf<R>());
    return detail::Convert<R>(r, _className, field);
  }

 private:
  CallResult CallStaticMethod(std::string_view method, std::span<const Value> args, ValueKind result) const;
  CallResult GetStaticField(std::string_view field, ValueKind result) const;
  std::string _className;
};

template <class R, class... A>
detail::CallReturn<R> BridgeObject::CallStatic(std::string_view method, const A&... args) const {
  if (IsNull()) {
    detail::ReportFailure("null", method, CallStatus::NoSuchObject);
    return detail::Convert<R>(CallResult::Failure(CallStatus::NoSuchObject), "null", method);
  }
  return BridgeClass(ClassName()).CallStatic<R>(method, args...);
}

namespace detail {

template <class T>
void ArgPack::Add(const T& a) {
  if constexpr (std::is_same_v<T, bool>) {
    _values.emplace_back(a);
  } else if constexpr (std::is_integral_v<T>) {
    static_assert(sizeof(T) <= sizeof(int32_t), "the SDK side takes 32-bit integers");
    _values.emplace_back(static_cast<int32_t>(a));
  } else if constexpr (std::is_same_v<T, Value>) {
    _values.push_back(a);
  } else if constexpr (std::is_same_v<T, std::nullptr_t>) {
    _values.emplace_back(std::monostate{});
  } else if constexpr (std::is_same_v<T, BridgeObject>) {
    AddObject(a);
  } else if constexpr (IsProxyPtr<T>::value) {
    AddProxy(a);
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    _values.emplace_back(std::string(std::string_view(a)));
  } else {
    static_assert(sizeof(T) == 0, "bridge arguments are bool, int, strings, BridgeObject or proxies");
  }
}

template <class R>
CallReturn<R> Convert(const CallResult& r, std::string_view className, std::string_view member) {
  if (!r.Ok()) {
    ReportFailure(className, member, r.Status);
    if constexpr (std::is_void_v<R>)
      return false;
    else
      return R{};
  }
  if constexpr (std::is_void_v<R>) {
    ReleaseUnwanted(r.Result);
    return true;
  } else {
    constexpr ValueKind wanted = ResultKindOf<R>();
    ValueKind got = KindOf(r.Result);
    if constexpr (wanted == ValueKind::Object) {
      if (got == ValueKind::Object) return AdoptObject(std::get<InstanceRef>(r.Result));
      if (got == ValueKind::Void) return BridgeObject();  // a null object
    } else if constexpr (wanted == ValueKind::Int) {
      if (got == ValueKind::Int) return static_cast<R>(std::get<int32_t>(r.Result));
    } else if constexpr (wanted == ValueKind::Bool) {
      if (got == ValueKind::Bool) return std::get<bool>(r.Result);
    } else if constexpr (wanted == ValueKind::String) {
      if (got == ValueKind::String) return std::get<std::string>(r.Result);
      if (got == ValueKind::Void) return std::string();  // a null string
    }
    ReportWrongKind(className, member, wanted, got);
    ReleaseUnwanted(r.Result);
    return R{};
  }
}

}  // namespace detail

}  // namespace kelvorin::platform::bridge
