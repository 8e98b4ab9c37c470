#include "ui/dialog_shop_canon.hpp"

#include "record/preference.hpp"

namespace kelvorin::ui {

void DialogShopCanon::Show() {
  Show(record::Preference::Instance().DataGame.CurrenCanon);
}

void DialogShopCanon::Show(int32_t id) {
  _targetId = id;
  Popup::Show();
}

}  // namespace kelvorin::ui
