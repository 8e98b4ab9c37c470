#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace kelvorin::platform::bridge {

/// How a video of the engine's own ad service ended.
enum class ShowResult : uint8_t { Failed, Skipped, Finished };

/// The engine's own ad service (placements by name, readiness, show with a result). No build attaches one
/// today; the standby controller that uses it then finds nothing ready.
class AdServiceProvider {
 public:
  virtual ~AdServiceProvider() = default;
  /// An empty placement means the service's default placement.
  virtual bool IsReady(std::string_view placement) const = 0;
  virtual bool IsShowing() const = 0;
  virtual void Show(std::string_view placement, std::function<void(ShowResult)> done) = 0;
};

/// What the game calls. `done` runs on the main thread at the start of a later frame.
class AdService {
 public:
  static void SetProvider(std::shared_ptr<AdServiceProvider> provider);
  static bool IsReady(std::string_view placement = {});
  static bool IsShowing();
  /// Without a provider the video fails.
  static void Show(std::string_view placement, std::function<void(ShowResult)> done);
};

}  // namespace kelvorin::platform::bridge
