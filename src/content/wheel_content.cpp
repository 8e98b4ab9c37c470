/*
 * Builds the lucky wheel: a canvas that holds the spin counter, the wheel dialog and the prize
 * window, plus a button in the menu that opens the wheel. The three components refer to one
 * another, so they are all created first and linked afterwards; the helpers fill in only the
 * widgets of their own dialog. The wheel dialog and the counter share one text, the label of the
 * GO button. Control enters through the menu button, whose click shows the dialog.
 */
#include "content/wheel_content.hpp"

#include "content/daily_art.hpp"
#include "content/dialog_style.hpp"
#include "content/menus_art.hpp"
#include "platform/core/node.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/sprite.hpp"
#include "platform/ui/canvas.hpp"
#include "ui/menu_ui.hpp"
#include "ui/turn_cd.hpp"
#include "ui/turn_reward.hpp"
#include "ui/turn_table.hpp"

namespace kelvorin::content {

namespace core = platform::core;
namespace pui = platform::ui;
namespace style = dialog_style;
namespace art = daily_art;
using core::Color;
using core::Node;
using core::Vec2;
using platform::render::Sprites;

namespace {

/// Above the play panels, below the dialogs and the hint.
constexpr int WheelLayer = 50;
const Color Soft = Color(1.f, 1.f, 1.f, 0.85f);

ui::TurnTable* BuildTurnTable(Node* canvas) {
  const Vec2 panel{660.f, 1000.f};
  style::DialogFrame frame = style::BuildDialogFrame(canvas, "TurnTable", "LUCKY WHEEL", panel);
  auto* table = style::AttachPopup<ui::TurnTable>(frame);
  Node* body = frame.Body->GetNode();
  // Frame, disc, hub and pointer share this centre, so moving the wheel means changing one number.
  // The pointer sits 290 above it, at 104 + 290 = 394, near the rim of the 600-wide frame, whose
  // radius is 300.
  const float wheelY = 104.f;
  style::BuildPicture(body, "Frame", art::WheelFrame, {0.f, wheelY}, {600.f, 600.f});
  // Only the disc's node goes to the table; frame, hub and pointer are its siblings, so turning
  // the disc leaves them still.
  table->TurnTableTran =
      style::BuildPicture(body, "TurnTableTran", art::Wheel, {0.f, wheelY}, {524.f, 524.f})->GetNode();
  style::BuildPicture(body, "Hub", art::WheelHub, {0.f, wheelY}, {112.f, 112.f});
  style::BuildPicture(body, "Pointer", art::WheelPointer, {0.f, wheelY + 290.f}, {80.f, 100.f});

  // GO pays for the spin with a video: the camera on its left, the day's count beside it.
  pui::Button* go = style::BuildVideoButton(body, "GoButton", "GO(0/30)", {0.f, -282.f}, {400.f, 116.f},
                                            style::ButtonColor::Green, ui::TurnTable::GoFontSize);
  style::AddShine(go->GetNode()->GetComponent<pui::Image>());
  pui::Text* label = go->GetNode()->GetComponentInChildren<pui::Text>();
  table->GoButton = go;
  table->GoTxt = label;
  style::BuildLabel(body, "Message", "Watch a video for a spin.\nUp to 30 spins every day!", 26,
                    {0.f, -394.f}, {560.f, 76.f}, Soft, 3.f);
  table->CloseButton = style::BuildCloseButton(frame.Group->GetNode(), "CloseButton",
                                               {panel.x * 0.5f - 34.f, panel.y * 0.5f - 34.f});
  table->CloseButton->IsCancel = true;
  return table;
}

ui::TurnReward* BuildTurnReward(Node* canvas) {
  style::DialogFrame frame = style::BuildDialogFrame(canvas, "TurnReward", "YOU WON!", {520.f, 540.f});
  // A lighter backdrop: the wheel stays in sight behind the prize.
  frame.BackgroundBlur->Color = style::BackdropColor.WithAlpha(0.45f);
  auto* reward = style::AttachPopup<ui::TurnReward>(frame);
  Node* body = frame.Body->GetNode();
  style::BuildPicture(body, "Glow", menus_art::Glow, {0.f, 84.f}, {300.f, 240.f});
  style::BuildPicture(body, "Coins", art::CoinStack, {0.f, 84.f}, {180.f, 158.f});
  reward->RewardTxt =
      style::BuildLabel(body, "RewardTxt", "+0", 84, {0.f, -48.f}, {440.f, 100.f}, style::TextGold, 6.f);
  reward->ButtonSure = style::BuildButton(body, "ButtonSure", "GREAT!", {0.f, -168.f}, {300.f, 104.f},
                                          style::ButtonColor::Orange, 44);
  style::MakeDefaultAndBack(reward->ButtonSure.Get());
  return reward;
}

/// The round wheel button at the top left of the menu, under the balance.
pui::Button* BuildWheelButton(ui::MenuUI* menu, Node** redPoint) {
  // The parent is chosen in steps: TopContent under the menu's Top, then Top itself; a menu
  // without Top uses its own node in place of Top.
  Node* top = menu->Top ? menu->Top->GetNode() : menu->GetNode();
  Node* content = top->Find("TopContent");
  Node* parent = content ? content : top;
  pui::RectTransform* rect = pui::CreateRect("ButtonTurnTable", parent);
  rect->SetAnchors({0.f, 1.f}, {0.f, 1.f});
  rect->SetSizeDelta({100.f, 100.f});
  rect->SetAnchoredPosition({70.f, -170.f});
  auto* image = rect->GetNode()->AddComponent<pui::Image>();
  image->Sprite = Sprites::Get(menus_art::RoundButton);
  auto* button = rect->GetNode()->AddComponent<pui::Button>();
  style::AddPressFeedback(button, style::Feedback::CIRCLE);
  style::BuildPicture(rect->GetNode(), "Icon", art::WheelIcon, {0.f, 2.f}, {70.f, 70.f});
  style::BuildLabel(rect->GetNode(), "Caption", "SPIN", 22, {0.f, -66.f}, {140.f, 32.f}, style::TextLight,
                    3.f);
  *redPoint =
      style::BuildPicture(rect->GetNode(), "RedPoint", menus_art::Dot, {36.f, 36.f}, {40.f, 40.f})->GetNode();
  return button;
}

}  // namespace

void BuildLuckyWheel(ui::MenuUI* menu) {
  pui::RectTransform* canvas = pui::CreateRect("TurnTableCanvas", nullptr);
  canvas->Stretch();
  canvas->GetNode()->AddComponent<pui::Canvas>()->SortingOrder = WheelLayer;
  Node* layer = canvas->GetNode();

  auto* counter = core::CreateNode("TurnCD", layer)->AddComponent<ui::TurnCD>();
  // The prize window is created after the wheel, and as the later sibling it is drawn in front.
  ui::TurnTable* table = BuildTurnTable(layer);
  ui::TurnReward* reward = BuildTurnReward(layer);
  table->RewardWnd = reward;
  table->turnCD = counter;
  reward->turnTable = table;
  reward->turnCD = counter;
  counter->GoTxt = table->GoTxt;

  // Without a menu the dialogs are still built and linked, but the counter's RedPoint is not
  // assigned here.
  if (!menu) return;
  Node* dot = nullptr;
  pui::Button* button = BuildWheelButton(menu, &dot);
  counter->RedPoint = dot;
  // The click handler holds a handle rather than the pointer, because the button lives under the
  // menu, outside this canvas, and may outlast the wheel; a click then does nothing.
  core::Handle<ui::TurnTable> wheel(table);
  button->OnClick.AddListener([wheel] {
    if (ui::TurnTable* t = wheel.Get()) t->Show();
  });
}

}  // namespace kelvorin::content
