/*
 * Puts hand-built daily screens on top of the menus' scene. SetUp runs the base fixture, registers
 * three dialog templates and gives their names to Dialogs, so those dialogs are built on demand.
 * The wheel is no template: a test that needs it calls BuildWheel, which creates counter, wheel
 * and prize window, links them to one another and runs one frame. Until that call the pointers to
 * them are null.
 */
#pragma once

#include <string>

#include "game/menus_fixture.hpp"
#include "platform/time/date_time.hpp"
#include "platform/time/local_clock.hpp"
#include "ui/day.hpp"
#include "ui/dialog_daily_mission.hpp"
#include "ui/dialog_daily_reward.hpp"
#include "ui/dialog_shop_canon.hpp"
#include "ui/mission_item.hpp"
#include "ui/turn_cd.hpp"
#include "ui/turn_reward.hpp"
#include "ui/turn_table.hpp"

namespace kelvorin::testing {

/// The menus' scene with the daily screens added: the calendar (seven cells), the missions (four rows and
/// two chests), a plain cannon shop, and the lucky wheel with its prize window, counter and red dot.
class DailyTest : public MenusTest {
 protected:
  void SetUp() override {
    // The base goes first because Dialogs, used below, is set up there and not here.
    MenusTest::SetUp();
    RegisterDailyTemplates();
    // These names must match the keys in RegisterDailyTemplates letter for letter, since the
    // string is the only link between dialog and builder.
    Dialogs->PrefabDialogDailyReward = "Test/DialogDailyReward";
    Dialogs->PrefabDialogDailyMission = "Test/DialogDailyMission";
    Dialogs->PrefabDialogShopCanon = "Test/DialogShopCanon";
  }

  static void RegisterDailyTemplates() {
    core::Templates::Register("Test/DialogShopCanon", [](core::Node* parent) {
      return BuildDialog<ui::DialogShopCanon>(parent, "DialogShopCanon")->GetNode();
    });
    core::Templates::Register("Test/DialogDailyReward", [](core::Node* parent) {
      auto* d = BuildDialog<ui::DialogDailyReward>(parent, "DialogDailyReward");
      d->ColorNormal = Normal;
      d->ColorFocus = Focus;
      for (int i = 0; i < 7; ++i) {
        core::Node* cell = pui::CreateRect("Day" + std::to_string(i + 1), d->Group->GetNode())->GetNode();
        auto* day = cell->AddComponent<ui::Day>();
        // Ids count from 1 while the list counts from 0: Days[0] is the cell "Day1" with Id 1.
        day->Id = i + 1;
        day->Background = pui::CreateRect("Background", cell)->GetNode()->AddComponent<pui::Image>();
        day->GoDone = pui::CreateRect("GoDone", cell)->GetNode();
        day->Flash = pui::CreateRect("Flash", cell)->GetNode();
        // Only days 4 to 7 get the cannon and coin nodes; on days 1 to 3 both links stay null.
        if (i >= 3) {
          day->GoCannon = pui::CreateRect("GoCannon", cell)->GetNode();
          day->GoCoin = pui::CreateRect("GoCoin", cell)->GetNode();
        }
        d->Days.emplace_back(day);
      }
      d->ButtonCollect = AddButton(d->Group->GetNode(), "ButtonCollect");
      return d->GetNode();
    });
    core::Templates::Register("Test/DialogDailyMission", [](core::Node* parent) {
      auto* d = BuildDialog<ui::DialogDailyMission>(parent, "DialogDailyMission");
      core::Node* g = d->Group->GetNode();
      // Targets by row, from MissionItem1 to MissionItem4, so the second row needs 10.
      const int32_t needs[] = {500, 10, 50, 1};
      for (int k = 0; k < 4; ++k) {
        core::Node* row = pui::CreateRect("MissionItem" + std::to_string(k + 1), g)->GetNode();
        auto* item = row->AddComponent<ui::MissionItem>();
        item->NeedValue = needs[k];
        item->ButtonCollect = AddButton(row, "ButtonCollect");
        item->ButtonCollect->GetNode()->AddComponent<pui::CanvasGroup>();
        item->Slider = pui::CreateRect("Slider", row)->GetNode()->AddComponent<pui::Slider>();
        item->TextValue = AddText(item->Slider->GetNode(), "TextValue");
        item->Complete = pui::CreateRect("Complete", row)->GetNode();
        item->GoDone = pui::CreateRect("GoDone", row)->GetNode();
        d->MissionItems.emplace_back(item);
        d->ImageStep.emplace_back(
            pui::CreateRect("ImageStep" + std::to_string(k + 1), g)->GetNode()->AddComponent<pui::Image>());
      }
      // The character at index 6 follows the six letters of "Button" and is '2' or '4'. The
      // conditional below yields the member itself, so the assignment goes into Button2 or
      // Button4.
      for (const char* name : {"Button2", "Button4"}) {
        pui::Button* chest = AddButton(g, name);
        chest->GetNode()->AddComponent<pui::CanvasGroup>();
        (name[6] == '2' ? d->Button2 : d->Button4) = chest;
      }
      d->ButtonClose = AddButton(g, "ButtonClose");
      return d->GetNode();
    });
  }

  /// The wheel as the play stage holds it, hidden until its button is pressed; the counter starts at once.
  void BuildWheel() {
    // No parent: the layer is a root canvas, and its order of 50 draws it above canvases with a
    // lower one.
    pui::RectTransform* layer = pui::CreateRect("TurnTableCanvas", nullptr);
    layer->GetNode()->AddComponent<pui::Canvas>()->SortingOrder = 50;
    // The counter comes first because both windows need a link to it. It is their sibling, not
    // their child, so hiding them leaves it running.
    Counter = core::CreateNode("TurnCD", layer->GetNode())->AddComponent<ui::TurnCD>();
    Wheel = BuildDialog<ui::TurnTable>(layer->GetNode(), "TurnTable");
    core::Node* g = Wheel->Group->GetNode();
    Wheel->TurnTableTran = pui::CreateRect("TurnTableTran", g)->GetNode();
    Wheel->GoButton = AddButton(g, "GoButton");
    // The text that AddButton made below the button. The counter is given the same object further
    // down, so both work on one label.
    Wheel->GoTxt = Wheel->GoButton->GetNode()->GetComponentInChildren<pui::Text>();
    Wheel->CloseButton = AddButton(g, "CloseButton");
    Prize = BuildDialog<ui::TurnReward>(layer->GetNode(), "TurnReward");
    Prize->RewardTxt = AddText(Prize->Group->GetNode(), "RewardTxt");
    Prize->ButtonSure = AddButton(Prize->Group->GetNode(), "ButtonSure");
    Wheel->RewardWnd = Prize;
    Wheel->turnCD = Counter;
    Prize->turnTable = Wheel;
    Prize->turnCD = Counter;
    Counter->GoTxt = Wheel->GoTxt;
    // The dot hangs under the menu and not under the wheel's layer, so it can be seen while the
    // wheel is hidden.
    RedPoint = pui::CreateRect("RedPoint", Menu->GetNode())->GetNode();
    Counter->RedPoint = RedPoint;
    // Hidden only after the links are set, and before the first frame, so neither window is active
    // when a frame runs.
    Wheel->GetNode()->SetActive(false);
    Prize->GetNode()->SetActive(false);
    // The counter gets its first frame here, with the label and the red dot already linked.
    Frame();
  }

  /// Ticks of `y-mo-d h:mi` local time.
  static int64_t Ticks(int y, int mo, int d, int h = 12, int mi = 0) {
    // The parts must form a real date, because the result is dereferenced directly. The default of
    // noon leaves almost half a day on either side before the date changes.
    return platform::time::DateTime::FromParts(y, mo, d, h, mi)->Ticks();
  }
  // A null dialog counts as not shown. ActiveSelf reads the node's own flag, so a hidden parent
  // does not matter.
  static bool Shown(const ui::Popup* dialog) { return dialog && dialog->GetNode()->ActiveSelf(); }
  static bool Active(const core::Handle<core::Node>& node) { return node && node->ActiveSelf(); }

  // Given to the reward dialog's template, so a test can compare a cell's colour with the same
  // constants.
  static constexpr core::Color Normal = core::Color::FromBytes(160, 138, 255);
  static constexpr core::Color Focus = core::Color::FromBytes(255, 214, 84);

  ui::TurnCD* Counter = nullptr;
  ui::TurnTable* Wheel = nullptr;
  ui::TurnReward* Prize = nullptr;
  core::Node* RedPoint = nullptr;
};

}  // namespace kelvorin::testing
