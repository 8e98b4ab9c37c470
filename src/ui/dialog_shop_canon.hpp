#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/node.hpp"
#include "platform/core/object.hpp"
#include "platform/routine/routine.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/scroll_snap.hpp"
#include "platform/ui/text.hpp"
#include "ui/popup.hpp"

namespace kelvorin::ui {

class CanonItem;

/// The cannon shop: a carousel of the cannons that snaps page by page, the centred one drawn largest and
/// firing its preview, with the focused cannon's name, price and its USE or BUY button below. USE equips
/// an owned, free or on-trial cannon; BUY buys an ordinary cannon for coins, opens the "not open yet"
/// notice for a premium one, and refuses a cannon still locked by level with a hint. Neither does
/// anything while no cannon has the focus (during a page change).
class DialogShopCanon : public Popup {
 public:
  /// Top-bar elements lowered on devices with a screen cut-out.
  std::vector<platform::core::Handle<platform::core::Node>> StoreTopNeedToMove;
  /// The carousel: one page per CanonItem.
  platform::core::Handle<platform::ui::ScrollSnap> PageSnap;
  /// Its "Text" child shows "USE" or the trial uses left.
  platform::core::Handle<platform::ui::Button> ButtonUse;
  platform::core::Handle<platform::ui::Button> ButtonBuy;
  platform::core::Handle<platform::ui::Button> ButtonNext;
  platform::core::Handle<platform::ui::Button> ButtonPre;
  platform::core::Handle<platform::ui::Text> TextPrice;
  platform::core::Handle<platform::ui::Image> ImageCoin;
  platform::core::Handle<platform::ui::Text> TextName;
  /// The player's coin balance.
  platform::core::Handle<platform::ui::Text> TextCoin;
  /// The level a locked cannon waits for; hidden for every other cannon.
  platform::core::Handle<platform::ui::Text> TextUnlock;
  platform::core::Handle<platform::ui::Button> ButtonBack;
  /// The cannons on sale, in carousel order.
  std::vector<platform::core::Handle<ui::CanonItem>> CanonItems;

 private:
  /// The focused cannon; empty while a page change is under way.
  platform::core::Handle<ui::CanonItem> _currentCanonItem;

 public:
  static constexpr const char* UseText = "USE";
  /// {0} is the number of trial uses left.
  static constexpr const char* TrialText = "USE\n({0} time)";
  static constexpr const char* PremiumText = "PREMIUM";

  /// Opens the shop on the cannon in use (the record's CurrenCanon).
  void Show() override;
  /// Opens the shop on cannon `id`; an id no page shows leaves the carousel where it was.
  void Show(int32_t id);
  /// Closes the shop. No cannon has the focus from here on, so a USE or BUY pressed while the panel
  /// slides out does nothing.
  void Hide() override;

  /// Name, price, buttons and the pages' focus for `item`, or no focus at all for nullptr.
  void SetFocus(ui::CanonItem* item);
  /// Scales every page's picture by its distance from the centre: 1.2 centred, down to 0.9 half a page
  /// away and beyond.
  void UpdateScale();
  /// The first item showing cannon `cannonID`, or nullptr.
  ui::CanonItem* GetCanonItem(int32_t cannonID) const;
  /// Buys cannon `id` for coins: with enough coins it is paid, owned, equipped and the shop closes;
  /// otherwise the "NO COINS" hint and nothing changes.
  void BuyCannonByCoin(int32_t id);

  ui::CanonItem* CurrentCanonItem() const { return _currentCanonItem.Get(); }
  /// The text the use button shows for a cannon that is on trial with `numTry` uses left.
  static std::string TrialLabel(int32_t numTry);
  /// The hint BUY gives for a cannon locked by level: "Clear level 20".
  static std::string LockHint(int32_t canonId);

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void Use();
  void Buy();
  platform::routine::Routine ShowOn(int32_t id);
  /// The item on the carousel's current page, or nullptr.
  ui::CanonItem* CurrentPageItem() const;
  void RegisterProviders();

  platform::routine::RoutineHandle _showing;
  /// The balance TextCoin shows, so the text is written only when it changes.
  int64_t _shownCoin = -1;
};

}  // namespace kelvorin::ui
