#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace kelvorin::standins {

/// The thread a desktop stand-in answers from, as a phone SDK answers from its own threads. Jobs run in
/// the order they were posted; they must not touch game state, only post to the bridge's queue.
class StandInWorker {
 public:
  StandInWorker() = default;
  /// Finishes the jobs in hand, then stops the thread.
  ~StandInWorker();
  StandInWorker(const StandInWorker&) = delete;
  StandInWorker& operator=(const StandInWorker&) = delete;

  /// Queues a job; the thread starts on the first one.
  void Post(std::function<void()> job);
  /// Blocks until every job posted so far has run.
  void Settle();
  /// Whether the calling thread is this worker's thread.
  bool OnWorkerThread() const { return std::this_thread::get_id() == _thread.get_id(); }

 private:
  void Run();

  std::mutex _mutex;
  std::condition_variable _wake;
  std::condition_variable _idle;
  std::deque<std::function<void()>> _jobs;
  bool _busy = false;
  bool _stop = false;
  std::thread _thread;
};

}  // namespace kelvorin::standins
