#pragma once

#include <string_view>

#include "platform/core/object.hpp"
#include "platform/routine/routine.hpp"
#include "platform/ui/text.hpp"
#include "ui/popup.hpp"

namespace kelvorin::ui {

/// A one-line notice that hides itself 0.5 s after it has fully opened.
class Toast : public Popup {
 public:
  platform::core::Handle<platform::ui::Text> Text;

  using Popup::Show;
  /// Shows the toast with `text`.
  virtual void Show(std::string_view text);
  void OnShowComplete() override;

 protected:
  bool WantsBanner() const override { return false; }

 private:
  platform::routine::Routine HideSoon();
};

}  // namespace kelvorin::ui
