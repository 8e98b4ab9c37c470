#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/core/templates.hpp"

namespace kelvorin::ui {

class Popup;
class Toast;
class FeatureNotOpen;
class DialogLevelClear;
class DialogSecondChance;
class DialogGameOver;
class DialogShopCanon;
class DialogIdleEarn;
class DialogDailyReward;
class DialogSetting;
class DialogRateUs;
class DialogDailyMission;

/// Owns the modal dialogs. Each is made from its template the first time it is asked for, under this node,
/// hidden, and kept for the rest of the run (made again only if something destroyed it).
class DialogManager : public platform::core::Component {
 public:
  /// Every dialog made so far, in order of creation; entries stay (empty once a dialog is destroyed).
  std::vector<platform::core::Handle<Popup>> ListDialogs;

  // Templates, one per dialog kind. The loading stage's builder sets each to "Prefabs/Dialogs/<class name>"
  // ("Prefabs/Dialogs/DialogGameOver"), where the dialog's content registers its template.
  platform::core::Template PrefabToast;
  platform::core::Template PrefabFeatureNotOpen;
  platform::core::Template PrefabDialogLevelClear;
  platform::core::Template PrefabDialogSecondChance;
  platform::core::Template PrefabDialogGameOver;
  platform::core::Template PrefabDialogShopCanon;
  platform::core::Template PrefabDialogIdleEarn;
  platform::core::Template PrefabDialogDailyReward;
  platform::core::Template PrefabDialogSetting;
  platform::core::Template PrefabDialogRateUs;
  platform::core::Template PrefabDialogDailyMission;

  // The dialogs, made hidden on first request; nullptr only when the template is missing or broken.
  ui::Toast* Toast();
  ui::FeatureNotOpen* FeatureNotOpen();
  ui::DialogLevelClear* DialogLevelClear();
  ui::DialogSecondChance* DialogSecondChance();
  ui::DialogGameOver* DialogGameOver();
  ui::DialogShopCanon* DialogShopCanon();
  ui::DialogIdleEarn* DialogIdleEarn();
  ui::DialogDailyReward* DialogDailyReward();
  ui::DialogSetting* DialogSetting();
  ui::DialogRateUs* DialogRateUs();
  ui::DialogDailyMission* DialogDailyMission();

  /// A hidden copy of `prefab` under this node (its local layout kept), appended to ListDialogs.
  Popup* createDialog(const platform::core::Template& prefab);
  /// Hides every open dialog, in list order.
  void HideAllDialog();
  /// Dialogs whose node is active: from Show until the end of their slide-out.
  int32_t GetNumberActiveDialog() const;

 private:
  template <class T>
  T* Get(platform::core::Handle<T>& cache, const platform::core::Template& prefab);

  platform::core::Handle<ui::Toast> _toast;
  platform::core::Handle<ui::FeatureNotOpen> _featureNotOpen;
  platform::core::Handle<ui::DialogLevelClear> _dialogLevelClear;
  platform::core::Handle<ui::DialogSecondChance> _dialogSecondChance;
  platform::core::Handle<ui::DialogGameOver> _dialogGameOver;
  platform::core::Handle<ui::DialogShopCanon> _dialogShopCanon;
  platform::core::Handle<ui::DialogIdleEarn> _dialogIdleEarn;
  platform::core::Handle<ui::DialogDailyReward> _dialogDailyReward;
  platform::core::Handle<ui::DialogSetting> _dialogSetting;
  platform::core::Handle<ui::DialogRateUs> _dialogRateUs;
  platform::core::Handle<ui::DialogDailyMission> _dialogDailyMission;
};

}  // namespace kelvorin::ui
