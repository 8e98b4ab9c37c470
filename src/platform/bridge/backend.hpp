#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/bridge/bridge_value.hpp"

namespace kelvorin::platform::bridge {

/// The SDK side of the bridge. On a phone it would wrap JNI (classes looked up by name, global references,
/// method signatures built from the argument kinds and the expected result kind); on the desktop the
/// registry of stand-ins implements it. Every call comes from the main thread. A back end that answers
/// from other threads does so only through Bridge::PostInvoke / PostTask / ReleaseProxy.
class Backend {
 public:
  virtual ~Backend() = default;

  virtual bool HasClass(std::string_view className) = 0;
  /// A new object of `className` made with `args`; a failure status when the class is unknown or refuses.
  virtual CallResult NewObject(std::string_view className, std::span<const Value> args) = 0;
  /// The game dropped its last reference to `object`.
  virtual void Release(InstanceRef object) = 0;
  /// The class name of a live object ("" when unknown).
  virtual std::string ClassOf(InstanceRef object) = 0;
  /// The object's text form (Java's toString), "null" for a dead one.
  virtual std::string ToString(InstanceRef object) = 0;

  /// Instance and static calls and static field reads. `result` is the kind the caller expects back, as a
  /// JNI back end needs it to pick the call and the signature; a stand-in may answer with any kind and
  /// the front end checks it.
  virtual CallResult Call(InstanceRef target, std::string_view method, std::span<const Value> args,
                          ValueKind result) = 0;
  virtual CallResult CallStatic(std::string_view className, std::string_view method,
                                std::span<const Value> args, ValueKind result) = 0;
  virtual CallResult GetStatic(std::string_view className, std::string_view field, ValueKind result) = 0;

  /// Once per frame on the main thread, before queued answers are delivered. `realDelta` is the frame's
  /// real (unscaled) seconds.
  virtual void BeginFrame(float realDelta) { (void)realDelta; }
  /// Blocks until every answer the back end's own threads have in hand has been posted, so that an answer
  /// sent in one frame reaches the game at the start of the next one, whatever the thread timing.
  virtual void Settle() {}
};

}  // namespace kelvorin::platform::bridge
