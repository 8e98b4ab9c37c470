/*
 * Builds the daily reward calendar and the daily missions dialog as node trees, and publishes
 * their progress as named state values. RegisterDailyContent registers the sprites, then hands the
 * two dialog builders to the template registry. Each builder starts from the shared dialog frame,
 * attaches the dialog component to its root, and fills the Body with cards or rows while storing
 * pointers to the parts in the component's fields. Parts for later states, such as ticks and
 * finished markers, are created up front and switched off, so changing state needs no new nodes.
 */
#include "content/daily_content.hpp"

#include <string>

#include "content/daily_art.hpp"
#include "content/dialog_style.hpp"
#include "content/menus_art.hpp"
#include "content/shell_content.hpp"
#include "platform/app/state_providers.hpp"
#include "platform/core/templates.hpp"
#include "platform/render/sprite.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/slider.hpp"
#include "record/format_util.hpp"
#include "ui/day.hpp"
#include "ui/dialog_daily_mission.hpp"
#include "ui/dialog_daily_reward.hpp"
#include "ui/menu_ui.hpp"
#include "ui/mission_item.hpp"

namespace kelvorin::content {

namespace core = platform::core;
namespace pui = platform::ui;
namespace style = dialog_style;
namespace art = daily_art;
using core::Color;
using core::Node;
using core::Vec2;
using platform::app::Json;
using platform::render::Sprites;

namespace {

const Color Gold = style::TextGold;
const Color Light = style::TextLight;
const Color Soft = Color(1.f, 1.f, 1.f, 0.85f);
const Color DayInk = Color::FromBytes(70, 44, 140);

// ---- The calendar --------------------------------------------------------------------------------------

/// The gift's picture with its amount under it.
void Gift(Node* parent, const char* picture, Vec2 pictureSize, float pictureY, std::string_view amount,
          float amountY, Color amountColor = Gold, int fontSize = 34) {
  style::BuildPicture(parent, "Picture", picture, {0.f, pictureY}, pictureSize);
  style::BuildLabel(parent, "TextAmount", amount, fontSize, {0.f, amountY}, {220.f, 44.f}, amountColor, 4.f);
}

// Builds one calendar card and returns its component with the part pointers filled in. The
// zero-based index picks the coin bonus and the cannon portrait, while the node name, Id and
// caption use index + 1, so index 4 gives "Day5" with Id 5. Children are added back to front: the
// flash, the card, the gift, then the finished overlay.
ui::Day* BuildDay(Node* body, int index, Vec2 position, Vec2 size) {
  const int number = index + 1;
  Node* node = style::Place(body, "Day" + std::to_string(number), position, size)->GetNode();
  auto* day = node->AddComponent<ui::Day>();
  day->Id = number;
  // The flash is 44 units larger than the card in both directions and sits behind it, so a rim of
  // 22 units shows on each side when it is switched on.
  day->Flash = style::BuildPicture(node, "Flash", art::DayFlash, {0.f, 0.f}, {size.x + 44.f, size.y + 44.f})
                   ->GetNode();
  day->Background = style::BuildPicture(node, "Background", art::DayCard, {0.f, 0.f}, size);
  style::BuildLabel(node, "TextDay", "DAY " + std::to_string(number), 28, {0.f, size.y * 0.5f - 28.f},
                    {size.x - 20.f, 36.f}, Light, 4.f);

  const std::string coins = record::FormatUtil::FormatMoney(ui::DialogDailyReward::CoinBonus(index));
  // The layout follows the card's shape. A 172 by 206 card is not wide, since 172 is below 309,
  // and its amount sits at y = -73; the 548 by 196 card is wide, since 548 exceeds 294, and its
  // amount sits at y = -68. Both place the amount 30 units above the bottom edge.
  const bool wide = size.x > size.y * 1.5f;
  const float pictureY = wide ? -8.f : -2.f;
  const float amountY = -size.y * 0.5f + 30.f;
  if (index < ui::DialogDailyReward::FirstCannonDay) {
    // Index 2, which is day 3, shows a stack instead of the single coin of the other days in this
    // branch.
    const char* picture = index == 2 ? art::CoinStack : menus_art::Coin;
    Gift(node, picture, {96.f, 84.f}, pictureY, coins, amountY);
  } else {
    // A cannon day carries two alternative gifts in the same area, each under its own full-size
    // node so that one switch swaps picture and amount together. The cannon starts visible and the
    // coins start hidden.
    Node* cannon = style::Place(node, "GoCannon", {0.f, 0.f}, size)->GetNode();
    // CanonPortrait returns a temporary string that lives until this call ends. Gift uses the
    // pointer for the sprite lookup during the call, so it must not be changed to keep it.
    Gift(cannon, art::CanonPortrait(index).c_str(), wide ? Vec2{150.f, 112.f} : Vec2{118.f, 100.f},
         pictureY + (wide ? 10.f : 4.f), "x2 TRIAL", amountY, Color::FromBytes(140, 240, 255), 27);
    day->GoCannon = cannon;
    Node* coin = style::Place(node, "GoCoin", {0.f, 0.f}, size)->GetNode();
    Gift(coin, art::CoinStack, {110.f, 96.f}, pictureY, coins, amountY);
    day->GoCoin = coin;
    coin->SetActive(false);
  }

  // The finished overlay is added after the gifts so that it covers whichever one is active. Its
  // shade reuses the card picture with a dark translucent tint, which makes it match the card's
  // rounded outline exactly.
  Node* done = style::Place(node, "GoDone", {0.f, 0.f}, size)->GetNode();
  style::BuildPicture(done, "Shade", art::DayCard, {0.f, 0.f}, size, Color(0.1f, 0.06f, 0.24f, 0.55f));
  style::BuildPicture(done, "Tick", art::Tick, {0.f, -4.f}, {84.f, 84.f});
  day->GoDone = done;
  done->SetActive(false);
  // The flash is hidden only here, through the stored node; the card stays plain until it is
  // activated.
  day->Flash->SetActive(false);
  return day;
}

// Builds the whole calendar under the given parent and returns the frame's root, which carries the
// dialog component. Positions count from the centre of Body, which lies 17 units below the panel's
// centre because the ribbon takes more margin than the bottom edge.
Node* BuildDailyReward(Node* parent) {
  const Vec2 panel{640.f, 960.f};
  style::DialogFrame frame = style::BuildDialogFrame(parent, "DialogDailyReward", "DAILY REWARD", panel);
  auto* dialog = style::AttachPopup<ui::DialogDailyReward>(frame);
  dialog->ColorNormal = Color::FromBytes(160, 138, 255);
  dialog->ColorFocus = Color::FromBytes(255, 214, 84);
  Node* body = frame.Body->GetNode();
  style::BuildLabel(body, "Message", "Come back daily for bigger gifts!", 26, {0.f, 404.f}, {560.f, 36.f},
                    Soft, 3.f);

  // Columns 188 apart leave gaps of 16 between cells of 172. The three columns together span 2 *
  // 188 + 172 = 548 units, which is the width given to the seventh card, so a change to either
  // number needs the other adjusted.
  const Vec2 cell{172.f, 206.f};
  const float columns[] = {-188.f, 0.f, 188.f};
  // Six cards fill two rows of three: i = 4 gives column 1 and the lower row, so day 5 lands at
  // (0, 36). Appending in this order keeps Days[i] paired with Id i + 1, with the wide card last.
  for (int i = 0; i < 6; ++i)
    dialog->Days.emplace_back(BuildDay(body, i, {columns[i % 3], i < 3 ? 262.f : 36.f}, cell));
  dialog->Days.emplace_back(BuildDay(body, 6, {0.f, -180.f}, {548.f, 196.f}));

  dialog->ButtonCollect = style::BuildButton(body, "ButtonCollect", "COLLECT", {0.f, -360.f}, {340.f, 104.f},
                                             style::ButtonColor::Green, 44);
  // This dialog gets no close button, so the collect button also has to answer the back key.
  style::MakeDefaultAndBack(dialog->ButtonCollect.Get());
  return frame.Root;
}

// ---- The missions ----------------------------------------------------------------------------------------

struct MissionLook {
  const char* Icon;
  const char* Text;
  int32_t Need;
};
// The position in this table is the row number, and BuildDailyMission reads entries 0 to 3, so it
// must hold at least four. The texts are plain literals: changing a Mission constant changes the
// bar's target but not the number written in its sentence.
const MissionLook Missions[] = {
    {art::IconBall, "Break 500 balls", ui::MenuUI::MissionBallShoot},
    {menus_art::IconSpeed, "10 speed upgrades", ui::MenuUI::MissionUpgradeSpeed},
    {art::IconPlay, "Play 50 runs", ui::MenuUI::MissionPlay},
    {art::IconBoss, "Beat a boss", ui::MenuUI::MissionBossKill},
};

// Builds a display-only bar. The fill area is inset by 7 units at the sides and 6 at the top and
// bottom, so a 280 by 44 bar has a 266 by 32 fill inside its back picture. The fill is a
// horizontally filled image, which reveals part of the sprite instead of squeezing it.
pui::Slider* ProgressBar(Node* parent, Vec2 position, Vec2 size) {
  Node* node = style::Place(parent, "Slider", position, size)->GetNode();
  style::BuildPicture(node, "Back", menus_art::BarBack, {0.f, 0.f}, size);
  pui::RectTransform* area = style::Place(node, "Fill Area", {0.f, 0.f}, {size.x - 14.f, size.y - 12.f});
  pui::RectTransform* fill = pui::CreateRect("Fill", area->GetNode());
  fill->Stretch();
  auto* fillImage = fill->GetNode()->AddComponent<pui::Image>();
  fillImage->Sprite = Sprites::Get(menus_art::BarFill);
  fillImage->ImageType = pui::Image::Type::Filled;
  fillImage->FillMethod = platform::render::FillMethod::Horizontal;
  fillImage->RaycastTarget = false;
  auto* slider = node->AddComponent<pui::Slider>();
  slider->FillRect = fill;
  // The bar reports progress, so the player must not be able to drag it.
  slider->SetInteractable(false);
  slider->SetValue(0.f);
  return slider;
}

// Builds one mission row from its table entry. The right side holds two alternatives at x = 193,
// the collect button and the finished tick; the middle holds two more at (-40, -20), the progress
// bar and the completed banner. The tick and the banner start hidden, leaving the bar and the
// button.
ui::MissionItem* BuildMission(Node* body, int index, float y) {
  const MissionLook& look = Missions[index];
  const Vec2 size{560.f, 142.f};
  Node* node = style::Place(body, "MissionItem" + std::to_string(index + 1), {0.f, y}, size)->GetNode();
  auto* item = node->AddComponent<ui::MissionItem>();
  item->NeedValue = look.Need;
  style::BuildPicture(node, "Back", style::InsetSprite, {0.f, 0.f}, size);
  style::BuildPicture(node, "Icon", look.Icon, {-222.f, 0.f}, {88.f, 88.f});
  // With centre -37 and width 286 the text starts at x = -180, the same left edge as the bar below
  // it (-40 - 140), and it ends at 106, just before the button's edge at 108.
  style::BuildText(node, "TextMission", look.Text, 26, {-37.f, 32.f}, {286.f, 40.f}, Light,
                   pui::TextAnchor::MiddleLeft, 3.f);

  pui::Slider* slider = ProgressBar(node, {-40.f, -20.f}, {280.f, 44.f});
  item->Slider = slider;
  // The counter is a child of the slider, so hiding the slider's node hides the number with it.
  item->TextValue = style::BuildLabel(slider->GetNode(), "TextValue", "0/" + std::to_string(look.Need), 26,
                                      {0.f, 1.f}, {260.f, 38.f}, Light, 3.f);

  Node* complete = style::Place(node, "Complete", {-40.f, -20.f}, {280.f, 48.f})->GetNode();
  style::BuildPicture(complete, "Tick", art::Tick, {-112.f, 0.f}, {48.f, 48.f});
  style::BuildLabel(complete, "TextComplete", "COMPLETE!", 30, {24.f, 0.f}, {220.f, 44.f}, Gold, 4.f);
  item->Complete = complete;
  complete->SetActive(false);

  Node* done = style::Place(node, "GoDone", {193.f, 0.f}, {80.f, 80.f})->GetNode();
  style::BuildPicture(done, "Tick", art::Tick, {0.f, 0.f}, {72.f, 72.f});
  item->GoDone = done;
  done->SetActive(false);

  // The placeholder "0" matters: BuildButton creates no text node for an empty label, and the
  // lookup below would then find nothing to move.
  pui::Button* collect = style::BuildButton(node, "ButtonCollect", "0", {193.f, 0.f}, {170.f, 92.f},
                                            style::ButtonColor::Green, 32);
  if (pui::Text* text = collect->GetNode()->GetComponentInChildren<pui::Text>()) {
    pui::RectTransform* rect = text->GetNode()->GetComponent<pui::RectTransform>();
    // The label shrinks from 146 to 112 units wide and moves right by 24 to make room for the coin
    // on the left.
    rect->SetAnchoredPosition({24.f, 4.f});
    rect->SetSizeDelta({112.f, 70.f});
  }
  style::BuildPicture(collect->GetNode(), "Coin", menus_art::Coin, {-50.f, 3.f}, {46.f, 46.f});
  // The group lets the button, its label and its coin fade as one.
  collect->GetNode()->AddComponent<pui::CanvasGroup>();
  item->ButtonCollect = collect;
  return item;
}

// Builds a chest that can be pressed, with its amount centred below the picture. The slot is a
// sibling added before the chest, not a child, so it is drawn behind and the chest's CanvasGroup
// does not fade it.
pui::Button* BuildChest(Node* parent, const char* name, const char* picture, Vec2 position) {
  // A dimmed chest shows its slot through it, not the track.
  style::BuildPicture(parent, std::string(name) + "Slot", art::ChestSlot, {position.x, position.y - 4.f},
                      {112.f, 112.f});
  // BuildImage is used here rather than BuildPicture because the picture itself has to receive the
  // press.
  pui::Image* image = style::BuildImage(parent, name, picture, position, {104.f, 92.f});
  Node* node = image->GetNode();
  auto* button = node->AddComponent<pui::Button>();
  style::AddPressFeedback(button, style::Feedback::RECTANGLE);
  node->AddComponent<pui::CanvasGroup>();
  style::BuildLabel(node, "Text", "0", 28, {0.f, -62.f}, {120.f, 36.f}, Gold, 4.f);
  return button;
}

// Builds the missions dialog: the chest track at the top and four mission rows below it. The step
// pictures take their tint from the dialog's ColorBlack, so the colours must be set before the
// track is built.
Node* BuildDailyMission(Node* parent) {
  const Vec2 panel{640.f, 940.f};
  style::DialogFrame frame = style::BuildDialogFrame(parent, "DialogDailyMission", "DAILY MISSIONS", panel);
  auto* dialog = style::AttachPopup<ui::DialogDailyMission>(frame);
  dialog->ColorBlack = Color::FromBytes(52, 40, 92);
  dialog->ColorGreen = Color::FromBytes(110, 230, 90);
  // The close button is placed in Group, not Body, so its position counts from the panel's true
  // centre: for 640 by 940 it is (286, 436), which is 34 units in from the top right corner.
  dialog->ButtonClose = style::BuildCloseButton(frame.Group->GetNode(), "ButtonClose",
                                                {panel.x * 0.5f - 34.f, panel.y * 0.5f - 34.f});
  dialog->ButtonClose->IsCancel = true;
  Node* body = frame.Body->GetNode();
  style::BuildLabel(body, "Message", "Collect missions to open the chests!", 26, {0.f, 386.f}, {560.f, 36.f},
                    Soft, 3.f);

  // The chests' track: two steps, the first chest, two steps, the second chest.
  const float trackY = 292.f;
  style::BuildPicture(body, "Track", menus_art::BarBack, {-10.f, trackY}, {480.f, 30.f},
                      Color(0.7f, 0.7f, 0.85f, 1.f));
  const float stepX[] = {-232.f, -152.f, 20.f, 100.f};
  for (int i = 0; i < 4; ++i)
    dialog->ImageStep.emplace_back(style::BuildPicture(body, "ImageStep" + std::to_string(i + 1), art::Step,
                                                       {stepX[i], trackY}, {46.f, 46.f}, dialog->ColorBlack));
  dialog->Button2 = BuildChest(body, "Button2", art::Chest, {-66.f, trackY + 8.f});
  dialog->Button4 = BuildChest(body, "Button4", art::ChestGold, {202.f, trackY + 8.f});

  // Rows are 152 apart and 142 high, leaving gaps of 10.
  const float rows[] = {126.f, -26.f, -178.f, -330.f};
  for (int k = 0; k < 4; ++k) dialog->MissionItems.emplace_back(BuildMission(body, k, rows[k]));

  for (const char* coin :
       {"Images/GamePlay/coin1", "Images/GamePlay/coin2", "Images/GamePlay/coin3", "Images/GamePlay/coin4"})
    if (Sprites::Has(coin)) dialog->SpriteCoins.push_back(Sprites::Get(coin));
  // Unregistered coin pictures are skipped above, so the list could end up empty; the menu coin
  // guarantees at least one entry.
  if (dialog->SpriteCoins.empty()) dialog->SpriteCoins.push_back(Sprites::Get(menus_art::Coin));
  return frame.Root;
}

// ---- State for scenarios ---------------------------------------------------------------------------------

void RegisterDailyState() {
  // The provider looks the dialog up at each query and answers with an empty value while there is
  // no instance.
  platform::app::StateProviders::Register("daily.day", [] {
    const ui::DialogDailyReward* dialog = ui::DialogDailyReward::Ins.Get();
    return dialog ? Json(dialog->CurrentDay()) : Json();
  });
  // The index is captured by value because the providers outlive the loop. Counter is called on
  // the class, so these values do not depend on an open dialog.
  for (int k = 0; k < 4; ++k)
    platform::app::StateProviders::Register("mission." + std::to_string(k),
                                            [k] { return Json(ui::DialogDailyMission::Counter(k)); });
}

}  // namespace

void RegisterDailyContent() {
  // The sprites come first because the builders resolve sprite paths at the moment they build, and
  // a template instantiated before this would not find its pictures.
  style::RegisterDialogSprites();
  menus_art::RegisterMenuSprites();
  art::RegisterDailySprites();
  core::Templates::Register(DialogTemplatePath("DialogDailyReward"), BuildDailyReward);
  core::Templates::Register(DialogTemplatePath("DialogDailyMission"), BuildDailyMission);
  RegisterDailyState();
}

}  // namespace kelvorin::content
