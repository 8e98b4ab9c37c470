#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvorin::platform::app {

/// The parts of the play state a replay checks (the game registers them: "balls", "coins", ...). Each part
/// writes its state as text; the replay keeps a 64-bit digest of that text, so the text must be the same
/// exactly when the state is.
class ReplayDigests {
 public:
  using Writer = std::function<void(std::string& text)>;

  /// Adds (or replaces) a part. Parts are digested in the order they were first registered.
  static void Register(std::string name, Writer writer);
  /// Forgets every part (tests).
  static void Clear();
  static std::vector<std::string> Names();
  /// The digest of every part now, in order, into `out`.
  static void Compute(std::vector<uint64_t>& out);
  /// FNV-1a, 64 bits.
  static uint64_t Hash(std::string_view text);
};

}  // namespace kelvorin::platform::app
