/*
 * Builds popup dialogs on demand from templates and lets gameplay code open some of them without
 * knowing the UI classes. A getter passes its cached handle and template to Get, which returns the
 * live dialog or has createDialog build a hidden one and record it in ListDialogs. Getters only
 * hand the dialog over; showing it is a separate call by whoever asked. HideAllDialog and
 * GetNumberActiveDialog work from ListDialogs, so they also cover popups made through createDialog
 * directly. PlayDialogs is registered with Provided during static initialization and looks up the
 * manager at the time of each call.
 */
#include "ui/dialog_manager.hpp"

#include <string>

#include "base/provided.hpp"
#include "base/shared_controllers.hpp"
#include "gameplay/play_dialogs.hpp"
#include "platform/core/node.hpp"
#include "platform/log/log.hpp"
#include "ui/dialog_daily_mission.hpp"
#include "ui/dialog_daily_reward.hpp"
#include "ui/dialog_game_over.hpp"
#include "ui/dialog_idle_earn.hpp"
#include "ui/dialog_level_clear.hpp"
#include "ui/dialog_rate_us.hpp"
#include "ui/dialog_second_chance.hpp"
#include "ui/dialog_setting.hpp"
#include "ui/dialog_shop_canon.hpp"
#include "ui/feature_not_open.hpp"
#include "ui/popup.hpp"
#include "ui/toast.hpp"

namespace kelvorin::ui {

using platform::core::Node;

namespace {

/// The dialogs the play controller opens, from the root's dialog manager.
class PlayDialogs final : public gameplay::PlayDialogs {
 public:
  void ShowSecondChance() const override { Show(&DialogManager::DialogSecondChance); }
  void ShowGameOver() const override { Show(&DialogManager::DialogGameOver); }
  void ShowLevelClear() const override { Show(&DialogManager::DialogLevelClear); }
  void ShowIdleEarn() const override { Show(&DialogManager::DialogIdleEarn); }
  // Cannot go through the Show template below, because this dialog's Show takes the day to
  // present.
  void ShowDailyReward(int32_t day) const override {
    if (DialogManager* dialogs = base::SharedControllers::DialogManager.Get())
      if (ui::DialogDailyReward* calendar = dialogs->DialogDailyReward()) calendar->Show(day);
  }

 private:
  // Takes a pointer to one of the manager's getters, so the dialog is built only when it is about
  // to be shown. Without a manager, or when the getter returns null, the request is dropped
  // silently.
  template <class T>
  static void Show(T* (DialogManager::*dialog)()) {
    if (DialogManager* dialogs = base::SharedControllers::DialogManager.Get())
      if (T* shown = (dialogs->*dialog)()) shown->Show();
  }
};
const PlayDialogs kPlayDialogs;
// The initializer is there for its side effect, the registration; the flag itself is not read. It
// must stay below kPlayDialogs, since objects in one source file are initialized in order of
// definition.
[[maybe_unused]] const bool kPlayDialogsProvided =
    base::Provided<gameplay::PlayDialogs>::Provide(kPlayDialogs);

}  // namespace

Popup* DialogManager::createDialog(const platform::core::Template& prefab) {
  Node* node = prefab.Instantiate(nullptr);
  if (!node) return nullptr;
  // Deactivated before it is attached, so the copy never sits active under this node.
  node->SetActive(false);
  node->SetParent(GetNode(), false);
  Popup* popup = node->GetComponent<Popup>();
  if (!popup) {
    platform::log::Once(platform::log::Level::Error, "DialogManager.NoPopup." + prefab.Path,
                        "DialogManager: template " + prefab.Path + " has no Popup");
    return nullptr;
  }
  // Only nodes that carry a Popup get this far, so an entry is empty only after its dialog has
  // been destroyed.
  ListDialogs.emplace_back(popup);
  return popup;
}

template <class T>
T* DialogManager::Get(platform::core::Handle<T>& cache, const platform::core::Template& prefab) {
  // An empty handle means either not made yet or destroyed since; both cases build a new copy.
  if (cache) return cache.Get();
  Popup* made = createDialog(prefab);
  T* dialog = dynamic_cast<T*>(made);
  // Reported only when a popup was made but is not a T; createDialog has already logged a template
  // without a Popup.
  if (made && !dialog)
    platform::log::Once(platform::log::Level::Error, "DialogManager.WrongKind." + prefab.Path,
                        "DialogManager: template " + prefab.Path + " makes another kind of dialog");
  cache = dialog;
  return dialog;
}

ui::Toast* DialogManager::Toast() {
  return Get(_toast, PrefabToast);
}
ui::FeatureNotOpen* DialogManager::FeatureNotOpen() {
  return Get(_featureNotOpen, PrefabFeatureNotOpen);
}
ui::DialogLevelClear* DialogManager::DialogLevelClear() {
  return Get(_dialogLevelClear, PrefabDialogLevelClear);
}
ui::DialogSecondChance* DialogManager::DialogSecondChance() {
  return Get(_dialogSecondChance, PrefabDialogSecondChance);
}
ui::DialogGameOver* DialogManager::DialogGameOver() {
  return Get(_dialogGameOver, PrefabDialogGameOver);
}
ui::DialogShopCanon* DialogManager::DialogShopCanon() {
  return Get(_dialogShopCanon, PrefabDialogShopCanon);
}
ui::DialogIdleEarn* DialogManager::DialogIdleEarn() {
  return Get(_dialogIdleEarn, PrefabDialogIdleEarn);
}
ui::DialogDailyReward* DialogManager::DialogDailyReward() {
  return Get(_dialogDailyReward, PrefabDialogDailyReward);
}
ui::DialogSetting* DialogManager::DialogSetting() {
  return Get(_dialogSetting, PrefabDialogSetting);
}
ui::DialogRateUs* DialogManager::DialogRateUs() {
  return Get(_dialogRateUs, PrefabDialogRateUs);
}
ui::DialogDailyMission* DialogManager::DialogDailyMission() {
  return Get(_dialogDailyMission, PrefabDialogDailyMission);
}

void DialogManager::HideAllDialog() {
  // Hide may not add dialogs, but index anyway so the loop never reads a moved buffer.
  for (size_t i = 0; i < ListDialogs.size(); ++i) {
    Popup* popup = ListDialogs[i].Get();
    // A dialog that is still sliding out counts as active, so Hide can reach it a second time.
    if (popup && popup->GetNode()->ActiveSelf()) popup->Hide();
  }
}

// Counts by node state, not by list size: with four entries, one destroyed, one hidden and two
// open, the result is 2.
int32_t DialogManager::GetNumberActiveDialog() const {
  int32_t count = 0;
  for (const auto& dialog : ListDialogs)
    if (Popup* popup = dialog.Get(); popup && popup->GetNode()->ActiveSelf()) ++count;
  return count;
}

}  // namespace kelvorin::ui
