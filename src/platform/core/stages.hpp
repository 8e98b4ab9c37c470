#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kelvorin::platform::core {

/// Builds a stage's nodes (the content layer registers one per stage name).
using StageBuilder = std::function<void()>;

/// An asynchronous stage load. It completes on a later frame, at the start of that frame.
class StageLoad {
 public:
  const std::string& Name() const { return _name; }
  bool IsDone() const { return _done; }
  /// 0 when requested, 0.9 while waiting to be swapped in, 1 when done.
  float Progress() const { return _progress; }

 private:
  friend class Stages;
  std::string _name;
  int _framesLeft = 2;
  float _progress = 0.f;
  bool _done = false;
};

/// Named stages (scenes). Loading one destroys every root not marked persistent, then builds the new
/// stage inside a build scope: every creation step runs before any start step.
class Stages {
 public:
  static void Register(std::string name, StageBuilder builder);
  static bool Has(std::string_view name);
  /// Requests a load; it completes two frames later (loads requested together complete in order). An
  /// unknown name logs and returns a load that never completes.
  static std::shared_ptr<const StageLoad> LoadAsync(std::string_view name);
  /// Loads at once (program start, tests).
  static bool LoadNow(std::string_view name);
  /// The stage loaded last ("" before any).
  static const std::string& ActiveName();
  /// Called with the name of every LoadAsync request that can complete (start-up timing); nullptr: none.
  static void SetRequestObserver(std::function<void(std::string_view)> observer);
  /// Frame runner: completes the loads that are due, at the start of a frame.
  static void ProcessPending();
  static void Clear();
};

}  // namespace kelvorin::platform::core
