#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace kelvorin::platform::ui {

/// A list of listeners invoked in the order they were added (a button's click, a slider's value). A
/// listener may add or remove listeners, or clear the list, while the event runs: listeners added during
/// an invocation are first called by the next one, and clearing stops the running one after the current
/// listener. Invoking allocates nothing.
template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  /// Returns an id for RemoveListener.
  int AddListener(Listener listener) {
    _listeners.push_back({++_nextId, std::make_shared<Listener>(std::move(listener))});
    return _nextId;
  }
  void RemoveListener(int id) {
    for (size_t i = 0; i < _listeners.size(); ++i)
      if (_listeners[i].id == id) {
        _listeners.erase(_listeners.begin() + (std::ptrdiff_t)i);
        ++_generation;
        return;
      }
  }
  void RemoveAllListeners() {
    if (_listeners.empty()) return;
    _listeners.clear();
    ++_generation;
  }
  size_t ListenerCount() const { return _listeners.size(); }

  void Invoke(Args... args) {
    uint64_t generation = _generation;
    size_t count = _listeners.size();
    for (size_t i = 0; i < count && generation == _generation; ++i) {
      std::shared_ptr<Listener> keep = _listeners[i].fn;  // survives a clear from inside the call
      if (*keep) (*keep)(args...);
    }
  }

 private:
  struct Entry {
    int id;
    std::shared_ptr<Listener> fn;
  };
  std::vector<Entry> _listeners;
  uint64_t _generation = 0;
  int _nextId = 0;
};

}  // namespace kelvorin::platform::ui
