/*
 * Builds four popup dialogs as node trees and registers one builder for each under a template
 * path. The builders share one order of work: the frame with its ribbon title, the title's
 * fitting, the popup component on the frame, then the pictures, texts and buttons of the body. The
 * widgets a popup works with are stored in its component's fields, which is how layout and
 * behaviour are joined here. Scores, amounts and counters get only starting texts such as "0%".
 */
#include "content/menus_dialogs.hpp"

#include <string>

#include "content/dialog_style.hpp"
#include "content/menus_art.hpp"
#include "content/shell_content.hpp"
#include "platform/core/templates.hpp"
#include "platform/render/sprite.hpp"
#include "platform/ui/rect_mask.hpp"
#include "ui/dialog_game_over.hpp"
#include "ui/dialog_idle_earn.hpp"
#include "ui/dialog_level_clear.hpp"
#include "ui/dialog_second_chance.hpp"
#include "ui/second_chance.hpp"

namespace kelvorin::content {

namespace core = platform::core;
namespace pui = platform::ui;
namespace style = dialog_style;
namespace art = menus_art;
using core::Color;
using core::Node;
using core::Vec2;

namespace {

const Color Gold = style::TextGold;
const Color Light = style::TextLight;
const Color Soft = Color(1.f, 1.f, 1.f, 0.85f);
// Shared by the four builders, whose fixed offsets in the body run from 274 down to -268, so a
// change of height means checking the offsets in each of them.
constexpr Vec2 PanelSize{600.f, 760.f};

/// The ribbon's title in the largest size that fits it.
void FitTitle(const style::DialogFrame& frame) {
  pui::Text* title = frame.Title;
  if (!title) return;
  // The width is read once, while the text is measured again after each step. A title of size 24
  // can go to 22 and then 20, where the loop ends even if it is still too wide; an odd starting
  // size can end at 19.
  float width = title->GetNode()->GetComponent<pui::RectTransform>()->Width();
  while (title->FontSize > 20 && title->PreferredSize().x > width) title->FontSize -= 2;
}

/// A sunken box with a coin and an amount.
pui::Text* CoinAmount(Node* parent, const char* textName, Vec2 position, float width) {
  // With a width of 400 the coin is centred at -138 and reaches to -100, while the 270 wide label
  // runs from -95 to 175. Both follow `width`, so the gap of 5 and the margin of 25 at the right
  // stay the same for other widths.
  Node* box = style::BuildPicture(parent, "CoinBox", style::InsetSprite, position, {width, 100.f})->GetNode();
  style::BuildPicture(box, "Coin", art::Coin, {-width / 2.f + 62.f, 0.f}, {76.f, 76.f});
  return style::BuildLabel(box, textName, "0", 54, {40.f, 2.f}, {width - 130.f, 84.f}, Gold, 5.f);
}

/// A green button offering a video, shining to draw the eye.
pui::Button* VideoButton(Node* parent, const char* name, std::string_view label, Vec2 position) {
  pui::Button* button = style::BuildVideoButton(parent, name, label, position);
  // The shine goes on the button's own Image, so BuildVideoButton has to have put one on that
  // node.
  style::AddShine(button->GetNode()->GetComponent<pui::Image>());
  return button;
}

Node* BuildGameOver(Node* parent) {
  style::DialogFrame frame = style::BuildDialogFrame(parent, "DialogGameOver", "GAME OVER", PanelSize);
  FitTitle(frame);
  // Attached before the body is filled, because the lines below write the new widgets into its
  // fields.
  auto* dialog = style::AttachPopup<ui::DialogGameOver>(frame);
  Node* body = frame.Body->GetNode();
  style::BuildLabel(body, "ScoreLabel", "SCORE", 30, {0.f, 274.f}, {400.f, 40.f}, Soft, 3.f);
  dialog->TextScore =
      style::BuildLabel(body, "TextScore", "0%", 76, {0.f, 190.f}, {500.f, 100.f}, Light, 6.f);
  style::BuildPicture(body, "Crown", art::Crown, {0.f, 122.f}, {52.f, 40.f});
  dialog->TextHightScore =
      style::BuildLabel(body, "TextHightScore", "0%", 38, {0.f, 78.f}, {440.f, 50.f}, Gold, 4.f);
  dialog->TextCoin = CoinAmount(body, "TextCoin", {0.f, -20.f}, 400.f);
  dialog->ButtonX2Coin = VideoButton(body, "ButtonX2Coin", "x2 COINS", {0.f, -150.f});
  dialog->ButtonContinue = style::BuildButton(body, "ButtonContinue", "CONTINUE", {0.f, -268.f},
                                              {320.f, 92.f}, style::ButtonColor::Orange, 38);
  // Reads the field assigned just above, so it has to follow that line. The plain button, not the
  // video offer, gets this role.
  style::MakeDefaultAndBack(dialog->ButtonContinue.Get());
  return frame.Root;
}

// Unlike the other three dialogs, this one passes no button to MakeDefaultAndBack, and its root
// carries SecondChance as a further component beside the popup's own.
Node* BuildSecondChance(Node* parent) {
  style::DialogFrame frame =
      style::BuildDialogFrame(parent, "DialogSecondChance", "SECOND CHANCE", PanelSize);
  FitTitle(frame);
  auto* dialog = style::AttachPopup<ui::DialogSecondChance>(frame);
  frame.Root->AddComponent<ui::SecondChance>();
  Node* body = frame.Body->GetNode();
  style::BuildLabel(body, "Message", "KEEP GOING?", 40, {0.f, 250.f}, {500.f, 56.f}, Gold, 4.f);
  Node* timer = style::BuildPicture(body, "Timer", art::Timer, {0.f, 90.f}, {220.f, 220.f})->GetNode();
  // The digits are a child of the timer picture, so their offset is measured from it and they move
  // with it.
  dialog->TextTime = style::BuildLabel(timer, "TextTime", "5", 110, {0.f, 6.f}, {160.f, 140.f}, Light, 6.f);
  style::BuildLabel(body, "Hint", "Watch a video and the\nballs wait for you!", 30, {0.f, -78.f},
                    {500.f, 90.f}, Soft, 3.f);
  dialog->ButtonSecondChance = VideoButton(body, "ButtonSecondChance", "REVIVE", {0.f, -220.f});
  return frame.Root;
}

Node* BuildLevelClear(Node* parent) {
  style::DialogFrame frame = style::BuildDialogFrame(parent, "DialogLevelClear", "LEVEL CLEAR!", PanelSize);
  FitTitle(frame);
  auto* dialog = style::AttachPopup<ui::DialogLevelClear>(frame);
  // Only the sprite is handed over; no node is built for it here.
  dialog->Firework = platform::render::Sprites::Get(art::Firework);
  Node* body = frame.Body->GetNode();
  style::BuildLabel(body, "LevelLabel", "LEVEL", 32, {0.f, 266.f}, {400.f, 44.f}, Soft, 3.f);
  Node* star = style::BuildPicture(body, "Star", art::Star, {0.f, 130.f}, {230.f, 230.f})->GetNode();
  // The number turns over inside the star's window.
  pui::RectTransform* window = style::Place(star, "LevelWindow", {0.f, -6.f}, {150.f, 96.f});
  // Clips the label below to the 150 by 96 window. The label has exactly that size, so it shows
  // whole at offset zero and is cut off as it moves away.
  window->GetNode()->AddComponent<pui::RectMask>();
  dialog->TextLevel =
      style::BuildLabel(window->GetNode(), "TextLevel", "1", 76, {0.f, 0.f}, {150.f, 96.f}, Light, 6.f);
  style::BuildLabel(body, "BonusLabel", "BONUS", 32, {0.f, -18.f}, {400.f, 44.f}, Soft, 3.f);
  dialog->TextCoinBonus = CoinAmount(body, "TextCoinBonus", {0.f, -96.f}, 340.f);
  dialog->ButtonContinue = style::BuildButton(body, "ButtonContinue", "CONTINUE", {0.f, -240.f},
                                              {340.f, 104.f}, style::ButtonColor::Green, 44);
  style::MakeDefaultAndBack(dialog->ButtonContinue.Get());
  return frame.Root;
}

Node* BuildIdleEarn(Node* parent) {
  style::DialogFrame frame = style::BuildDialogFrame(parent, "DialogIdleEarn", "WELCOME BACK", PanelSize);
  FitTitle(frame);
  auto* dialog = style::AttachPopup<ui::DialogIdleEarn>(frame);
  Node* body = frame.Body->GetNode();
  style::BuildPicture(body, "Moon", art::Moon, {0.f, 218.f}, {120.f, 120.f});
  style::BuildLabel(body, "Message", "Your cannon kept earning\nwhile you were away!", 30, {0.f, 100.f},
                    {500.f, 90.f}, Soft, 3.f);
  dialog->TextCoin = CoinAmount(body, "TextCoin", {0.f, -14.f}, 380.f);
  dialog->ButtonX3 = VideoButton(body, "ButtonX3", "x3 COINS", {0.f, -146.f});
  dialog->ButtonCollect = style::BuildButton(body, "ButtonCollect", "COLLECT", {0.f, -264.f}, {320.f, 92.f},
                                             style::ButtonColor::Orange, 38);
  style::MakeDefaultAndBack(dialog->ButtonCollect.Get());
  return frame.Root;
}

}  // namespace

// Each name is used twice, here for the path and in the builder for the frame, so renaming a
// dialog means changing both.
void RegisterMenuDialogs() {
  core::Templates::Register(DialogTemplatePath("DialogGameOver"), BuildGameOver);
  core::Templates::Register(DialogTemplatePath("DialogSecondChance"), BuildSecondChance);
  core::Templates::Register(DialogTemplatePath("DialogLevelClear"), BuildLevelClear);
  core::Templates::Register(DialogTemplatePath("DialogIdleEarn"), BuildIdleEarn);
}

}  // namespace kelvorin::content
