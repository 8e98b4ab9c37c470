#include "content/shop_content.hpp"

#include <string>

#include "combat/bullet_ui.hpp"
#include "content/addon_content.hpp"
#include "content/combat_art.hpp"
#include "content/combat_content.hpp"
#include "content/dialog_style.hpp"
#include "content/menus_art.hpp"
#include "content/shell_content.hpp"
#include "content/shop_art.hpp"
#include "platform/anim/skeleton_graphic.hpp"
#include "platform/core/templates.hpp"
#include "platform/math/mathf.hpp"
#include "platform/render/sprite.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_mask.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/scroll_rect.hpp"
#include "platform/ui/scroll_snap.hpp"
#include "ui/canon_item.hpp"
#include "ui/dialog_shop_canon.hpp"
#include "ui/rocket_plugin_ui.hpp"

namespace kelvorin::content {

namespace core = platform::core;
namespace pui = platform::ui;
namespace style = dialog_style;
using core::Color;
using core::Node;
using core::Vec2;
using platform::render::Sprites;

namespace {

constexpr const char* BulletUITemplate = "Prefabs/UI/BulletUI";

constexpr Vec2 PanelSize{640.f, 1100.f};
/// The carousel's window inside the panel's body.
constexpr Vec2 ShowcaseSize{568.f, 560.f};
constexpr float ShowcaseY = 130.f;
/// Neighbouring pages sit half a window apart, so they peek in at the edges at 0.9 of the centre's size.
constexpr float PageStep = 0.5f;
/// Design units per template unit of the cannon pictures.
constexpr float PictureScale = 190.f;
/// The cannons stand on their pedestal this far below the window's centre.
constexpr float StandY = -190.f;
constexpr float BeamLength = 250.f;

const Color Gold = style::TextGold;
const Color Light = style::TextLight;
const Color Soft = Color(1.f, 1.f, 1.f, 0.85f);

const std::array<ShopEntry, 10> Catalogue{{
    {0, "ROOKIE", 0, false},
    {1, "TWIN SHOT", 0, false},
    {2, "BLUE BOMBER", 1500, false},
    {7, "CROWN RAY", 5000, false},
    {8, "INFERNO", 12000, false},
    {9, "SATURN", 30000, false},
    {3, "GOLD TANK", 0, true},
    {4, "VIOLET LANCE", 0, true},
    {5, "BUBBLEGUM", 0, true},
    {6, "CRYSTAL", 0, true},
}};

/// The preview bullet picture: the play bullet a cannon fires on the plain backgrounds.
const char* PreviewBulletSprite(int32_t canonId) {
  switch (canonId) {
    case 7:
      return "Images/Gameplay/Bullet/bullet_5";
    case 8:
      return "Images/Gameplay/Bullet/bullet_7";
    case 9:
      return "Images/Gameplay/Bullet/bullet_9";
    default:
      return canonId % 3 == 0
                 ? "Images/Gameplay/Bullet/bullet_0"
                 : (canonId % 3 == 1 ? "Images/Gameplay/Bullet/bullet_2" : "Images/Gameplay/Bullet/bullet_1");
  }
}

Node* BuildPreviewBullet(Node* parent) {
  pui::RectTransform* rect = pui::CreateRect("BulletUI", parent);
  rect->SetSizeDelta({22.f, 40.f});
  auto* image = rect->GetNode()->AddComponent<pui::Image>();
  image->Sprite = Sprites::Get(shop_art::PreviewBullet);
  image->RaycastTarget = false;
  rect->GetNode()->AddComponent<combat::BulletUI>();
  return rect->GetNode();
}

/// A point of the cannon's skeleton (template units from its root) in its picture's units.
Vec2 OnPicture(Vec2 skeletonPoint) {
  return skeletonPoint * PictureScale;
}

/// A rectangle on a cannon's picture, placed from the picture's origin (the skeleton's root, at the
/// bottom centre of the picture's rectangle) rather than from its centre.
pui::RectTransform* OnPictureRect(Node* parent, std::string name, Vec2 position, Vec2 size) {
  pui::RectTransform* rect = style::Place(parent, std::move(name), position, size);
  rect->SetAnchors({0.5f, 0.f}, {0.5f, 0.f});
  rect->SetAnchoredPosition(position);
  return rect;
}

void BuildRocketPreview(ui::CanonItem& item, Node* plugin) {
  Node* left = OnPictureRect(plugin, "RocketLEmitter", OnPicture(RocketEmitter), {10.f, 10.f})->GetNode();
  Node* right =
      OnPictureRect(plugin, "RocketREmitter", OnPicture({-RocketEmitter.x, RocketEmitter.y}), {10.f, 10.f})
          ->GetNode();
  auto* launcher = plugin->AddComponent<ui::RocketPluginUI>();
  launcher->CanonItem = &item;
  launcher->RocketLEmitter = left;
  launcher->RocketREmitter = right;
  launcher->RocketBulletUI = RocketUITemplatePath;
}

pui::RectTransform* BuildBeamPreview(Node* plugin, const char* name, Vec2 at, Color color) {
  pui::RectTransform* beam = OnPictureRect(plugin, name, at, {26.f, BeamLength});
  beam->SetPivot({0.5f, 0.f});
  auto* image = beam->GetNode()->AddComponent<pui::Image>();
  image->Sprite = Sprites::Get(BeamSpritePath);
  image->Color = core::Mathf::Lerp(color, Color::White(), 0.25f);
  image->RaycastTarget = false;
  style::BuildPicture(beam->GetNode(), "Glow", GlowSpritePath, {0.f, BeamLength * 0.5f}, {76.f, 76.f}, color);
  style::BuildPicture(beam->GetNode(), "Core", GlowSpritePath, {0.f, BeamLength * 0.5f}, {28.f, 28.f});
  return beam;
}

void BuildLaserPreview(ui::CanonItem& item, Node* plugin, int32_t canonId) {
  const Vec2 arm = ArmOffset(canonId) + Vec2(0.f, CanonBodyBoneY);
  const Color color = BeamColor(canonId);
  item.LazeLeft = BuildBeamPreview(plugin, "LazeLeft", OnPicture(arm), color);
  item.LazeRight = BuildBeamPreview(plugin, "LazeRight", OnPicture({-arm.x, arm.y}), color);
}

/// One page of the carousel: the pedestal, the animated cannon with its lock note, muzzle and add-on.
ui::CanonItem* BuildPage(Node* content, const ShopEntry& entry) {
  pui::RectTransform* page = pui::CreateRect("CanonItem" + std::to_string(entry.CanonId), content);
  page->SetAnchors({0.f, 0.f}, {0.f, 1.f});
  page->SetPivot({0.f, 0.5f});
  page->SetSizeDelta({ShowcaseSize.x, 0.f});
  Node* node = page->GetNode();
  style::BuildPicture(node, "Pedestal", shop_art::Pedestal, {0.f, StandY - 18.f}, {320.f, 104.f});

  pui::RectTransform* pictureRect = style::Place(node, "Picture", {0.f, StandY}, {300.f, 300.f});
  pictureRect->SetPivot({0.5f, 0.f});
  Node* picture = pictureRect->GetNode();
  auto* graphic = picture->AddComponent<platform::anim::SkeletonGraphic>(
      "Skeletons/Canon" + std::to_string(entry.CanonId), PictureScale);

  auto* item = node->AddComponent<ui::CanonItem>();
  item->CanonId = entry.CanonId;
  item->Picture = graphic;
  item->IdleName = "idle";
  item->FireName = "fire";
  item->Bullet = BulletUITemplate;
  item->CanonName = entry.Name;
  item->PriceCoin = entry.Price;
  item->IsPremium = entry.Premium;
  item->SpriteBullet = Sprites::Get(PreviewBulletSprite(entry.CanonId));

  const combat_art::CanonLook& look = combat_art::Look(entry.CanonId);
  item->BulletEmitter =
      OnPictureRect(picture, "BulletEmitter", OnPicture({0.f, 0.54f + look.BarrelLength}), {10.f, 10.f})
          ->GetNode();

  switch (AddonOf(entry.CanonId)) {
    case CanonAddon::Rocket: {
      Node* plugin = OnPictureRect(picture, "GoPlugin", {0.f, 0.f}, {10.f, 10.f})->GetNode();
      BuildRocketPreview(*item, plugin);
      plugin->SetActive(false);
      item->GoPlugin = plugin;
      break;
    }
    case CanonAddon::Laser: {
      Node* plugin = OnPictureRect(picture, "GoPlugin", {0.f, 0.f}, {10.f, 10.f})->GetNode();
      BuildLaserPreview(*item, plugin, entry.CanonId);
      plugin->SetActive(false);
      item->GoPlugin = plugin;
      break;
    }
    case CanonAddon::None:
      break;
  }

  if (ui::CanonItem::UnlockLevel(entry.CanonId) > 0) {
    const std::string level = "LEVEL " + std::to_string(ui::CanonItem::UnlockLevel(entry.CanonId));
    pui::Text* note = style::BuildLabel(picture, "TextLock", level, 34, {0.f, 0.f}, {260.f, 48.f}, Gold, 4.f);
    pui::RectTransform* rect = note->GetNode()->GetComponent<pui::RectTransform>();
    rect->SetAnchors({0.5f, 0.f}, {0.5f, 0.f});
    rect->SetAnchoredPosition({0.f, 90.f});
    style::BuildPicture(note->GetNode(), "Lock", menus_art::Lock, {0.f, 70.f}, {70.f, 84.f});
    note->GetNode()->SetActive(false);
  }
  return item;
}

Node* BuildShop(Node* parent) {
  style::DialogFrame frame = style::BuildDialogFrame(parent, "DialogShopCanon", "CANNONS", PanelSize);
  auto* dialog = style::AttachPopup<ui::DialogShopCanon>(frame);
  Node* group = frame.Group->GetNode();
  Node* body = frame.Body->GetNode();

  // The balance, and the close button on the panel's corner.
  Node* coinBar = style::Place(body, "CoinBar", {0.f, 446.f}, {260.f, 66.f})->GetNode();
  style::BuildPicture(coinBar, "Back", menus_art::Pill, {0.f, 0.f}, {260.f, 66.f});
  style::BuildPicture(coinBar, "Coin", menus_art::Coin, {-100.f, 0.f}, {70.f, 70.f});
  dialog->TextCoin = style::BuildLabel(coinBar, "TextCoin", "0", 38, {28.f, 2.f}, {190.f, 56.f}, Light);
  dialog->ButtonBack =
      style::BuildCloseButton(group, "ButtonBack", {PanelSize.x * 0.5f - 28.f, PanelSize.y * 0.5f - 28.f});

  // The carousel's window. Preview bullets and rockets fly in it (three levels above each page), under
  // its mask.
  pui::Image* showcase =
      style::BuildImage(body, "Showcase", shop_art::Showcase, {0.f, ShowcaseY}, ShowcaseSize);
  showcase->RaycastTarget = false;
  Node* window = showcase->GetNode();
  window->AddComponent<pui::RectMask>();
  style::BuildPicture(window, "Spotlight", shop_art::Spotlight, {0.f, -40.f}, {480.f, 480.f});

  pui::RectTransform* snapRect = style::Place(window, "PageSnap", {0.f, 0.f}, ShowcaseSize);
  Node* snapNode = snapRect->GetNode();
  // A clear image makes the whole window draggable.
  auto* catcher = snapNode->AddComponent<pui::Image>();
  catcher->Sprite = Sprites::White();
  catcher->Color = Color(1.f, 1.f, 1.f, 0.f);
  pui::RectTransform* content = pui::CreateRect("Content", snapNode);
  content->SetAnchors({0.f, 0.f}, {0.f, 1.f});
  content->SetPivot({0.f, 0.5f});
  content->SetSizeDelta({ShowcaseSize.x, 0.f});
  auto* area = snapNode->AddComponent<pui::ScrollRect>();
  area->Content = content;
  area->Viewport = snapRect;
  area->Vertical = false;
  auto* snap = snapNode->AddComponent<pui::ScrollSnap>();
  snap->PageStep = PageStep;
  snap->TransitionSpeed = 12.f;
  dialog->PageSnap = snap;
  for (const ShopEntry& entry : Catalogue)
    dialog->CanonItems.emplace_back(BuildPage(content->GetNode(), entry));

  dialog->ButtonPre =
      style::BuildIconButton(body, "ButtonPre", shop_art::ArrowLeft, {-246.f, ShowcaseY + 110.f},
                             {64.f, 98.f}, Color(1.f, 1.f, 1.f, 0.5f));
  dialog->ButtonNext = style::BuildIconButton(body, "ButtonNext", shop_art::Arrow, {246.f, ShowcaseY + 110.f},
                                              {64.f, 98.f}, Color(1.f, 1.f, 1.f, 0.5f));

  dialog->TextName = style::BuildLabel(body, "TextName", "", 50, {0.f, -200.f}, {520.f, 66.f}, Gold, 5.f);
  dialog->ImageCoin = style::BuildPicture(body, "ImageCoin", menus_art::Coin, {-96.f, -268.f}, {58.f, 58.f});
  dialog->TextPrice = style::BuildLabel(body, "TextPrice", "", 44, {24.f, -266.f}, {260.f, 60.f}, Light, 4.f);
  dialog->TextUnlock = style::BuildLabel(body, "TextUnlock", "", 30, {0.f, -326.f}, {520.f, 44.f}, Soft, 3.f);
  dialog->TextUnlock->GetNode()->SetActive(false);
  dialog->ButtonUse = style::BuildButton(body, "ButtonUse", ui::DialogShopCanon::UseText, {0.f, -420.f},
                                         {340.f, 112.f}, style::ButtonColor::Green, 44);
  dialog->ButtonBuy = style::BuildButton(body, "ButtonBuy", "BUY", {0.f, -420.f}, {340.f, 112.f},
                                         style::ButtonColor::Orange, 48);
  // The offer on show shines, to draw the eye to it.
  style::AddShine(dialog->ButtonBuy->GetNode()->GetComponent<pui::Image>());

  // The panel reaches into the band a screen cut-out covers: its top bar (the title ribbon, the balance and
  // the close button) would slide under the carousel's window if it moved down alone, so below a cut-out
  // everything on the panel moves down with it. The panel itself stays where the dialog slides it.
  for (size_t i = 0; i < group->ChildCount(); ++i) dialog->StoreTopNeedToMove.emplace_back(group->Child(i));
  return frame.Root;
}

}  // namespace

const std::array<ShopEntry, 10>& ShopCatalogue() {
  return Catalogue;
}

const ShopEntry& ShopEntryOf(int32_t canonId) {
  for (const ShopEntry& entry : Catalogue)
    if (entry.CanonId == canonId) return entry;
  return Catalogue[0];
}

void RegisterShopContent() {
  shop_art::RegisterShopSprites();
  core::Templates::Register(BulletUITemplate, BuildPreviewBullet);
  core::Templates::Register(DialogTemplatePath("DialogShopCanon"), BuildShop);
}

}  // namespace kelvorin::content
