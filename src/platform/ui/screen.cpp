/*
 * Keeps the screen's size and insets in one shared state with a version number that rises on
 * changes, so that users can detect them by comparing one integer.
 */
#include "platform/ui/screen.hpp"

#include <algorithm>

namespace kelvorin::platform::ui {
namespace {

struct State {
  int width = 720;
  int height = 1280;
  float top = 0.f, bottom = 0.f, left = 0.f, right = 0.f;
  uint64_t version = 1;
};

State& S() {
  static State state;
  return state;
}

}  // namespace

int Screen::Width() {
  return S().width;
}
int Screen::Height() {
  return S().height;
}

void Screen::SetSize(int width, int height) {
  State& s = S();
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (width == s.width && height == s.height) return;
  s.width = width;
  s.height = height;
  ++s.version;
}

void Screen::SetSafeAreaInsets(float top, float bottom, float left, float right) {
  State& s = S();
  s.top = std::max(top, 0.f);
  s.bottom = std::max(bottom, 0.f);
  s.left = std::max(left, 0.f);
  s.right = std::max(right, 0.f);
  // Unlike SetSize, this counts up even when the values are the same as before.
  ++s.version;
}

core::Rect Screen::SafeArea() {
  const State& s = S();
  float w = std::max((float)s.width - s.left - s.right, 0.f);
  float h = std::max((float)s.height - s.top - s.bottom, 0.f);
  return {s.left, s.bottom, w, h};
}

uint64_t Screen::Version() {
  return S().version;
}

void Screen::Reset() {
  // The version carries on across the reset, because falling back to 1 could match a version
  // already applied and hide the change.
  uint64_t version = S().version;
  S() = State{};
  S().version = version + 1;
}

}  // namespace kelvorin::platform::ui
