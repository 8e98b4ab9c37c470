// The cannon shop as the game builds it, in the running game: what each cannon's page shows, buying,
// trials, the premium notice, the level locks, and the live preview.
#include <optional>
#include <string>

#include "combat/canon.hpp"
#include "content/shop_content.hpp"
#include "platform/anim/skeleton_graphic.hpp"
#include "platform/time/game_time.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "presentation/vemo_pool.hpp"
#include "running_game_fixture.hpp"
#include "services/android_helper.hpp"
#include "ui/canon_item.hpp"
#include "ui/dialog_shop_canon.hpp"
#include "ui/feature_not_open.hpp"
#include "ui/hint_manager.hpp"

namespace kelvorin::testing {
namespace {

namespace core = platform::core;
namespace pui = platform::ui;
using record::CannonStatus;

// Adds the shop dialog and short ways to read its buttons, the live record and the event log to
// the running game. Tests change the record directly, open a page, press buttons and step frames.
class ShopTest : public RunningGameTest {
 protected:
  void SetUp() override {
    RunningGameTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it is checked here
    // before the dialogs are used.
    if (HasFatalFailure()) return;
    shop = Dialogs()->DialogShopCanon();
    ASSERT_NE(shop, nullptr);
  }

  /// Opens the shop on cannon `id` and lets the carousel settle and focus it.
  void Open(int32_t id) {
    shop->Show(id);
    Frames(3);
  }
  // Looks only at the button node's own switch, not at its parents, so a button can count as shown
  // while the shop is closed. An empty handle counts as hidden.
  static bool Shown(const core::Handle<pui::Button>& button) {
    return button && button->GetNode()->ActiveSelf();
  }
  static std::string Label(const core::Handle<pui::Button>& button) {
    return button->GetNode()->GetComponentInChildren<pui::Text>(true)->GetText();
  }
  static float Alpha(const core::Handle<pui::Button>& button) {
    return button->GetNode()->GetComponent<pui::Image>()->Color.a;
  }
  // Gives an empty string both when there is no hint manager and when no hint is shown, so a
  // comparison simply fails instead of reading a null pointer.
  static std::string Hint() {
    const std::string* text = ui::HintManager::Ins ? ui::HintManager::Ins->ShownText() : nullptr;
    return text ? *text : std::string();
  }
  // A reference into the live record, indexed by cannon id, so writing to it changes what the shop
  // sees.
  static CannonStatus& Status(int32_t id) { return Data().CannonStatuses[(size_t)id]; }
  bool ShopOpen() const { return shop->GetNode()->ActiveSelf(); }
  // Counts how often the event appears with this id in the whole log so far. The needle copies the
  // log's exact JSON, with its key order and no spaces, and ends at the number, which is enough
  // for the one-digit ids used here.
  int Logged(const std::string& event, int32_t id) const {
    const std::string needle = "\"name\":\"" + event + "\",\"param\":\"id\",\"value\":" + std::to_string(id);
    int n = 0;
    const std::string events = Events();
    for (size_t at = events.find(needle); at != std::string::npos; at = events.find(needle, at + 1)) ++n;
    return n;
  }

  ui::DialogShopCanon* shop = nullptr;
};

TEST_F(ShopTest, ANewRecordOpensOnCannonZeroWithUseAndTheArrowsDimAtBothEnds) {
  shop->Show();
  Frames(3);
  ASSERT_NE(shop->CurrentCanonItem(), nullptr);
  EXPECT_EQ(shop->CurrentCanonItem()->CanonId, 0);
  EXPECT_EQ(shop->PageSnap->CurrentPage(), 0);
  EXPECT_TRUE(Shown(shop->ButtonUse));
  EXPECT_EQ(Label(shop->ButtonUse), "USE");
  EXPECT_FALSE(Shown(shop->ButtonBuy));
  // The balance is shown shortened: the 1000 coins of a new record read "1K".
  EXPECT_EQ(shop->TextCoin->GetText(), "1K");
  // An arrow with nowhere to go is drawn at alpha 0.1, a usable one at 0.5.
  EXPECT_FLOAT_EQ(Alpha(shop->ButtonPre), 0.1f);
  EXPECT_FLOAT_EQ(Alpha(shop->ButtonNext), 0.5f);

  Open(6);
  // Pages do not follow cannon ids, so a test has to open a cannon by its id and not by a page
  // number.
  EXPECT_EQ(shop->PageSnap->CurrentPage(), 9) << "cannon 6 is the last page";
  EXPECT_FLOAT_EQ(Alpha(shop->ButtonPre), 0.5f);
  EXPECT_FLOAT_EQ(Alpha(shop->ButtonNext), 0.1f);
  // The centred page is drawn largest; its neighbour half a page away at 0.9.
  ui::CanonItem* six = shop->GetCanonItem(6);
  ui::CanonItem* five = shop->GetCanonItem(5);
  EXPECT_FLOAT_EQ(six->Picture->GetNode()->LocalScale().x, 1.2f);
  EXPECT_FLOAT_EQ(five->Picture->GetNode()->LocalScale().x, 0.9f);
}

// Sets a cannon's record, opens its page and compares everything shown with the row. Ownership,
// trials left and the current level are the only inputs.
TEST_F(ShopTest, EachCannonShowsUseOrBuyAndItsPriceAsItsRecordAllows) {
  struct Case {
    const char* name;
    int32_t id;
    bool owned;
    int32_t numTry;
    int32_t level;
    const char* use;  // the use button's text, or nullptr when it is hidden
    const char* price;
    bool coinIcon;
    bool locked;
  };
  // The level rows stand on both sides of a lock: cannon 8 is locked at level 19 and free at 20. A
  // negative trial count must act like none, and owning a cannon overrides its level lock.
  const Case cases[] = {
      {"owned", 0, true, 0, 0, "USE", "0", true, false},
      {"for coins", 2, false, 0, 0, nullptr, "1,500", true, false},
      {"for coins, on trial", 2, false, 2, 0, "USE\n(2 time)", "1,500", true, false},
      {"premium", 4, false, 0, 0, nullptr, "PREMIUM", false, false},
      {"premium, on trial", 3, false, 2, 0, "USE\n(2 time)", "PREMIUM", false, false},
      {"premium, a damaged trial count", 5, false, -3, 0, nullptr, "PREMIUM", false, false},
      {"cannon 8 before level 20 is cleared", 8, false, 0, 19, nullptr, "12,000", true, true},
      {"cannon 8 once level 20 is cleared", 8, false, 0, 20, nullptr, "12,000", true, false},
      {"cannon 9 before level 50", 9, false, 0, 49, nullptr, "30,000", true, true},
      {"cannon 9 owned is never locked", 9, true, 0, 0, "USE", "30,000", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Status(c.id).IsOpen = c.owned;
    Status(c.id).NumTry = c.numTry;
    Data().CurrentLevel = c.level;
    Open(c.id);
    ui::CanonItem* item = shop->CurrentCanonItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->CanonId, c.id);
    EXPECT_EQ(shop->TextName->GetText(), content::ShopEntryOf(c.id).Name);
    EXPECT_EQ(Shown(shop->ButtonUse), c.use != nullptr);
    if (c.use) {
      EXPECT_EQ(Label(shop->ButtonUse), c.use);
    }
    // Exactly one of the two buttons is shown, so a cannon on trial offers USE and hides BUY.
    EXPECT_NE(Shown(shop->ButtonBuy), Shown(shop->ButtonUse));
    EXPECT_EQ(shop->TextPrice->GetText(), c.price);
    EXPECT_EQ(shop->ImageCoin->GetNode()->ActiveSelf(), c.coinIcon);
    // A locked cannon is drawn black with its lock note, keeps its idle look and says what it waits for.
    EXPECT_EQ(item->LockShown(), c.locked);
    EXPECT_EQ(item->IsFocus(), !c.locked);
    EXPECT_EQ(item->Picture->Color, c.locked ? core::Color::Black() : core::Color::White());
    EXPECT_EQ(shop->TextUnlock->GetNode()->ActiveSelf(), c.locked);
    if (c.locked) {
      EXPECT_EQ(shop->TextUnlock->GetText(), ui::DialogShopCanon::LockHint(c.id) + " to unlock");
    }
    // Puts the cannon back as in a new record, where only 0 and 1 are owned, so that no row
    // affects the next.
    Status(c.id) = CannonStatus{c.id <= 1, 0, c.id};
  }
}

// Tries the purchase one coin short of the price of 1500, then with exactly that amount.
TEST_F(ShopTest, ExactlyThePriceBuysEquipsAndClosesWhileOneCoinLessChangesNothing) {
  Data().Coin = 1499;
  Open(2);
  shop->ButtonBuy->Press();
  Frames(2);
  EXPECT_EQ(Hint(), "NO COINS");
  EXPECT_EQ(Data().Coin, 1499);
  EXPECT_FALSE(Status(2).IsOpen);
  EXPECT_TRUE(ShopOpen());

  Data().Coin = 1500;
  // The displayed balance follows the record on the next frame, without the shop being reopened.
  Frames(1);
  EXPECT_EQ(shop->TextCoin->GetText(), "1.5K");
  shop->ButtonBuy->Press();
  // A second is enough for the shop to slide out, which the check that it is closed depends on.
  RunFor(1.f);
  EXPECT_EQ(Data().Coin, 0);
  EXPECT_TRUE(Status(2).IsOpen);
  EXPECT_EQ(Data().CurrenCanon, 2);
  ASSERT_TRUE(Play()->Canon);
  EXPECT_EQ(Play()->Canon->CanonId, 2);
  EXPECT_FALSE(ShopOpen());
  // The refused press is logged as well as the successful one, hence 2.
  EXPECT_EQ(Logged("click_buy_cannon", 2), 2);

  // Now owned, the page offers USE; a stray second purchase would never charge again.
  Data().Coin = 5000;
  Open(2);
  EXPECT_TRUE(Shown(shop->ButtonUse));
  // Called directly because BUY is hidden once the cannon is owned; the purchase itself has to
  // refuse a second charge.
  shop->BuyCannonByCoin(2);
  EXPECT_EQ(Data().Coin, 5000);
}

// The coins would cover any price here, so only the premium mark or the level lock can stop a
// sale.
TEST_F(ShopTest, PremiumAndLockedCannonsAreNotSoldAndUsingATrialTakesNoUseYet) {
  Data().Coin = 100000;
  Open(4);
  shop->ButtonBuy->Press();
  Frames(30);
  ui::FeatureNotOpen* notice = Dialogs()->FeatureNotOpen();
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->GetNode()->ActiveSelf());
  EXPECT_TRUE(ShopOpen()) << "the shop stays open beneath the notice";
  Dialogs()->HideAllDialog();
  Frames(30);

  Open(8);
  shop->ButtonBuy->Press();
  Frames(2);
  EXPECT_EQ(Hint(), "Clear level 20");
  EXPECT_EQ(Data().Coin, 100000);
  EXPECT_FALSE(Status(4).IsOpen);
  EXPECT_FALSE(Status(8).IsOpen);
  // A press on BUY is logged even when nothing is sold.
  EXPECT_EQ(Logged("click_buy_cannon", 4), 1);
  EXPECT_EQ(Logged("click_buy_cannon", 8), 1);

  Status(3).NumTry = 2;
  Open(3);
  shop->ButtonUse->Press();
  RunFor(1.f);
  EXPECT_FALSE(ShopOpen());
  EXPECT_EQ(Data().CurrenCanon, 3);
  EXPECT_EQ(Play()->Canon->CanonId, 3);
  EXPECT_EQ(Status(3).NumTry, 2) << "the run takes the use, not the shop";
  EXPECT_EQ(Logged("use_cannon", 3), 1);
}

// While the carousel moves no item is current, and both buttons depend on there being one.
TEST_F(ShopTest, UseAndBuyDoNothingWhileThePageChanges) {
  Data().Coin = 100000;
  Open(1);
  shop->ButtonNext->Press();
  Frames(1);
  EXPECT_EQ(shop->CurrentCanonItem(), nullptr);
  shop->ButtonBuy->Press();
  shop->ButtonUse->Press();
  Frames(1);
  EXPECT_TRUE(ShopOpen());
  EXPECT_EQ(Data().Coin, 100000);
  // Cannon 1 is owned from the start, so a USE that got through would have equipped it and changed
  // this from 0.
  EXPECT_EQ(Data().CurrenCanon, 0);
  // Once the carousel has settled, the next page has the focus and the shop works again.
  RunFor(1.5f);
  ASSERT_NE(shop->CurrentCanonItem(), nullptr);
  EXPECT_EQ(shop->CurrentCanonItem()->CanonId, 2);
}

// The shop stays active while it slides out, so its buttons can still be pressed. The second round
// of presses must neither charge, equip nor log anything.
TEST_F(ShopTest, APressWhileTheShopSlidesOutDoesNothing) {
  struct Case {
    const char* name;
    int32_t id;
    const char* first;  // the button that closes the shop
    const char* event;  // what the second press would log again
  };
  const Case cases[] = {
      {"BUY twice", 2, "buy", "click_buy_cannon"},
      {"USE twice", 1, "use", "use_cannon"},
      {"BUY after the close button", 2, "back", "click_buy_cannon"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Data().Coin = 5000;
    // The first row buys cannon 2, so it has to be unowned again for the last row to have
    // something to buy.
    Status(2).IsOpen = false;
    Open(c.id);
    // The log grows over all rows, so each row is judged by what it adds.
    const int before = Logged(c.event, c.id);
    const std::string first = c.first;
    pui::Button* closing = first == "buy"   ? shop->ButtonBuy.Get()
                           : first == "use" ? shop->ButtonUse.Get()
                                            : shop->ButtonBack.Get();
    closing->Press();
    // Read after the first press, so that press's own charge is included: 5000 becomes 3500 when
    // cannon 2 is bought, and must stay 3500.
    const int64_t coin = Data().Coin;
    Frames(1);
    ASSERT_TRUE(ShopOpen()) << "still sliding out";
    EXPECT_EQ(shop->CurrentCanonItem(), nullptr);
    shop->ButtonBuy->Press();
    shop->ButtonUse->Press();
    RunFor(1.f);
    EXPECT_FALSE(ShopOpen());
    EXPECT_EQ(Data().Coin, coin);
    // The closing BUY or USE logs its event once; the close button logs neither, so nothing may be
    // added.
    EXPECT_EQ(Logged(c.event, c.id), before + (first == "back" ? 0 : 1));
  }
}

// Watches the preview's firing timer, then the rocket cannon's launch delay, and last a locked
// cannon that must stay still.
TEST_F(ShopTest, TheFocusedCannonFiresThreeBulletVolleysAndALockedOneNever) {
  Open(0);
  ui::CanonItem* item = shop->CurrentCanonItem();
  int volleys = 0;
  float last = item->TimeSpawn();
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    // The timer climbs until a volley leaves and then falls back, so each drop between two frames
    // is one volley.
    if (item->TimeSpawn() < last) ++volleys;
    last = item->TimeSpawn();
  }
  // 30 bullets a second capped at 10 volleys: three a volley, a volley per 0.1 s of physics steps added
  // every frame (1.2 s in 60 frames).
  EXPECT_EQ(volleys, 12);
  EXPECT_EQ(item->OddSpeed(), 0.f);

  // The rocket cannon's launchers leave 0.83 s after it takes the focus, a pair at a time.
  Open(2);
  // Counts the visible rocket pictures. `rfind` with position 0 tests for a name prefix, and the
  // cast keeps only the image of each node, so a node with several components counts once.
  auto rocketsShown = [] {
    int n = 0;
    core::Scene::Instance().ForEachComponent([&n](core::Component& c) {
      n += c.GetNode()->Name.rfind("RocketUI", 0) == 0 && c.GetNode()->ActiveInHierarchy() &&
           dynamic_cast<pui::Image*>(&c);
    });
    return n;
  };
  // Open has already run 3 frames, so this ends 48 frames or 0.80 s in, just before the launch.
  // The next 0.15 s adds 9 frames and reaches 0.95 s, just after it.
  RunFor(0.75f);
  EXPECT_EQ(rocketsShown(), 0);
  RunFor(0.15f);
  EXPECT_EQ(rocketsShown(), 2);

  // Level 3 is below the 20 that cannon 8 waits for, so its page opens locked.
  Data().CurrentLevel = 3;
  Open(8);
  item = shop->CurrentCanonItem();
  last = item->TimeSpawn();
  RunFor(1.f);
  EXPECT_FALSE(item->IsFocus());
  // Exact equality is right here: without the focus the timer must not advance at all in a second.
  EXPECT_EQ(item->TimeSpawn(), last);
  EXPECT_FALSE(item->GoPlugin->ActiveSelf());
}

// An equipped id of 77 matches no page, so opening the shop without an id must leave the carousel
// on the page last shown.
TEST_F(ShopTest, AStoredCannonNoPageShowsOpensTheShopWhereItWas) {
  Open(7);
  Data().CurrenCanon = 77;
  shop->Show();
  Frames(3);
  ASSERT_NE(shop->CurrentCanonItem(), nullptr);
  EXPECT_EQ(shop->CurrentCanonItem()->CanonId, 7);
}

/// The shop on a phone whose screen has a cut-out at its top.
class ShopCutOutTest : public ShopTest {
 protected:
  // Set in the constructor because the base SetUp copies the flags into the options before the
  // game starts.
  ShopCutOutTest() { gameFlags = {{"--notch", "100"}}; }
  // The node's rectangle on the screen. A missing node or transform records a failure and gives an
  // empty rectangle, so the remaining checks still run.
  static core::Rect On(core::Node* node) {
    const pui::RectTransform* transform = node ? node->GetComponent<pui::RectTransform>() : nullptr;
    std::optional<core::Rect> rect = transform ? transform->ScreenRect() : std::nullopt;
    EXPECT_TRUE(rect.has_value()) << (node ? node->Name : "a missing node");
    return rect.value_or(core::Rect{});
  }
};

TEST_F(ShopCutOutTest, ThePanelMovesDownWholeSoItsTopBarClearsTheCutOutAndTheBalanceStaysInSight) {
  const float cutOut = (float)services::AndroidHelper::isScreenFlowSea;
  // With a cut-out of 0 the comparisons below would pass without showing anything, so the flag
  // must have taken effect.
  ASSERT_GT(cutOut, 0.f);
  Open(0);
  RunFor(0.5f);  // the panel's slide
  core::Node* group = shop->Group->GetNode();
  const core::Rect ribbon = On(group->Find("Ribbon"));
  const core::Rect close = On(shop->ButtonBack->GetNode());
  const core::Rect balance = On(shop->TextCoin->GetNode()->Parent());
  const core::Rect window = On(shop->PageSnap->GetNode()->Parent());
  const core::Rect panel = On(group->Find("Panel"));
  for (const core::Rect& top : {ribbon, close, balance}) EXPECT_GE(top.y, cutOut);
  // Screen y grows downwards: the balance's lower edge must not pass the carousel's upper edge.
  EXPECT_LE(balance.y + balance.height, window.y) << "the balance must not slip under the carousel";
  EXPECT_LE(panel.y + panel.height, 1280.f);
  // 640 is the middle of the 1280 high screen and 550 half the panel, so it starts at 90 and ends
  // at 1190 before being lowered. That leaves room for a shift of up to 90 before the check above
  // fails.
  EXPECT_EQ(panel.y, 640.f - 550.f + cutOut) << "the panel, 1100 high and centred, lowered by the cut-out";
}

}  // namespace
}  // namespace kelvorin::testing
