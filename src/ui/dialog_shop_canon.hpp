#pragma once

#include <cstdint>

#include "ui/popup.hpp"

namespace kelvorin::ui {

/// The cannon shop. For now it only opens and closes as every dialog does; it already takes the cannon
/// it is opened on, so the menu and the daily reward can open it the way they will.
class DialogShopCanon : public Popup {
 public:
  /// Opens the shop on the cannon in use (the record's CurrenCanon).
  void Show() override;
  /// Opens the shop on cannon `id`.
  void Show(int32_t id);

  /// The cannon the shop was last opened on.
  int32_t TargetId() const { return _targetId; }

 private:
  int32_t _targetId = 0;
};

}  // namespace kelvorin::ui
