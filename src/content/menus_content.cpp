/*
 * Builds the play stage's interface in code: a canvas holding the in-play panel, the menu panel
 * and the pause screen. Small helpers place rectangles, strips, coin bars, cards and buttons by
 * anchor and offset, and hand back the element they made. The two panel builders keep those
 * pointers in the panel components, and give the panels to the play controller when there is one.
 * Pictures are looked up by name while the tree is built, so RegisterMenusContent has to run
 * before the builders.
 */
#include "content/menus_content.hpp"

#include <string>

#include "content/dialog_style.hpp"
#include "content/menus_art.hpp"
#include "content/menus_dialogs.hpp"
#include "content/pause_content.hpp"
#include "content/settings_dialogs.hpp"
#include "gameplay/mode_game.hpp"
#include "gameplay/play_controller.hpp"
#include "gameplay/play_ui.hpp"
#include "gameplay/slide_to_shoot.hpp"
#include "platform/render/sprite.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/rect_mask.hpp"
#include "platform/ui/slider.hpp"
#include "ui/menu_ui.hpp"
#include "ui/start_game_area.hpp"

namespace kelvorin::content {

namespace core = platform::core;
namespace pui = platform::ui;
namespace style = dialog_style;
namespace art = menus_art;
using core::Color;
using core::Node;
using core::Vec2;
using platform::render::Sprites;

namespace {

// Both text colours come from the dialog style, so the panels and the dialogs stay in step when
// the style changes.
const Color Gold = style::TextGold;
const Color Light = style::TextLight;

/// A rectangle whose anchors meet at `anchor` (normalised in the parent) and whose centre sits at
/// `position` from it.
pui::RectTransform* At(Node* parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size) {
  pui::RectTransform* rect = pui::CreateRect(std::move(name), parent);
  // With both anchors on one point the size delta is the actual size, so `size` doesn't depend on
  // the parent.
  rect->SetAnchors(anchor, anchor);
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(position);
  return rect;
}

/// A strip along the top (or bottom) edge, as wide as the canvas.
pui::RectTransform* Strip(Node* parent, const char* name, bool top, float height) {
  pui::RectTransform* rect = pui::CreateRect(name, parent);
  float y = top ? 1.f : 0.f;
  rect->SetAnchors({0.f, y}, {1.f, y});
  // The pivot sits on the same edge as the anchors, so the strip lies wholly inside the canvas: a
  // top strip of 420 covers the first 420 units down. With a centred pivot half of it would stick
  // out past the edge.
  rect->SetPivot({0.5f, y});
  // The anchors already span the full width, and the size delta is added to that span, so 0 means
  // exactly as wide as the parent.
  rect->SetSizeDelta({0.f, height});
  rect->SetAnchoredPosition({0.f, 0.f});
  return rect;
}

/// Re-anchors an element of a top strip at the strip's top centre, `position` below it (y negative).
template <class T>
T* FromTop(T* element, Vec2 position) {
  // T can be a picture, a label or the RectTransform itself, as long as its node carries a
  // RectTransform: the result is used without a null check. Only the anchors and position change,
  // so the size given at creation stays.
  pui::RectTransform* rect = element->GetNode()->template GetComponent<pui::RectTransform>();
  rect->SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
  rect->SetAnchoredPosition(position);
  return element;
}

/// The balance: a dark pill with the coin icon (where flying coins land) and the amount.
pui::Text* CoinBar(Node* parent, Vec2 anchor, Vec2 position, pui::Image** coinIcon) {
  Node* bar = At(parent, "CoinBar", anchor, position, {240.f, 66.f})->GetNode();
  style::BuildPicture(bar, "Back", art::Pill, {0.f, 0.f}, {240.f, 66.f});
  // The icon covers -127 to -57, which puts it 7 units past the pill's left end at -120. The
  // amount's box starts at -56, right beside it, and ends at 116, inside the pill.
  pui::Image* icon = style::BuildPicture(bar, "ImageMyCoin", art::Coin, {-92.f, 0.f}, {70.f, 70.f});
  // `coinIcon` is optional: the menu passes a pointer to keep the icon, the in-play panel passes
  // null.
  if (coinIcon) *coinIcon = icon;
  return style::BuildLabel(bar, "TextCoin", "0", 38, {30.f, 2.f}, {172.f, 56.f}, Light);
}

/// A round button with an icon and a small caption under it.
pui::Button* RoundButton(Node* parent, const char* name, Vec2 anchor, Vec2 position, const char* icon,
                         std::string_view caption) {
  pui::RectTransform* rect = At(parent, name, anchor, position, {100.f, 100.f});
  auto* image = rect->GetNode()->AddComponent<pui::Image>();
  image->Sprite = Sprites::Get(art::RoundButton);
  auto* button = rect->GetNode()->AddComponent<pui::Button>();
  style::AddPressFeedback(button, style::Feedback::CIRCLE);
  style::BuildPicture(rect->GetNode(), "Icon", icon, {0.f, 2.f}, {62.f, 62.f});
  // An empty caption creates no label at all, as for the settings and leaderboard buttons.
  // Otherwise the label spans -82 to -50, starting right at the button's lower edge.
  if (!caption.empty())
    style::BuildLabel(rect->GetNode(), "Caption", caption, 22, {0.f, -66.f}, {140.f, 32.f}, Light, 3.f);
  return button;
}

// What BuildMenuUI needs from a finished card, so that it can store the pieces in the matching
// MenuUI fields. The pointers refer to parts of the node tree and own nothing.
struct UpgradeParts {
  pui::Button* Button = nullptr;
  pui::Image* Coin = nullptr;
  pui::Text* Value = nullptr;
  Node* Glow = nullptr;
};

/// An upgrade card: the glow behind it, then the button whose first text is its price.
UpgradeParts UpgradeCard(Node* parent, const char* name, const char* glowName, Vec2 anchor, Vec2 position,
                         style::ButtonColor color, const char* icon, std::string_view title,
                         const char* valueName) {
  UpgradeParts parts;
  // The glow is a sibling made before the button, not its child, because a child would be drawn
  // over the button's own picture. At 360 by 320 against 250 by 200 it shows 55 units at each side
  // and 60 above and below.
  parts.Glow = style::BuildPicture(parent, glowName, art::Glow, {0.f, 0.f}, {360.f, 320.f})->GetNode();
  // BuildPicture has no anchor argument, so the glow is re-anchored by hand to the same point as
  // the button. The two must keep the same anchor and position to stay concentric.
  pui::RectTransform* glowRect = parts.Glow->GetComponent<pui::RectTransform>();
  glowRect->SetAnchors(anchor, anchor);
  glowRect->SetAnchoredPosition(position);

  pui::RectTransform* rect = At(parent, name, anchor, position, {250.f, 200.f});
  Node* node = rect->GetNode();
  auto* image = node->AddComponent<pui::Image>();
  image->Sprite = Sprites::Get(style::ButtonSprite(color));
  image->ImageType = pui::Image::Type::Sliced;
  parts.Button = node->AddComponent<pui::Button>();
  style::AddPressFeedback(parts.Button, style::Feedback::RECTANGLE);
  // The price comes first among the button's texts: the menu paints the first one it finds.
  style::BuildLabel(node, "Text", "20", 38, {18.f, -60.f}, {150.f, 50.f}, Light);
  parts.Coin = style::BuildPicture(node, "Coin", art::Coin, {-62.f, -60.f}, {46.f, 46.f});
  style::BuildPicture(node, "Icon", icon, {-70.f, 14.f}, {70.f, 70.f});
  // The value label starts empty, and its node name differs per card. It is returned because the
  // menu keeps it apart from the price.
  parts.Value = style::BuildLabel(node, valueName, "", 34, {40.f, 14.f}, {164.f, 50.f}, Light);
  style::BuildLabel(node, "Title", title, 26, {0.f, 70.f}, {230.f, 36.f}, Gold, 3.f);
  return parts;
}

/// One card of the mode switch: an icon, a name and a line under it.
pui::RectTransform* ModeCard(Node* mask, const char* name, Color tint, const char* icon,
                             std::string_view title, pui::Text** line, const char* lineName,
                             std::string_view lineText, Vec2 size) {
  pui::RectTransform* card = style::Place(mask, name, {0.f, 0.f}, size);
  style::BuildPicture(card->GetNode(), "Back", art::Card, {0.f, 0.f}, size, tint);
  // The icon keeps a fixed distance from the card's left edge whatever the width. For a 320 wide
  // card its centre is at -110 and it ends at -78, while the texts are 210 wide around 30 and
  // start at -75, just clear of it.
  style::BuildPicture(card->GetNode(), "Icon", icon, {-size.x / 2.f + 50.f, 0.f}, {64.f, 64.f});
  style::BuildLabel(card->GetNode(), "Title", title, 32, {30.f, 17.f}, {size.x - 110.f, 40.f}, Light);
  pui::Text* text = style::BuildLabel(card->GetNode(), lineName, lineText, 26, {30.f, -20.f},
                                      {size.x - 110.f, 34.f}, Gold, 3.f);
  // Pass null when the second line never needs changing, as on the locked survival card.
  if (line) *line = text;
  return card;
}

// Builds the mode switch: a masked window showing one card at a time, with a chevron at either
// side. `play` is stored as given, so without a controller the switch has none either.
gameplay::ModeGame* BuildModeGame(Node* parent, gameplay::PlayController* play) {
  // The empty position given to Place is a placeholder that FromTop replaces at once; the same
  // pattern is used for the badges and the progress bar below.
  pui::RectTransform* rect = FromTop(style::Place(parent, "ModeGame", {}, {460.f, 104.f}), {0.f, -322.f});
  Node* node = rect->GetNode();
  // The whole switch takes the press.
  auto* hit = node->AddComponent<pui::Image>();
  // The image is invisible and exists only to give the button a surface to be pressed on, 460 by
  // 104, chevrons included.
  hit->Color = Color::Clear();
  auto* mode = node->AddComponent<gameplay::ModeGame>();
  mode->PlayController = play;
  mode->Button = node->AddComponent<pui::Button>();
  // The switch slides its own cards: it only clicks.
  style::AddPressFeedback(mode->Button.Get(), style::Feedback::NOEFF);

  pui::RectTransform* mask = style::Place(node, "RectMask", {0.f, 0.f}, {330.f, 104.f});
  mask->GetNode()->AddComponent<pui::RectMask>();
  mode->RectMask = mask;
  Vec2 card{320.f, 96.f};
  // Half the window plus half a card is 165 + 160 = 325. A card centred there begins at 165,
  // exactly where the mask ends, so it is completely hidden yet slides into view without a gap.
  // The 330 must match the mask's width above.
  float outside = 330.f / 2.f + card.x / 2.f;
  pui::Text* level = nullptr;
  pui::Text* best = nullptr;
  mode->GoChalenger = ModeCard(mask->GetNode(), "GoChalenger", Color::FromBytes(70, 200, 235), art::Flag,
                               "LEVELS", &level, "TextLevel", "Lv 1", card);
  mode->GoSurvival = ModeCard(mask->GetNode(), "GoSurvival", Color::FromBytes(255, 110, 180), art::Infinity,
                              "SURVIVAL", &best, "TextHighScore", "0", card);
  mode->GoSurvivalDisable = ModeCard(mask->GetNode(), "GoSurvivalDisable", Color::FromBytes(150, 150, 170),
                                     art::Lock, "SURVIVAL", nullptr, "Line", "FROM LV 10", card);
  // Both survival cards wait at the same spot on the right and start inactive, leaving the level
  // card in the middle of the window.
  mode->GoSurvival->SetAnchoredPosition({outside, 0.f});
  mode->GoSurvivalDisable->SetAnchoredPosition({outside, 0.f});
  mode->GoSurvival->GetNode()->SetActive(false);
  mode->GoSurvivalDisable->GetNode()->SetActive(false);
  mode->TextLevel = level;
  mode->TextHighScore = best;

  mode->PreMode = style::BuildPicture(node, "PreMode", art::Chevron, {-202.f, 0.f}, {44.f, 64.f});
  // One chevron picture serves both sides: a negative x scale mirrors it for the left one. Code
  // that animates this scale has to keep the minus sign.
  mode->PreMode->GetNode()->SetLocalScale({-1.f, 1.f, 1.f});
  mode->NextMode = style::BuildPicture(node, "NextMode", art::Chevron, {202.f, 0.f}, {44.f, 64.f});
  return mode;
}

/// The looping swipe hint over the field.
void BuildSwipeHint(Node* parent) {
  Node* node = style::Place(parent, "SlideToShoot", {0.f, 90.f}, {400.f, 160.f})->GetNode();
  auto* hint = node->AddComponent<gameplay::SlideToShoot>();
  // The trail is built from its far end towards the hand, each swoosh 40 units further right and
  // 26 lower: (-10, 30), (30, 4), (70, -22). The hand comes last so that it is drawn over them.
  hint->ImageSwoosh3 = style::BuildPicture(node, "ImageSwoosh3", art::Swoosh, {-10.f, 30.f}, {150.f, 60.f});
  hint->ImageSwoosh2 = style::BuildPicture(node, "ImageSwoosh2", art::Swoosh, {30.f, 4.f}, {160.f, 64.f});
  hint->ImageSwoosh1 = style::BuildPicture(node, "ImageSwoosh1", art::Swoosh, {70.f, -22.f}, {150.f, 60.f});
  hint->ImageHand = style::BuildPicture(node, "ImageHand", art::Hand, {150.f, -40.f}, {78.f, 104.f});
}

}  // namespace

// Without a controller the whole panel is still built and returned; only the links from `play` to
// it are skipped.
ui::MenuUI* BuildMenuUI(Node* canvas, gameplay::PlayController* play) {
  pui::RectTransform* root = pui::CreateRect("MenuUI", canvas);
  root->Stretch();
  Node* node = root->GetNode();

  // Under everything else: a press and slide anywhere on the field starts the run.
  pui::RectTransform* areaRect = pui::CreateRect("StartGameArea", node);
  areaRect->Stretch();
  auto* areaImage = areaRect->GetNode()->AddComponent<pui::Image>();
  areaImage->Color = Color::Clear();
  auto* area = areaRect->GetNode()->AddComponent<ui::StartGameArea>();

  pui::RectTransform* center = pui::CreateRect("Center", node);
  center->Stretch();
  // The prompt and the swipe hint share this group, so they can be faded together without touching
  // the strips.
  center->GetNode()->AddComponent<pui::CanvasGroup>();
  pui::RectTransform* top = Strip(node, "Top", true, 420.f);
  pui::RectTransform* bottom = Strip(node, "Bottom", false, 560.f);

  auto* menu = node->AddComponent<ui::MenuUI>();
  // The start area has to be created first to lie underneath, before the menu component exists, so
  // its link back to the menu is filled in here.
  area->MenuUI = menu;
  menu->Top = top;
  menu->Bottom = bottom;
  menu->Center = center;

  // Centre: the swipe prompt over the field.
  menu->TextSwipeToPlay =
      style::BuildLabel(center->GetNode(), "TextSwipeToPlay", "SWIPE TO PLAY", 50, {0.f, -40.f},
                        {600.f, 70.f}, Color(0.313f, 0.313f, 0.313f, 1.f), 0.f);
  // This text is dark grey and lies straight on the field, unlike the light labels on pictures, so
  // it gets a nearly white outline.
  menu->TextSwipeToPlay->OutlineWidth = 3.f;
  menu->TextSwipeToPlay->OutlineColor = Color(1.f, 1.f, 1.f, 0.85f);
  BuildSwipeHint(center->GetNode());

  // Top: balance, settings and leaderboard, the level or best score, the mode switch.
  // The strip slides as a whole; what is inside it moves down below a screen cut-out.
  pui::RectTransform* content = pui::CreateRect("TopContent", top->GetNode());
  content->Stretch();
  Node* t = content->GetNode();
  pui::Image* myCoin = nullptr;
  menu->TextCoin = CoinBar(t, {0.f, 1.f}, {142.f, -56.f}, &myCoin);
  menu->ImageMyCoin = myCoin;
  menu->ButtonSetting = RoundButton(t, "ButtonSetting", {1.f, 1.f}, {-62.f, -58.f}, art::IconGear, "");
  menu->ButtonRank = RoundButton(t, "ButtonRank", {1.f, 1.f}, {-172.f, -58.f}, art::IconTrophy, "");

  Node* levelBadge =
      FromTop(style::BuildPicture(t, "LevelBadge", style::RibbonSprite, {}, {320.f, 116.f}), {0.f, -190.f})
          ->GetNode();
  style::AddShine(levelBadge->GetComponent<pui::Image>());
  menu->TextLevel =
      style::BuildLabel(levelBadge, "TextLevel", "Lv 1", 68, {0.f, 4.f}, {290.f, 90.f}, Light, 6.f);
  Node* bestBadge =
      FromTop(style::BuildPicture(t, "HighScoreBadge", style::ButtonSprite(style::ButtonColor::Purple), {},
                                  {320.f, 116.f}),
              {0.f, -190.f})
          ->GetNode();
  style::BuildPicture(bestBadge, "Crown", art::Crown, {0.f, 66.f}, {72.f, 54.f});
  style::AddShine(bestBadge->GetComponent<pui::Image>());
  menu->TextHighScore =
      style::BuildLabel(bestBadge, "TextHighScore", "0", 60, {0.f, 2.f}, {290.f, 84.f}, Light, 6.f);
  // The level and best score badges occupy the same place, so only one of them may be active at a
  // time; the level badge starts visible.
  bestBadge->SetActive(false);
  menu->ModeGame = BuildModeGame(t, play);

  // Bottom: the two upgrades above the cannon, the shop and the missions beside it.
  Node* b = bottom->GetNode();
  // Each card is anchored at a quarter of the strip's width from its side, so the pair spreads out
  // on wider screens.
  UpgradeParts speed = UpgradeCard(b, "ButonUpgradeSpeed", "FlashSpeed", {0.25f, 0.f}, {-6.f, 336.f},
                                   style::ButtonColor::Blue, art::IconSpeed, "FIRE SPEED", "TextFireSpeed");
  UpgradeParts power = UpgradeCard(b, "ButtonUpgradePower", "FlashPower", {0.75f, 0.f}, {6.f, 336.f},
                                   style::ButtonColor::Red, art::IconPower, "FIRE POWER", "TextFirePower");
  menu->ButonUpgradeSpeed = speed.Button;
  menu->ImageCoinSpeed = speed.Coin;
  menu->TextFireSpeed = speed.Value;
  menu->FlashSpeed = speed.Glow;
  menu->ButtonUpgradePower = power.Button;
  menu->ImageCoinPower = power.Coin;
  menu->TextFirePower = power.Value;
  menu->FlashPower = power.Glow;

  // The offset of 70 is half the caption's width of 140, so the caption just touches the screen
  // edge. A smaller offset would cut it off.
  menu->ButtonShopCanon =
      RoundButton(b, "ButtonShopCanon", {0.f, 0.f}, {70.f, 120.f}, art::IconCannon, "SHOP");
  menu->ButtonDailyMission =
      RoundButton(b, "ButtonDailyMission", {1.f, 0.f}, {-70.f, 120.f}, art::IconMissions, "MISSIONS");
  // The dot is a child of the missions button, over its upper right corner, and moves with it. It
  // starts hidden.
  menu->ImageDot = style::BuildPicture(menu->ButtonDailyMission->GetNode(), "ImageDot", art::Dot,
                                       {36.f, 36.f}, {40.f, 40.f});
  menu->ImageDot->GetNode()->SetActive(false);

  // The upgrade hint points at the speed upgrade from above.
  pui::RectTransform* tut = At(b, "ImageTutUpgrade", {0.25f, 0.f}, {-6.f, 530.f}, {210.f, 60.f});
  menu->ImageTutUpgrade = tut->GetNode()->AddComponent<pui::Image>();
  menu->ImageTutUpgrade->Sprite = Sprites::Get(art::Pill);
  menu->ImageTutUpgrade->ImageType = pui::Image::Type::Sliced;
  menu->ImageTutUpgrade->RaycastTarget = false;
  style::BuildLabel(tut->GetNode(), "Text", "UPGRADE!", 32, {0.f, 2.f}, {200.f, 50.f}, Gold, 3.f);
  menu->ImageArrow =
      style::BuildPicture(tut->GetNode(), "ImageArrow", art::Arrow, {0.f, -66.f}, {50.f, 62.f});
  // Hiding the pill's node hides its text and arrow too, so the hint is switched on and off as
  // one.
  tut->GetNode()->SetActive(false);

  // These pictures are optional: the ones that are registered are added in this order, and if none
  // is, the drawn coin stands in. The list therefore never ends up empty.
  for (const char* coin :
       {"Images/GamePlay/coin1", "Images/GamePlay/coin2", "Images/GamePlay/coin3", "Images/GamePlay/coin4"})
    if (Sprites::Has(coin)) menu->CoinSprites.push_back(Sprites::Get(coin));
  if (menu->CoinSprites.empty()) menu->CoinSprites.push_back(Sprites::Get(art::Coin));

  if (play) {
    play->MenuUI = menu;
    // The inner content is listed, not the strip, so that the shift below a cut-out and the
    // strip's own slide act on different nodes and don't overwrite each other. Each call appends
    // another entry.
    play->MenuTopNeedToMove.emplace_back(t);
  }
  return menu;
}

// Lays out the displays of both run kinds in one strip, with the level display visible and the
// best score badge hidden. TextScore is shared: a percentage in a level run, the score in a
// survival run.
gameplay::PlayUI* BuildPlayUI(Node* canvas, gameplay::PlayController* play) {
  pui::RectTransform* root = pui::CreateRect("PlayUI", canvas);
  root->Stretch();
  Node* node = root->GetNode();
  pui::RectTransform* top = Strip(node, "Top", true, 300.f);
  auto* hud = node->AddComponent<gameplay::PlayUI>();
  hud->Top = top;
  // The strip slides as a whole; what is inside it moves down below a screen cut-out.
  pui::RectTransform* content = pui::CreateRect("TopContent", top->GetNode());
  content->Stretch();
  Node* t = content->GetNode();

  hud->TextCoin = CoinBar(t, {1.f, 1.f}, {-142.f, -56.f}, nullptr);

  // Level run: "Lv n" ◀ bar ▶ n + 1, the percentage under it.
  Node* levelBadge =
      FromTop(style::BuildPicture(t, "LevelBadge", art::LevelCircle, {}, {104.f, 104.f}), {-222.f, -150.f})
          ->GetNode();
  hud->TextCurrentLevel =
      style::BuildLabel(levelBadge, "TextCurrentLevel", "Lv 1", 30, {0.f, 2.f}, {96.f, 44.f}, Light, 4.f);
  pui::RectTransform* bar = FromTop(style::Place(t, "Progress", {}, {330.f, 42.f}), {0.f, -150.f});
  style::BuildPicture(bar->GetNode(), "Back", art::BarBack, {0.f, 0.f}, {330.f, 42.f});
  // The fill area is 8 units narrower than the bar at each end and 7 at top and bottom, which
  // leaves the back picture visible as a frame.
  pui::RectTransform* fillArea = style::Place(bar->GetNode(), "Fill Area", {0.f, 0.f}, {314.f, 28.f});
  pui::RectTransform* fill = pui::CreateRect("Fill", fillArea->GetNode());
  fill->Stretch();
  auto* fillImage = fill->GetNode()->AddComponent<pui::Image>();
  fillImage->Sprite = Sprites::Get(art::BarFill);
  fillImage->ImageType = pui::Image::Type::Filled;
  fillImage->FillMethod = platform::render::FillMethod::Horizontal;
  fillImage->RaycastTarget = false;
  auto* slider = bar->GetNode()->AddComponent<pui::Slider>();
  slider->FillRect = fill;
  // The range ends at 100 to match the percentage shown under the bar. The slider only displays
  // progress, so it is made non-interactable and can't be dragged.
  slider->SetMaxValue(100.f);
  slider->SetInteractable(false);
  slider->SetValue(0.f);
  hud->Progress = slider;
  // The next level's circle is a child of the bar and disappears with it. The current level's
  // badge is a separate node, so hiding the level display means hiding both the badge and the bar.
  Node* next = style::BuildPicture(bar->GetNode(), "NextLevel", art::RoundButton, {222.f, 0.f}, {84.f, 84.f})
                   ->GetNode();
  hud->TextNextLevel =
      style::BuildLabel(next, "TextNextLevel", "2", 36, {0.f, 2.f}, {80.f, 50.f}, Light, 4.f);

  // Survival run: the best score in its badge, the score under it.
  Node* bestBadge =
      FromTop(style::BuildPicture(t, "BestBadge", art::Pill, {}, {300.f, 72.f}), {0.f, -150.f})->GetNode();
  style::BuildPicture(bestBadge, "Crown", art::Crown, {-112.f, 4.f}, {60.f, 46.f});
  style::BuildLabel(bestBadge, "Best", "BEST", 26, {-44.f, 0.f}, {80.f, 40.f}, Gold, 3.f);
  hud->TextHighScore =
      style::BuildLabel(bestBadge, "TextHighScore", "0", 40, {62.f, 2.f}, {150.f, 56.f}, Light, 4.f);
  // This badge is centred on the same point as the progress bar, so the two must not be active
  // together.
  bestBadge->SetActive(false);

  hud->TextScore =
      FromTop(style::BuildLabel(t, "TextScore", "0%", 52, {}, {420.f, 70.f}, Light, 5.f), {0.f, -222.f});

  if (play) {
    play->PlayUI = hud;
    // Here the list belongs to the panel itself, whereas the menu's content is listed in the
    // controller.
    hud->PlayTopNeedToMove.emplace_back(t);
  }
  return hud;
}

// Makes a canvas with no parent and returns its node. Build order is drawing order: the menu lies
// over the in-play panel, and the pause screen over both.
Node* BuildPlayPanels(gameplay::PlayController* play) {
  pui::RectTransform* canvas = pui::CreateRect("PlayCanvas", nullptr);
  canvas->GetNode()->AddComponent<pui::Canvas>();
  BuildPlayUI(canvas->GetNode(), play);
  BuildMenuUI(canvas->GetNode(), play);
  BuildPauseScreen(canvas->GetNode());
  return canvas->GetNode();
}

// Call this before building the panels: the builders ask for pictures by name as they go, so the
// names must already be registered.
void RegisterMenusContent() {
  style::RegisterDialogSprites();
  art::RegisterMenuSprites();
  RegisterMenuDialogs();
  RegisterSettingsDialogs();
}

}  // namespace kelvorin::content
