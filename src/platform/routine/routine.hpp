#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "platform/core/block_pool.hpp"
#include "platform/core/object.hpp"

/// Timed sequences: C++20 coroutines owned by a component (see core::Component::StartRoutine).
///
///   Routine Blink() {
///     co_await Wait(0.5f);          // scaled game seconds, resumes after the frame's updates
///     co_await NextFrame();
///     co_await Until([&] { return ready; });
///     co_await OtherRoutine();      // runs a nested sequence to its end
///   }
///
/// A sequence runs synchronously to its first wait when started. It stops when its owner's node is
/// deactivated or destroyed, or by StopAllRoutines; stopping destroys the coroutine frame (locals are
/// destroyed, nothing after the wait runs).
namespace kelvorin::platform::routine {

struct RoutineState;

class [[nodiscard]] Routine {
 public:
  struct FinalAwaiter;
  struct promise_type {
    // Coroutine frames come from the block pool: a sequence started per hit allocates nothing once warm.
    static void* operator new(size_t bytes) { return core::AllocateBlock(bytes); }
    static void operator delete(void* frame, size_t bytes) noexcept { core::FreeBlock(frame, bytes); }
    RoutineState* state = nullptr;
    std::coroutine_handle<> continuation;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept;
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : _handle(h) {}
  Routine(Routine&& o) noexcept : _handle(std::exchange(o._handle, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Destroy();
      _handle = std::exchange(o._handle, {});
    }
    return *this;
  }
  ~Routine() { Destroy(); }

  /// Gives up ownership of the coroutine frame (the scheduler takes it).
  Handle Release() { return std::exchange(_handle, {}); }
  bool Valid() const { return (bool)_handle; }

  // Awaiting a Routine from another one runs it nested, to its end, in the caller's place.
  bool await_ready() const noexcept { return !_handle || _handle.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() const noexcept {}
  };

 private:
  void Destroy() {
    if (_handle) _handle.destroy();
    _handle = {};
  }
  Handle _handle;
};

inline Routine::FinalAwaiter Routine::promise_type::final_suspend() noexcept {
  return {};
}

/// Identifies a running sequence; stays safe to use after it ended.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

enum class WaitKind { None, Seconds, RealSeconds, NextFrame, EndOfFrame, FixedStep, Until };

/// The wait a suspended sequence is in.
struct WaitDesc {
  WaitKind kind = WaitKind::None;
  double until = 0.0;
  std::function<bool()> predicate;
};

/// Base of every awaitable wait.
struct WaitAwaiter {
  WaitDesc desc;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

/// Resumes after `seconds` of scaled game time, in the first pass after the updates whose game time has
/// reached the start plus `seconds` (one-frame precision; frozen while the time scale is 0).
WaitAwaiter Wait(float seconds);
/// As Wait, in real (unscaled) seconds.
WaitAwaiter WaitRealtime(float seconds);
/// Resumes in the next frame, after its updates.
WaitAwaiter NextFrame();
/// Resumes after this frame is rendered.
WaitAwaiter EndOfFrame();
/// Resumes after the next fixed physics step (0.02 s of game time).
WaitAwaiter NextFixedStep();
/// Resumes in the first pass after the updates, from the next frame on, in which `predicate` holds.
WaitAwaiter Until(std::function<bool()> predicate);

/// Runs every sequence. The frame runner calls the Resume* passes at the frame's fixed points.
class Scheduler {
 public:
  static Scheduler& Instance();

  /// Starts `routine` for `owner`, running it to its first wait. Returns an empty handle if it ended there.
  RoutineHandle Start(core::ObjectId owner, Routine routine);
  /// Stops one sequence. Safe from inside the sequence itself (it is destroyed once it suspends).
  void Stop(RoutineHandle handle);
  /// Stops every sequence of `owner`.
  void StopOwnedBy(core::ObjectId owner);
  bool IsRunning(RoutineHandle handle) const;
  /// Sequences alive now.
  size_t Count() const;
  size_t CountOwnedBy(core::ObjectId owner) const;

  void ResumeFixedStep();
  /// Phase after the updates: one-frame, second and condition waits.
  void ResumeFrame();
  void ResumeEndOfFrame();
  /// Destroys every sequence (tests, program end).
  void Clear();

  // Used by the awaitables.
  void Suspend(RoutineState* state, std::coroutine_handle<> leaf, WaitDesc desc);

 private:
  Scheduler();
  ~Scheduler();
  template <class Due>
  void ResumeWhere(WaitKind kind, Due&& due);
  void RunState(RoutineState& state);
  void Collect();
  struct Impl;
  Impl* _impl;
};

}  // namespace kelvorin::platform::routine
