/*
 * Runs coroutines that pause on waits and are resumed by the scheduler at set points of the frame.
 * Start runs a routine at once up to its first wait; the awaiter then calls Suspend, which stores
 * the innermost coroutine and what it waits for. The Resume methods scan the states for waits that
 * are due and continue them through RunState. Stopped states stay in the list until no pass is
 * active, because passes walk it by index.
 */
#include "platform/routine/routine.hpp"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/time/game_time.hpp"

namespace kelvorin::platform::routine {

using time::Time;

// Bookkeeping for one started routine. root is the outermost coroutine, whose frame the scheduler
// destroys; leaf is the innermost suspended one, where execution continues.
struct RoutineState : core::PooledAllocation {
  uint64_t id = 0;
  core::ObjectId owner;
  Routine::Handle root;
  std::coroutine_handle<> leaf;
  WaitDesc wait;
  int64_t suspendedFrame = 0;
  uint64_t suspendedPass = 0;
  bool running = false;
  bool stopped = false;
};

struct Scheduler::Impl {
  std::vector<std::unique_ptr<RoutineState>> states;
  uint64_t nextId = 1;
  uint64_t pass = 0;  // bumped at each resume pass, so a wait begun in a pass is not resumed by it
  uint64_t currentPass = 0;
  int depth = 0;  // nesting of resume passes
};

// Awaiting a nested routine passes on the shared state, so a wait inside it reaches the same
// entry. Returning its handle starts it immediately, without a trip through the scheduler.
std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  _handle.promise().state = parent.promise().state;
  _handle.promise().continuation = parent;
  return _handle;
}

// A finished nested routine continues its parent directly. A root has no continuation, so the
// no-op handle returns control to RunState.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  if (h.promise().continuation) return h.promise().continuation;
  return std::noop_coroutine();
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
  Scheduler::Instance().Suspend(h.promise().state, h, std::move(desc));
}

WaitAwaiter Wait(float seconds) {
  // The deadline is fixed when Wait is called, not when it is awaited: 0.5 seconds requested at
  // 12.0 is due in the first ResumeFrame whose time is at least 12.5.
  return WaitAwaiter{WaitDesc{WaitKind::Seconds, Time::timeAsDouble() + (double)seconds, {}}};
}
WaitAwaiter WaitRealtime(float seconds) {
  return WaitAwaiter{WaitDesc{WaitKind::RealSeconds, Time::unscaledTimeAsDouble() + (double)seconds, {}}};
}
WaitAwaiter NextFrame() {
  return WaitAwaiter{WaitDesc{WaitKind::NextFrame, 0.0, {}}};
}
WaitAwaiter EndOfFrame() {
  return WaitAwaiter{WaitDesc{WaitKind::EndOfFrame, 0.0, {}}};
}
WaitAwaiter NextFixedStep() {
  return WaitAwaiter{WaitDesc{WaitKind::FixedStep, 0.0, {}}};
}
WaitAwaiter Until(std::function<bool()> predicate) {
  return WaitAwaiter{WaitDesc{WaitKind::Until, 0.0, std::move(predicate)}};
}

Scheduler& Scheduler::Instance() {
  static Scheduler scheduler;
  return scheduler;
}

Scheduler::Scheduler() : _impl(new Impl) {}
Scheduler::~Scheduler() {
  Clear();
  delete _impl;
}

RoutineHandle Scheduler::Start(core::ObjectId owner, Routine routine) {
  if (!routine.Valid()) return {};
  auto state = std::make_unique<RoutineState>();
  state->id = _impl->nextId++;
  state->owner = owner;
  state->root = routine.Release();
  state->root.promise().state = state.get();
  state->leaf = state->root;
  // The raw pointer stays good when the vector grows, since the states are separate heap objects.
  RoutineState* raw = state.get();
  _impl->states.push_back(std::move(state));
  RunState(*raw);
  // A routine that ended or was stopped before its first wait yields an empty handle.
  if (raw->root && !raw->stopped) return RoutineHandle{raw->id};
  if (_impl->depth == 0) Collect();
  return {};
}

void Scheduler::Suspend(RoutineState* state, std::coroutine_handle<> leaf, WaitDesc desc) {
  state->leaf = leaf;
  state->wait = std::move(desc);
  state->suspendedFrame = Time::frameCount();
  // Outside a pass this is 0, which no pass number equals as they start at 1.
  state->suspendedPass = _impl->currentPass;
}

void Scheduler::RunState(RoutineState& state) {
  if (state.stopped || !state.root) return;
  state.running = true;
  // Cleared before resuming, since the coroutine may store its next wait during resume.
  state.wait = WaitDesc{};
  state.leaf.resume();
  state.running = false;
  // A routine stopped while it was running is destroyed here, once it has suspended or finished.
  if (state.stopped || state.root.done()) {
    state.root.destroy();
    state.root = {};
    state.stopped = true;
  }
}

void Scheduler::Stop(RoutineHandle handle) {
  for (auto& s : _impl->states) {
    if (s->id != handle.id || s->stopped) continue;
    s->stopped = true;
    // Destroying a coroutine that is executing is undefined behaviour, so a running one is merely
    // marked and RunState finishes the job.
    if (!s->running && s->root) {
      s->root.destroy();
      s->root = {};
    }
  }
  if (_impl->depth == 0) Collect();
}

void Scheduler::StopOwnedBy(core::ObjectId owner) {
  for (auto& s : _impl->states) {
    if (!(s->owner == owner) || s->stopped) continue;
    s->stopped = true;
    if (!s->running && s->root) {
      s->root.destroy();
      s->root = {};
    }
  }
  if (_impl->depth == 0) Collect();
}

bool Scheduler::IsRunning(RoutineHandle handle) const {
  for (auto& s : _impl->states)
    if (s->id == handle.id) return !s->stopped;
  return false;
}

size_t Scheduler::Count() const {
  return (size_t)std::count_if(_impl->states.begin(), _impl->states.end(),
                               [](auto& s) { return !s->stopped; });
}

size_t Scheduler::CountOwnedBy(core::ObjectId owner) const {
  return (size_t)std::count_if(_impl->states.begin(), _impl->states.end(),
                               [&](auto& s) { return !s->stopped && s->owner == owner; });
}

template <class Due>
void Scheduler::ResumeWhere(WaitKind kind, Due&& due) {
  ++_impl->depth;
  uint64_t pass = ++_impl->pass;
  uint64_t outer = _impl->currentPass;
  _impl->currentPass = pass;
  // Sequences started during this pass are appended and not visited by it.
  size_t count = _impl->states.size();
  for (size_t i = 0; i < count; ++i) {
    RoutineState* s = _impl->states[i].get();
    // Running routines are skipped because a pass can be started from inside a routine, and
    // resuming a coroutine that is not suspended is invalid.
    if (s->stopped || s->running || s->wait.kind != kind) continue;
    if (s->suspendedPass == pass) continue;
    if (!due(*s)) continue;
    RunState(*s);
  }
  // After a nested pass, further waits must again carry the outer pass's number.
  _impl->currentPass = outer;
  --_impl->depth;
  if (_impl->depth == 0) Collect();
}

void Scheduler::ResumeFixedStep() {
  ResumeWhere(WaitKind::FixedStep, [](RoutineState&) { return true; });
}

void Scheduler::ResumeFrame() {
  int64_t frame = Time::frameCount();
  double now = Time::timeAsDouble();
  double realNow = Time::unscaledTimeAsDouble();
  // Holding the depth up delays Collect until all four passes are over. Each pass has its own
  // number, so a routine resumed by the NextFrame pass that then begins a time wait already due
  // continues in this same call.
  ++_impl->depth;
  ResumeWhere(WaitKind::NextFrame, [&](RoutineState& s) { return s.suspendedFrame < frame; });
  ResumeWhere(WaitKind::Seconds, [&](RoutineState& s) { return now >= s.wait.until; });
  ResumeWhere(WaitKind::RealSeconds, [&](RoutineState& s) { return realNow >= s.wait.until; });
  ResumeWhere(WaitKind::Until, [&](RoutineState& s) {
    // The frame test delays the first check of a condition to a later frame, even if it already
    // holds. An empty predicate counts as true.
    return s.suspendedFrame < frame && (!s.wait.predicate || s.wait.predicate());
  });
  --_impl->depth;
  if (_impl->depth == 0) Collect();
}

void Scheduler::ResumeEndOfFrame() {
  ResumeWhere(WaitKind::EndOfFrame, [](RoutineState&) { return true; });
}

void Scheduler::Collect() {
  auto& v = _impl->states;
  // Running states are kept because RunState still uses them further up the call stack. remove_if
  // preserves order, so routines are visited in the order they were started.
  v.erase(std::remove_if(v.begin(), v.end(), [](auto& s) { return s->stopped && !s->running; }), v.end());
}

void Scheduler::Clear() {
  for (auto& s : _impl->states) {
    if (s->root && !s->running) s->root.destroy();
    s->root = {};
    s->stopped = true;
  }
  if (_impl->depth == 0) _impl->states.clear();
}

}  // namespace kelvorin::platform::routine
