/*
 * Checks an address's scheme, then either passes it to the system through SDL or records it in the
 * event log. The count and last address are kept in one static record, which changes only after a
 * successful hand-over and on Reset.
 */
#include "platform/app/open_url.hpp"

#include <SDL.h>

#include "platform/app/application.hpp"
#include "platform/bridge/event_log.hpp"
#include "platform/log/log.hpp"

namespace kelvorin::platform::app {

namespace {

struct Opened {
  int count = 0;
  std::string last;
};

Opened& O() {
  static Opened opened;
  return opened;
}

bool IsWebAddress(std::string_view address) {
  // The system hands other schemes (files, programs' own handlers) to whatever claims them.
  return address.starts_with("https://") || address.starts_with("http://");
}

}  // namespace

bool Url::Open(std::string_view address) {
  std::string text(address);
  if (!IsWebAddress(address)) {
    log::Error("open address: refused, not a web address: " + text);
    return false;
  }
  Application* application = Application::Current();
  bool window = application && application->HasWindow();
  // Both conditions are needed: an open event log keeps even a window run from starting a browser.
  if (window && !bridge::EventLog::IsOpen()) {
    if (SDL_OpenURL(text.c_str()) != 0) {
      log::Error("open address: the system could not open " + text + ": " + SDL_GetError());
      return false;
    }
  } else {
    bridge::EventLog::Event("application", "open_url", "address", address);
    log::Info("open address (written to the event log, not opened): " + text);
  }
  // Refused and failed addresses have returned before this point, so they leave the count and the
  // last address alone.
  Opened& o = O();
  ++o.count;
  o.last = std::move(text);
  return true;
}

int Url::OpenedCount() {
  return O().count;
}

const std::string& Url::LastOpened() {
  return O().last;
}

void Url::Reset() {
  O() = Opened{};
}

}  // namespace kelvorin::platform::app
