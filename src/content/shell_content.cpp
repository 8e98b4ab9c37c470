#include "content/shell_content.hpp"

#include <optional>
#include <string_view>

#include "app/game_controller.hpp"
#include "app/load_controller.hpp"
#include "app/main_controller.hpp"
#include "app/screen_manager.hpp"
#include "base/holding.hpp"
#include "content/button_effects_content.hpp"
#include "content/dialog_style.hpp"
#include "content/game_setup.hpp"
#include "content/record_state.hpp"
#include "content/services_setup.hpp"
#include "gameplay/play_controller.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/stages.hpp"
#include "platform/core/templates.hpp"
#include "platform/math/mathf.hpp"
#include "platform/render/font.hpp"
#include "platform/render/image.hpp"
#include "platform/render/sprite.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "presentation/audio_controller.hpp"
#include "services/ads_manager.hpp"
#include "ui/dialog_game_over.hpp"
#include "ui/dialog_idle_earn.hpp"
#include "ui/dialog_level_clear.hpp"
#include "ui/dialog_manager.hpp"
#include "ui/dialog_rate_us.hpp"
#include "ui/dialog_second_chance.hpp"
#include "ui/dialog_setting.hpp"
#include "ui/dialog_shop_canon.hpp"
#include "ui/feature_not_open.hpp"
#include "ui/hint_manager.hpp"
#include "ui/popup.hpp"
#include "ui/toast.hpp"

namespace kelvorin::content {

namespace core = platform::core;
namespace Mathf = platform::core::Mathf;
namespace pui = platform::ui;
namespace style = dialog_style;
using core::Color;
using core::Node;
using core::Vec2;
using platform::render::Image;
using platform::render::Sprites;

namespace {

constexpr const char* BackgroundSprite = "UI/Shell/Background";
constexpr const char* BarFrameSprite = "UI/Shell/BarFrame";
constexpr const char* BarFillSprite = "UI/Shell/BarFill";
constexpr const char* HintSprite = "UI/Shell/HintPanel";

// Draw order of the root canvases: the stage's screens, then the dialogs, then the hint above all.
constexpr int DialogLayer = 100;
constexpr int HintLayer = 200;

void RegisterShellSprites() {
  Sprites::Register(BackgroundSprite, [] {
    Image image(720, 1280);
    image.FillLinearGradient({0.f, 0.f, 720.f, 1280.f}, Color::FromBytes(52, 28, 140),
                             Color::FromBytes(196, 54, 146));
    // The outer colour has alpha 0, so the glow fades into the linear gradient underneath.
    image.FillRadialGradient({360.f, 420.f}, 520.f, Color(1.f, 0.85f, 0.45f, 0.30f),
                             Color(1.f, 0.6f, 0.8f, 0.f));
    // A few numbered balls drifting at the edges, as on the field.
    struct Ball {
      Vec2 at;
      float radius;
      Color color;
      const char* number;
    };
    const Ball balls[] = {
        {{72.f, 140.f}, 88.f, Color::FromBytes(255, 92, 92), "12"},
        {{660.f, 280.f}, 68.f, Color::FromBytes(80, 200, 255), "7"},
        {{56.f, 1120.f}, 76.f, Color::FromBytes(120, 230, 90), "25"},
        {{636.f, 1180.f}, 100.f, Color::FromBytes(255, 196, 60), "40"},
        {{600.f, 760.f}, 36.f, Color::FromBytes(200, 130, 255), "3"},
    };
    for (const Ball& b : balls) {
      // The margin is 6 pixels on each side, room for the 5 pixel outline: radius 88 gives a side
      // of 188 and a centre at 94.
      const int side = Mathf::SaturateToInt(b.radius * 2.f + 12.f);
      Image ball(side, side);
      Vec2 c{b.radius + 6.f, b.radius + 6.f};
      ball.FillCircle(c, b.radius, b.color);
      ball.FillEllipse({c.x, c.y - b.radius * 0.45f}, {b.radius * 0.6f, b.radius * 0.3f},
                       Color(1.f, 1.f, 1.f, 0.3f));
      ball.Outline(5.f, style::OutlineDark);
      float size = b.radius * 0.9f;
      // The text's y is given above the centre to bring the digits to the middle: for radius 88
      // the size is 79.2 and y is 94 - 49.1 = 44.9.
      ball.DrawText(b.number, {c.x, c.y - size * 0.62f}, platform::render::Fonts::Default(), size,
                    Color::White(), platform::render::TextAlign::Center, 4.f, style::OutlineDark);
      // `at` is the ball's centre, while Blit takes the top left corner. The first ball lands at x
      // 72 - 94 = -22, so it hangs over the left edge; alpha 0.9 lets a little of the gradient
      // through.
      image.Blit(ball, Mathf::SaturateToInt(b.at.x - c.x), Mathf::SaturateToInt(b.at.y - c.y),
                 Color(1.f, 1.f, 1.f, 0.9f));
    }
    return image;
  });
  platform::render::SpriteOptions sliced;
  // The corners must fit in the border, as a sliced image stretches only what lies between them:
  // the bar frame needs 4 + 26 = 30, the hint panel 3 + 22 = 25. Of 96 by 64 pixels, 36 by 4
  // remain in the middle.
  sliced.Border = {30.f, 30.f, 30.f, 30.f};
  Sprites::Register(
      BarFrameSprite,
      [] {
        Image image(96, 64);
        image.FillRoundedRect({4.f, 4.f, 88.f, 56.f}, 26.f, Color::FromBytes(30, 16, 76));
        image.StrokeRoundedRect({4.f, 4.f, 88.f, 56.f}, 26.f, 3.f, Color(1.f, 1.f, 1.f, 0.25f));
        image.Outline(4.f, style::OutlineDark);
        return image;
      },
      sliced);
  // Registered without a border, since the loading bar shows it filled in part and not sliced.
  Sprites::Register(BarFillSprite, [] {
    Image image(512, 40);
    image.FillRoundedRect({0.f, 0.f, 512.f, 40.f}, 20.f, Color::White());
    image.ShadeVertical(Color::FromBytes(170, 255, 110), Color::FromBytes(40, 190, 80));
    image.FillRoundedRect({10.f, 5.f, 492.f, 12.f}, 6.f, Color(1.f, 1.f, 1.f, 0.45f));
    return image;
  });
  Sprites::Register(
      HintSprite,
      [] {
        Image image(96, 64);
        image.FillRoundedRect({3.f, 3.f, 90.f, 58.f}, 22.f, Color::FromBytes(28, 18, 60, 250));
        image.StrokeRoundedRect({3.f, 3.f, 90.f, 58.f}, 22.f, 2.f, Color::FromBytes(255, 214, 64));
        return image;
      },
      sliced);
}

pui::RectTransform* Stretched(Node* parent, std::string name) {
  pui::RectTransform* rect = pui::CreateRect(std::move(name), parent);
  rect->Stretch();
  return rect;
}

/// A root canvas `name` drawn at `layer`.
pui::RectTransform* BuildCanvas(std::string name, Node* parent, int layer) {
  pui::RectTransform* rect = pui::CreateRect(std::move(name), parent);
  pui::Canvas* canvas = rect->GetNode()->AddComponent<pui::Canvas>();
  canvas->SortingOrder = layer;
  return rect;
}

// Call first on a canvas: children are drawn in order, so what is added later lies over the
// picture and the snow.
void BuildBackdrop(Node* parent) {
  pui::Image* background = Stretched(parent, "Background")->GetNode()->AddComponent<pui::Image>();
  background->Sprite = Sprites::Get(BackgroundSprite);
  // The picture fills the whole canvas and must not take the touches meant for the controls.
  background->RaycastTarget = false;
  style::AddSnow(parent);
}

/// The game's name in bold gold letters with a deep shadow.
void BuildTitle(Node* parent, Vec2 at) {
  // Created before the title so that it lies behind it, 10 units lower.
  style::BuildText(parent, "TitleShadow", "KELVORIN", 118, {at.x, at.y - 10.f}, {700.f, 160.f},
                   Color::FromBytes(34, 20, 64, 200), pui::TextAnchor::MiddleCenter, 8.f);
  style::BuildText(parent, "Title", "KELVORIN", 118, at, {700.f, 160.f}, style::TextGold,
                   pui::TextAnchor::MiddleCenter, 8.f);
  style::BuildText(parent, "Tagline", "SPLIT THEM ALL!", 40, {at.x, at.y - 110.f}, {600.f, 60.f},
                   style::TextLight, pui::TextAnchor::MiddleCenter, 4.f);
}

void BuildHint(Node* hintRoot) {
  Node* window = Stretched(hintRoot, "HintWindow")->GetNode();
  // Long texts grow to 2.5 times this width: it stays within the narrowest canvas.
  pui::RectTransform* panel = style::Place(window, "Panel", {0.f, 0.f}, {228.f, 46.f});
  pui::Image* image = panel->GetNode()->AddComponent<pui::Image>();
  image->Sprite = Sprites::Get(HintSprite);
  image->ImageType = pui::Image::Type::Sliced;
  // The banner is only for reading, so its panel does not catch touches.
  image->RaycastTarget = false;
  style::BuildText(panel->GetNode(), "Text", "", 15, {0.f, 0.f}, {220.f, 44.f}, style::TextLight,
                   pui::TextAnchor::MiddleCenter, 1.5f);
  // The scale applies to the text too: the panel shows at 342 by 69 units and size 15 letters at
  // 22.5.
  panel->GetNode()->SetLocalScale({1.5f, 1.5f, 1.f});
  // The manager sits on the canvas node rather than on the window it is given, so hiding the
  // window does not switch the manager off.
  auto* hints = hintRoot->AddComponent<ui::HintManager>();
  hints->HintWindow = window;
}

void BuildLoadingScreen(Node* canvas) {
  BuildBackdrop(canvas);
  BuildTitle(canvas, {0.f, 220.f});
  // Added before its bar and text exist; both references are set further down, so the controller
  // can use them only once this function has finished.
  auto* load = canvas->AddComponent<app::LoadController>();
  style::BuildImage(canvas, "BarFrame", BarFrameSprite, {0.f, -330.f}, {560.f, 64.f});
  // Same centre as the frame but 20 units smaller each way, which leaves a rim of 10.
  pui::Image* bar = style::BuildImage(canvas, "Pmgressbar", BarFillSprite, {0.f, -330.f}, {540.f, 44.f});
  bar->ImageType = pui::Image::Type::Filled;
  bar->FillMethod = platform::render::FillMethod::Horizontal;
  bar->FillOrigin = 0;
  bar->SetFillAmount(0.f);
  load->Pmgressbar = bar;
  load->ScheduleText = style::BuildText(canvas, "ScheduleText", "0%", 46, {0.f, -255.f}, {300.f, 64.f},
                                        style::TextLight, pui::TextAnchor::MiddleCenter, 4.f);
  style::BuildText(canvas, "Loading", "LOADING", 30, {0.f, -400.f}, {400.f, 44.f}, Color(1.f, 1.f, 1.f, 0.8f),
                   pui::TextAnchor::MiddleCenter, 3.f);
}

void BuildMainStage() {
  pui::RectTransform* canvas = BuildCanvas("MainUI", nullptr, 0);
  BuildBackdrop(canvas->GetNode());
  auto* main = canvas->GetNode()->AddComponent<app::MainController>();
  // Title and button hang on this inner rectangle, the backdrop on the canvas, so a change to
  // LayoutRect moves the controls while the picture keeps filling the screen.
  pui::RectTransform* layout = Stretched(canvas->GetNode(), "LayoutRect");
  main->LayoutRect = layout;
  BuildTitle(layout->GetNode(), {0.f, 240.f});
  main->ButtonPlay = style::BuildButton(layout->GetNode(), "ButtonPlay", "PLAY", {0.f, -260.f},
                                        {380.f, 140.f}, style::ButtonColor::Green, 64);
  main->ButtonPlay->IsDefault = true;
}

/// Until the play stage's builder is registered: a stage whose controller only opens.
void BuildStandInPlayStage() {
  pui::RectTransform* canvas = BuildCanvas("PlayUI", nullptr, 0);
  BuildBackdrop(canvas->GetNode());
  canvas->GetNode()->AddComponent<gameplay::PlayController>();
  style::BuildText(canvas->GetNode(), "Message", "GET READY", 72, {0.f, 0.f}, {700.f, 120.f}, style::TextGold,
                   pui::TextAnchor::MiddleCenter, 6.f);
}

/// A plain dialog: its frame, `body` as its only text and a close button.
template <class T>
T* BuildPlainDialog(Node* parent, const char* name, const char* title, const char* body) {
  style::DialogFrame frame = style::BuildDialogFrame(parent, name, title, {600.f, 520.f});
  T* dialog = style::AttachPopup<T>(frame);
  style::BuildText(frame.Body->GetNode(), "Message", body, 40, {0.f, 40.f}, {500.f, 200.f}, style::TextLight,
                   pui::TextAnchor::MiddleCenter, 3.f);
  pui::Button* close = style::BuildButton(frame.Body->GetNode(), "ButtonClose", "CLOSE", {0.f, -150.f},
                                          {260.f, 100.f}, style::ButtonColor::Orange, 40);
  style::MakeDefaultAndBack(close);
  // The listener holds a handle, not the raw pointer, so a click that comes after the dialog is
  // gone does nothing.
  core::Handle<T> handle(dialog);
  close->OnClick.AddListener([handle] {
    if (handle) handle->Hide();
  });
  return dialog;
}

// The builder runs later and keeps the three pointers as they are, so pass string literals. With
// `onlyIfMissing` a template already at the path wins; without it this one is registered
// regardless.
template <class T>
void RegisterPlainDialog(const char* className, const char* title, const char* body, bool onlyIfMissing) {
  std::string path = DialogTemplatePath(className);
  if (onlyIfMissing && core::Templates::Has(path)) return;
  core::Templates::Register(path, [className, title, body](Node* parent) {
    return BuildPlainDialog<T>(parent, className, title, body)->GetNode();
  });
}

void RegisterDialogTemplates() {
  core::Templates::Register(DialogTemplatePath("Toast"), [](Node* parent) {
    style::DialogFrame frame = style::BuildDialogFrame(parent, "Toast", "", {560.f, 150.f});
    auto* toast = style::AttachPopup<ui::Toast>(frame);
    toast->Text = style::BuildText(frame.Body->GetNode(), "Text", "", 40, {0.f, 0.f}, {480.f, 80.f},
                                   style::TextLight, pui::TextAnchor::MiddleCenter, 3.f);
    return frame.Root;
  });
  core::Templates::Register(DialogTemplatePath("FeatureNotOpen"), [](Node* parent) {
    style::DialogFrame frame = style::BuildDialogFrame(parent, "FeatureNotOpen", "NOTICE", {640.f, 460.f});
    auto* notice = style::AttachPopup<ui::FeatureNotOpen>(frame);
    notice->TextContent =
        style::BuildText(frame.Body->GetNode(), "TextContent", "", 32, {0.f, 50.f}, {560.f, 160.f},
                         style::TextLight, pui::TextAnchor::MiddleCenter, 3.f);
    notice->ButtonDone = style::BuildButton(frame.Body->GetNode(), "ButtonDone", "OK", {0.f, -120.f},
                                            {260.f, 100.f}, style::ButtonColor::Green, 44);
    style::MakeDefaultAndBack(notice->ButtonDone.Get());
    return frame.Root;
  });
  // The end-of-run dialogs and the shop register their own templates; these stand in only when they have
  // not.
  RegisterPlainDialog<ui::DialogShopCanon>("DialogShopCanon", "CANNONS", "New cannons\nare on their way!",
                                           true);
  RegisterPlainDialog<ui::DialogLevelClear>("DialogLevelClear", "LEVEL CLEAR", "Well done!", true);
  RegisterPlainDialog<ui::DialogSecondChance>("DialogSecondChance", "SECOND CHANCE", "Keep going?", true);
  RegisterPlainDialog<ui::DialogGameOver>("DialogGameOver", "GAME OVER", "Try again!", true);
  RegisterPlainDialog<ui::DialogIdleEarn>("DialogIdleEarn", "WELCOME BACK", "Your cannon\nkept working!",
                                          true);
  RegisterPlainDialog<ui::DialogSetting>("DialogSetting", "SETTINGS", "Sound and music\nare on.", true);
  RegisterPlainDialog<ui::DialogRateUs>("DialogRateUs", "RATE US", "Enjoying\nKelvorin?", true);
}

// Gives the manager paths, not nodes, so no dialog is built here. Each name must be spelled as in
// the template's registration, or the path will not match.
void SetDialogTemplates(ui::DialogManager& dialogs) {
  dialogs.PrefabToast = DialogTemplatePath("Toast");
  dialogs.PrefabFeatureNotOpen = DialogTemplatePath("FeatureNotOpen");
  dialogs.PrefabDialogLevelClear = DialogTemplatePath("DialogLevelClear");
  dialogs.PrefabDialogSecondChance = DialogTemplatePath("DialogSecondChance");
  dialogs.PrefabDialogGameOver = DialogTemplatePath("DialogGameOver");
  dialogs.PrefabDialogShopCanon = DialogTemplatePath("DialogShopCanon");
  dialogs.PrefabDialogIdleEarn = DialogTemplatePath("DialogIdleEarn");
  dialogs.PrefabDialogDailyReward = DialogTemplatePath("DialogDailyReward");
  dialogs.PrefabDialogSetting = DialogTemplatePath("DialogSetting");
  dialogs.PrefabDialogRateUs = DialogTemplatePath("DialogRateUs");
  dialogs.PrefabDialogDailyMission = DialogTemplatePath("DialogDailyMission");
}

// The root comes first because the dialog canvas, the managers and the service controllers take it
// as their parent.
void BuildLoadingStage() {
  Node* root = core::CreateNode("GameController");
  root->AddComponent<app::GameController>();
  pui::RectTransform* dialogLayer = BuildCanvas("DialogManager", root, DialogLayer);
  SetDialogTemplates(*dialogLayer->GetNode()->AddComponent<ui::DialogManager>());
  core::CreateNode("ScreenManager", root)->AddComponent<app::ScreenManager>();
  core::CreateNode("AudioController", root)->AddComponent<presentation::AudioController>();
  BuildRootServiceControllers(root);
  BuildServiceNodes();

  // A top-level canvas and no child of the root, so it carries a Holding component of its own.
  pui::RectTransform* hintLayer = BuildCanvas("HintManager", nullptr, HintLayer);
  hintLayer->GetNode()->AddComponent<base::Holding>();
  BuildHint(hintLayer->GetNode());

  // Layer 0, so dialogs at 100 and the hint at 200 are drawn over the loading screen.
  BuildLoadingScreen(BuildCanvas("LoadingScreen", nullptr, 0)->GetNode());
}

}  // namespace

// Joined without a separator, so the folder constant has to end in one: "DialogSetting" gives
// "Prefabs/Dialogs/DialogSetting". `className` must not be null.
std::string DialogTemplatePath(const char* className) {
  return std::string(style::DialogTemplateFolder) + className;
}

// Must run before the first stage is built, because the stage builders ask for sprites and dialog
// paths that are registered here.
void RegisterShellContent() {
  app::GameController::PackageIdentifier = "com.kelvorin.game";
  style::RegisterDialogSprites();
  RegisterShellSprites();
  RegisterDialogTemplates();
  core::Stages::Register(LoadingStage, BuildLoadingStage);
  core::Stages::Register("Main", BuildMainStage);
  // Has is asked at this moment, so a play stage registered earlier stays in place.
  if (!core::Stages::Has("Play")) core::Stages::Register("Play", BuildStandInPlayStage);
  RegisterRecordState();
  RegisterEffectStates();
  // The ad manager's "no ads" notices go to the hint banner.
  services::AdsManager::HintDisplay = [](std::optional<std::string_view> text) {
    // Until the hint canvas is built there is no manager and the notice is dropped. A missing text
    // goes on as an empty one.
    if (ui::HintManager* hints = ui::HintManager::Ins.Get())
      hints->ShowHint(text.value_or(std::string_view()));
  };
}

}  // namespace kelvorin::content
