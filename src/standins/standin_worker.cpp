/*
 * Runs posted jobs one by one on a thread started by the first Post, with one mutex guarding the
 * queue and both flags.
 */
#include "standins/standin_worker.hpp"

namespace kelvorin::standins {

StandInWorker::~StandInWorker() {
  {
    std::lock_guard lock(_mutex);
    _stop = true;
  }
  _wake.notify_all();
  if (_thread.joinable()) _thread.join();
}

void StandInWorker::Post(std::function<void()> job) {
  {
    std::lock_guard lock(_mutex);
    _jobs.push_back(std::move(job));
    if (!_thread.joinable()) _thread = std::thread([this] { Run(); });
  }
  _wake.notify_one();
}

void StandInWorker::Settle() {
  std::unique_lock lock(_mutex);
  _idle.wait(lock, [this] { return _jobs.empty() && !_busy; });
}

void StandInWorker::Run() {
  std::unique_lock lock(_mutex);
  for (;;) {
    _wake.wait(lock, [this] { return _stop || !_jobs.empty(); });
    if (_jobs.empty()) {
      if (_stop) return;
      continue;
    }
    std::function<void()> job = std::move(_jobs.front());
    _jobs.pop_front();
    _busy = true;
    // Unlocked during the job, so the job can Post without deadlock; _busy keeps Settle waiting
    // although the queue may be empty.
    lock.unlock();
    job();
    lock.lock();
    _busy = false;
    if (_jobs.empty()) _idle.notify_all();
  }
}

}  // namespace kelvorin::standins
