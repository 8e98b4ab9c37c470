/*
 * Drives the cannon shop, where the focused item decides what the buttons show and do. Opening
 * clears the focus and starts ShowOn, which moves the carousel to the wanted cannon and then
 * focuses the page it rests on. A page change clears the focus at its start and sets it again at
 * its end, while scroll events rescale the pictures. Use and Buy act on the focused item only, and
 * read ownership, trial uses and coins from the saved record. Equipping goes to the play
 * controller if there is one, otherwise into the record.
 */
#include "ui/dialog_shop_canon.hpp"

#include <string>

#include "base/data_resources.hpp"
#include "base/shared_controllers.hpp"
#include "gameplay/play_controller.hpp"
#include "platform/app/json.hpp"
#include "platform/app/state_providers.hpp"
#include "platform/log/log.hpp"
#include "platform/math/mathf.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/scroll_rect.hpp"
#include "presentation/audio_controller.hpp"
#include "record/format_util.hpp"
#include "record/preference.hpp"
#include "services/analytics_controller.hpp"
#include "services/android_helper.hpp"
#include "ui/canon_item.hpp"
#include "ui/dialog_manager.hpp"
#include "ui/feature_not_open.hpp"
#include "ui/hint_manager.hpp"
#include "ui/menu_ui.hpp"

namespace kelvorin::ui {

namespace core = platform::core;
namespace pui = platform::ui;
namespace routine = platform::routine;
namespace log = platform::log;
using platform::app::Json;
using platform::app::StateProviders;
using record::FormatUtil;

namespace {

constexpr const char* kFocusProvider = "shop.focus";
constexpr const char* kPageProvider = "shop.page";
constexpr const char* kNoCoins = "NO COINS";

record::DataGame& Data() {
  return record::Preference::Instance().DataGame;
}

// Null for an id outside the record's list, which callers treat as not owned and without trial
// uses. The pointer leads into the record's own vector, so do not keep it across a change of that
// vector's size.
const record::CannonStatus* StatusOf(int32_t id) {
  const auto& statuses = Data().CannonStatuses;
  return id >= 0 && (size_t)id < statuses.size() ? &statuses[(size_t)id] : nullptr;
}

/// Puts cannon `id` in play, or, before the play stage exists, makes it the one the stage will start with.
void Equip(int32_t id) {
  if (gameplay::PlayController* play = Popup::Play())
    play->SetCanon(id);
  else
    Data().CurrenCanon = id;
}

void LogEvent(std::string_view name, int32_t id) {
  if (services::AnalyticsController* analytics = base::SharedControllers::AnalyticsController.Get())
    analytics->LogEvent(name, "id", (float)id);
}

void ShowHint(std::string_view text) {
  if (HintManager* hints = HintManager::Ins.Get()) hints->ShowHint(text);
}

void SetActive(const core::Handle<pui::Button>& button, bool active) {
  if (pui::Button* b = button.Get()) b->GetNode()->SetActive(active);
}

bool Active(const core::Handle<pui::Button>& button) {
  const pui::Button* b = button.Get();
  return b && b->GetNode()->ActiveSelf();
}

void SetLabel(const core::Handle<pui::Button>& button, std::string_view text) {
  if (pui::Button* b = button.Get())
    if (pui::Text* label = b->GetNode()->GetComponentInChildren<pui::Text>(true)) label->SetText(text);
}

// Replaces the whole colour with white at the given alpha. The button stays active, so a faint
// arrow still answers a press.
void Tint(const core::Handle<pui::Button>& button, float alpha) {
  if (pui::Button* b = button.Get())
    if (pui::Image* image = b->GetNode()->GetComponent<pui::Image>())
      image->Color = core::Color(1.f, 1.f, 1.f, alpha);
}

/// Whether the cannon can be equipped: owned, free, or with trial uses left (and not locked by level).
bool Usable(const CanonItem& item) {
  // The level lock comes first and outweighs ownership and trial uses. SetFocus applies the same
  // tests in the same order to choose the button, so change both together.
  if (CanonItem::IsLevelLocked(item.CanonId)) return false;
  const record::CannonStatus* status = StatusOf(item.CanonId);
  if (status && status->IsOpen) return true;
  // A premium cannon with price 0 does not count as free.
  if (item.PriceCoin == 0 && !item.IsPremium) return true;
  return status && status->NumTry > 0;
}

}  // namespace

// Swaps the three characters of {0} for the number, so 3 gives "USE", a line break, then "(3
// time)". TrialText must keep its {0}: std::string::replace throws when the position is npos.
std::string DialogShopCanon::TrialLabel(int32_t numTry) {
  std::string text = TrialText;
  const size_t at = text.find("{0}");
  text.replace(at, 3, std::to_string(numTry));
  return text;
}

std::string DialogShopCanon::LockHint(int32_t canonId) {
  return "Clear level " + std::to_string(CanonItem::UnlockLevel(canonId));
}

void DialogShopCanon::OnCreate() {
  Popup::OnCreate();
  RegisterProviders();
}

void DialogShopCanon::OnDestroy() {
  StateProviders::Unregister(kFocusProvider);
  StateProviders::Unregister(kPageProvider);
}

void DialogShopCanon::RegisterProviders() {
  // The callbacks hold a handle and test it on each call, so one that runs after the dialog is
  // gone yields an empty value. Without a focused cannon, the focus value is empty too.
  core::Handle<DialogShopCanon> self(this);
  StateProviders::Register(kFocusProvider, [self] {
    const CanonItem* item = self ? self->CurrentCanonItem() : nullptr;
    return item ? Json(item->CanonId) : Json();
  });
  StateProviders::Register(kPageProvider, [self] {
    const pui::ScrollSnap* snap = self ? self->PageSnap.Get() : nullptr;
    return snap ? Json(snap->CurrentPage()) : Json();
  });
}

void DialogShopCanon::OnStart() {
  Popup::OnStart();
  const int32_t notch = services::AndroidHelper::isScreenFlowSea;
  const services::AndroidHelper* helper = services::AndroidHelper::Ins.Get();
  if (notch != 0 && helper && helper->GetFlowSea) {
    log::Error("刘海!=0,设置ui位置");
    for (const auto& handle : StoreTopNeedToMove)
      if (core::Node* node = handle.Get()) {
        const core::Vec3 p = node->LocalPosition();
        // Moves the element down from where it stands now: y 900 with a cut-out of 80 becomes 820.
        // Running this twice would lower it twice.
        node->SetLocalPosition({p.x, p.y - (float)notch, p.z});
      }
  }

  core::Handle<DialogShopCanon> self(this);
  if (pui::ScrollSnap* snap = PageSnap.Get()) {
    // From here until the end event there is no focused cannon, so USE and BUY ignore presses
    // while the carousel moves.
    snap->OnSelectionChangeStartEvent.AddListener([self] {
      if (self) self->SetFocus(nullptr);
    });
    snap->OnSelectionChangeEndEvent.AddListener([self](int) {
      if (self) self->SetFocus(self->CurrentPageItem());
    });
    // Rescaling follows the scroll position itself, so the pictures grow and shrink during the
    // movement and not just once it ends.
    if (pui::ScrollRect* area = snap->ScrollArea())
      area->OnValueChanged.AddListener([self](core::Vec2) {
        if (self) self->UpdateScale();
      });
  }
  base::BindClick(ButtonUse, this, &DialogShopCanon::Use);
  if (pui::Button* back = ButtonBack.Get())
    back->OnClick.AddListener([self] {
      if (self) self->Hide();
    });
  base::BindClick(ButtonBuy, this, &DialogShopCanon::Buy);
  if (pui::Button* next = ButtonNext.Get())
    next->OnClick.AddListener([self] {
      if (pui::ScrollSnap* snap = self ? self->PageSnap.Get() : nullptr) snap->NextScreen();
    });
  if (pui::Button* previous = ButtonPre.Get())
    previous->OnClick.AddListener([self] {
      if (pui::ScrollSnap* snap = self ? self->PageSnap.Get() : nullptr) snap->PreviousScreen();
    });
  // Both stay hidden until a cannon gets the focus. SetFocus with nullptr does not touch them, so
  // during later page changes they keep their last look.
  SetActive(ButtonUse, false);
  SetActive(ButtonBuy, false);
}

void DialogShopCanon::Show() {
  Show(Data().CurrenCanon);
}

void DialogShopCanon::Show(int32_t id) {
  Popup::Show();
  // Nothing is focused until the carousel has settled on the cannon, so a press meanwhile does nothing.
  SetFocus(nullptr);
  // Stops a ShowOn still running from an earlier call, which could otherwise move the carousel or
  // set the focus for the old id.
  StopRoutine(_showing);
  _showing = StartRoutine(ShowOn(id));
}

void DialogShopCanon::Hide() {
  Popup::Hide();
  // A ShowOn left running would give a cannon the focus again after closing. The handle is then
  // reset directly rather than through SetFocus, so the pages keep their look while the panel
  // slides out.
  StopRoutine(_showing);
  _currentCanonItem.Reset();
}

routine::Routine DialogShopCanon::ShowOn(int32_t id) {
  co_await routine::EndOfFrame();
  if (pui::ScrollSnap* snap = PageSnap.Get()) {
    // The index in CanonItems is used as the page number, so the list must match the carousel's
    // order. The search does not stop at a match: with duplicate ids the last one is opened,
    // whereas GetCanonItem returns the first.
    int found = -1;
    for (size_t i = 0; i < CanonItems.size(); ++i)
      if (const CanonItem* item = CanonItems[i].Get(); item && item->CanonId == id) found = (int)i;
    if (found >= 0) snap->SetCurrentPage(found);
    snap->UpdateLayout();
  }
  // Called directly, so the sizes are right even if setting the page raised no scroll event.
  UpdateScale();
  co_await routine::EndOfFrame();
  SetFocus(CurrentPageItem());
}

CanonItem* DialogShopCanon::CurrentPageItem() const {
  const pui::ScrollSnap* snap = PageSnap.Get();
  core::Node* page = snap ? snap->CurrentPageObject() : nullptr;
  return page ? page->GetComponent<CanonItem>() : nullptr;
}

CanonItem* DialogShopCanon::GetCanonItem(int32_t cannonID) const {
  for (const auto& handle : CanonItems)
    if (CanonItem* item = handle.Get(); item && item->CanonId == cannonID) return item;
  return nullptr;
}

void DialogShopCanon::SetFocus(CanonItem* item) {
  // For nullptr only this handle and the focus flags in the loop at the end change; texts and
  // buttons stay as they were.
  _currentCanonItem = item;
  if (item) {
    if (pui::Text* name = TextName.Get()) name->SetText(item->CanonName);
    if (item->IsPremium) {
      if (pui::Image* coin = ImageCoin.Get()) coin->GetNode()->SetActive(false);
      if (pui::Text* price = TextPrice.Get()) price->SetText(PremiumText);
    } else {
      if (pui::Image* coin = ImageCoin.Get()) coin->GetNode()->SetActive(true);
      if (pui::Text* price = TextPrice.Get()) price->SetText(FormatUtil::FormatMoneyDetail(item->PriceCoin));
    }
    const record::CannonStatus* status = StatusOf(item->CanonId);
    const bool locked = CanonItem::IsLevelLocked(item->CanonId);
    if (locked) {  // NOLINT(bugprone-branch-clone): hidden for another reason than in the last branch
      // A cannon waiting for its level can only be looked at; BUY explains what it waits for.
      SetActive(ButtonUse, false);
    } else if ((status && status->IsOpen) || (item->PriceCoin == 0 && !item->IsPremium)) {
      SetActive(ButtonUse, true);
      SetLabel(ButtonUse, UseText);
    } else if (status && status->NumTry > 0) {
      SetActive(ButtonUse, true);
      SetLabel(ButtonUse, TrialLabel(status->NumTry));
    } else {
      SetActive(ButtonUse, false);
    }
    // Exactly one of the two shows. This must follow the branches above, because it reads the
    // state they have just set.
    SetActive(ButtonBuy, !Active(ButtonUse));
    // The faint arrow is chosen by cannon id, not page index: id 6 dims the next arrow and id 0
    // the previous one. If other cannons come to stand at the ends, these numbers must follow.
    Tint(ButtonNext, item->CanonId == 6 ? 0.1f : 0.5f);
    Tint(ButtonPre, item->CanonId == 0 ? 0.1f : 0.5f);
    if (pui::Text* unlock = TextUnlock.Get()) {
      unlock->GetNode()->SetActive(locked);
      if (locked) unlock->SetText(LockHint(item->CanonId) + " to unlock");
    }
  }
  // Visits every page, so the one that had the focus loses it; with nullptr, no page keeps it.
  if (const pui::ScrollSnap* snap = PageSnap.Get())
    for (int i = 0; i < snap->PageCount(); ++i)
      if (CanonItem* page = snap->Page(i)->GetComponent<CanonItem>()) page->SetFocus(item && page == item);
}

void DialogShopCanon::UpdateScale() {
  const pui::ScrollSnap* snap = PageSnap.Get();
  const pui::RectTransform* content = snap ? snap->Content() : nullptr;
  if (!content) return;
  const float cx = content->GetNode()->LocalPosition().x;
  for (int i = 0; i < snap->PageCount(); ++i) {
    core::Node* page = snap->Page(i);
    const pui::RectTransform* rect = page->GetComponent<pui::RectTransform>();
    const CanonItem* item = page->GetComponent<CanonItem>();
    platform::anim::SkeletonGraphic* picture = item ? item->Picture.Get() : nullptr;
    if (!rect || !picture) continue;
    const float px = page->LocalPosition().x;
    const float cs = rect->Width();
    // The width is the divisor below, so a page that has no size yet is skipped and keeps its
    // scale.
    if (cs <= 0.f) continue;
    // cx + px + cs / 2 is the page's offset from the centre. With a width of 400, offset 0 gives
    // 1.2, offset 100 gives (1 - 0.125) * 1.2 = 1.05, offset 200 gives 0.9, and offset 300 would
    // give 0.75 but is clamped to 0.9.
    const float s =
        core::Mathf::Clamp((core::Mathf::Abs(cx + px + cs / 2.f) / (-2.f * cs) + 1.f) * 1.2f, 0.9f, 1.2f);
    picture->GetNode()->SetLocalScale({s, s, s});
  }
}

void DialogShopCanon::Use() {
  CanonItem* item = _currentCanonItem.Get();
  // Checked against the record at the moment of the press, not against the label drawn when the
  // cannon got the focus.
  if (!item || !Usable(*item)) return;
  // Read before Hide, which clears the focus. No trial use is deducted in this method.
  const int32_t id = item->CanonId;
  Hide();
  Equip(id);
  LogEvent("use_cannon", id);
}

void DialogShopCanon::Buy() {
  CanonItem* item = _currentCanonItem.Get();
  if (!item) return;
  const int32_t id = item->CanonId;
  // The lock is tested before premium, so a premium cannon still waiting for its level gives the
  // level hint and not the notice.
  if (CanonItem::IsLevelLocked(id)) {
    ShowHint(LockHint(id));
  } else if (item->IsPremium) {
    DialogManager* dialogs = base::SharedControllers::DialogManager.Get();
    if (FeatureNotOpen* notice = dialogs ? dialogs->FeatureNotOpen() : nullptr) notice->ShowNotOpen();
  } else {
    BuyCannonByCoin(id);
  }
  // Logged for every press with a focused cannon, including refused ones, so the event counts
  // clicks and not purchases.
  LogEvent("click_buy_cannon", id);
}

void DialogShopCanon::BuyCannonByCoin(int32_t id) {
  const CanonItem* item = GetCanonItem(id);
  record::DataGame& data = Data();
  // A sale needs both an item, for the price, and a status entry, to record ownership; the range
  // check must precede the indexing below.
  if (!item || id < 0 || (size_t)id >= data.CannonStatuses.size()) {
    log::Once(log::Level::Error, "DialogShopCanon.Buy",
              "DialogShopCanon: no cannon " + std::to_string(id) + " on sale");
    return;
  }
  record::CannonStatus& status = data.CannonStatuses[(size_t)id];
  // An owned cannon is never paid for twice.
  if (!status.IsOpen) {
    // A negative price counts as 0, so a purchase can never add coins.
    const int32_t price = item->PriceCoin > 0 ? item->PriceCoin : 0;
    // With 500 coins and a price of 300, 200 remain and the cannon is owned; with 299 coins the
    // method returns before anything is written.
    if (data.Coin < price) {
      ShowHint(kNoCoins);
      return;
    }
    data.Coin -= price;
    status.IsOpen = true;
  }
  Hide();
  // Equipped after IsOpen is set, so the play controller finds the cannon already owned. An owned
  // cannon skips the payment and arrives here too.
  Equip(id);
  if (presentation::AudioController* audio = base::SharedControllers::AudioController.Get())
    audio->PlayOneShot(base::DATA_RESOURCES::AUDIO::SUCCESS);
  // Comes after the coins are taken, so the menu works from the new balance.
  if (gameplay::PlayController* play = Play())
    if (MenuUI* menu = play->MenuUI.Get()) menu->UpgradePrice();
}

void DialogShopCanon::OnUpdate() {
  const int64_t coin = Data().Coin;
  // The balance is polled, so a change made anywhere is picked up. _shownCoin starts at -1, which
  // makes the first update write the text even for a balance of 0.
  if (coin == _shownCoin) return;
  _shownCoin = coin;
  if (pui::Text* text = TextCoin.Get()) text->SetText(FormatUtil::FormatMoney(coin));
}

}  // namespace kelvorin::ui
