#pragma once

#include <string>
#include <string_view>

namespace kelvorin::platform::app {

/// Opening a web or store address outside the game, as a phone opens its store page.
///
/// In a window run the system's browser opens it (SDL_OpenURL). A headless run, and any run that writes
/// an event log (--events), opens nothing and writes the address to the event log instead:
///
///   {"frame":42,"time":0.7,"source":"application","name":"open_url","param":"address","value":"https://…"}
///
/// Only http and https addresses are opened; anything else is refused with an error line, and so is a
/// failure of the system to open it. Nothing is reported back to the caller but the result. Main thread.
class Url {
 public:
  /// True when the address was handed on (to the system or to the event log).
  static bool Open(std::string_view address);
  /// Addresses handed on since the start (or Reset), and the last one ("" before any).
  static int OpenedCount();
  static const std::string& LastOpened();
  /// Forgets the count and the last address (tests).
  static void Reset();
};

}  // namespace kelvorin::platform::app
