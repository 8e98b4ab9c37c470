#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace kelvorin::platform::core {

/// Identity of an engine object: a slot and the generation that slot had when the object took it.
struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;
  constexpr bool operator==(const ObjectId&) const = default;
};

/// Base of nodes and components. Each live object holds a slot in a process-wide table; deleting the
/// object bumps the slot's generation, so handles taken earlier read as empty from then on.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId Id() const { return _id; }
  /// Whether the object with this id still exists.
  static bool IsAlive(ObjectId id);

 private:
  ObjectId _id;
};

namespace detail {
/// The arrays of the table of live objects as IsAlive reads them, kept up to date by Object as the table
/// grows, so that the check every handle makes on every read is inlined.
struct LiveView {
  const uint32_t* generations = nullptr;
  const uint8_t* live = nullptr;
  size_t size = 0;
};
inline constinit LiveView g_liveView;
}  // namespace detail

inline bool Object::IsAlive(ObjectId id) {
  const detail::LiveView& t = detail::g_liveView;
  return id.index != 0 && id.index < t.size && t.live[id.index] != 0 &&
         t.generations[id.index] == id.generation;
}

/// A weak, generation-checked reference to a node or component. It reads as empty once its object has
/// been deleted (destroys take effect at the end of the frame's update steps). Safe to keep across
/// frames and across `co_await`.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}                                                             // NOLINT
  Handle(T* object) : _ptr(object), _id(object ? object->Object::Id() : ObjectId{}) {}  // NOLINT
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Handle(const Handle<U>& other) : Handle(other.Get()) {}  // NOLINT

  /// The object, or nullptr once it is gone.
  T* Get() const { return _ptr && Object::IsAlive(_id) ? _ptr : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Handle& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  void Reset() { *this = Handle(); }

 private:
  T* _ptr = nullptr;
  ObjectId _id;
};

}  // namespace kelvorin::platform::core
