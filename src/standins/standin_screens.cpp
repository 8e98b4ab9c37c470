#include "standins/standin_screens.hpp"

#include <cstdio>
#include <functional>
#include <string>

#include "platform/core/scene.hpp"
#include "platform/math/mathf.hpp"
#include "platform/render/sprite.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_transform.hpp"
#include "standins/desktop_standins.hpp"

namespace kelvorin::standins {
namespace {

using platform::core::Color;
using platform::core::Vec2;

constexpr Color kBackdrop = Color::FromBytes(12, 14, 24, 235);
constexpr Color kPanel = Color::FromBytes(34, 40, 64);
constexpr Color kAccent = Color::FromBytes(255, 196, 40);
constexpr Color kButton = Color::FromBytes(220, 64, 64);

platform::core::Handle<StandInScreens> g_screens;

platform::ui::RectTransform* Rect(const char* name, platform::core::Node* parent, Vec2 position, Vec2 size) {
  platform::ui::RectTransform* r = platform::ui::CreateRect(name, parent);
  r->SetAnchoredPosition(position);
  r->SetSizeDelta(size);
  return r;
}

// takesPointer makes the image a pointer target. Full screens and the banner pass true to hold
// clicks back from the game below, while the progress bar passes false because it is only
// decoration.
platform::ui::Image* Fill(platform::ui::RectTransform* r, Color color, bool takesPointer) {
  platform::ui::Image* image = r->GetNode()->AddComponent<platform::ui::Image>();
  image->Color = color;
  image->RaycastTarget = takesPointer;
  return image;
}

platform::ui::Text* Label(const char* name, platform::core::Node* parent, std::string_view text, int size,
                          Vec2 position, Vec2 box, Color color = Color::White()) {
  platform::ui::RectTransform* r = Rect(name, parent, position, box);
  platform::ui::Text* t = r->GetNode()->AddComponent<platform::ui::Text>();
  t->SetText(text);
  t->FontSize = size;
  t->Color = color;
  t->Alignment = platform::ui::TextAnchor::MiddleCenter;
  // A label is not a pointer target, so a click on a button's caption lands on the button's own
  // image.
  t->RaycastTarget = false;
  return t;
}

/// A full-screen screen that takes the pointer, hidden.
platform::core::Node* Screen(const char* name, platform::core::Node* canvas) {
  platform::ui::RectTransform* r = platform::ui::CreateRect(name, canvas);
  r->Stretch();
  Fill(r, kBackdrop, true);
  // Hidden before any child is added, so a new screen stays off until Sync finds its state
  // showing.
  r->GetNode()->SetActive(false);
  return r->GetNode();
}

void CloseButton(platform::core::Node* parent, Vec2 position, std::function<void()> onClick) {
  platform::ui::RectTransform* r = Rect("ButtonClose", parent, position, {260.f, 84.f});
  // The button needs an image that takes the pointer, since its label does not.
  Fill(r, kButton, true);
  platform::ui::Button* button = r->GetNode()->AddComponent<platform::ui::Button>();
  button->OnClick.AddListener(std::move(onClick));
  Label("Text", r->GetNode(), "Close", 34, {0.f, 0.f}, {260.f, 84.f});
}

AdSdkStandIn* Ads() {
  const DesktopStandIns* s = CurrentDesktopStandIns();
  return s ? s->Ads.get() : nullptr;
}

GameServicesStandIn* Services() {
  const DesktopStandIns* s = CurrentDesktopStandIns();
  return s ? s->GameServices.get() : nullptr;
}

void SetShown(const platform::core::Handle<platform::core::Node>& node, bool shown) {
  // Sync calls this every frame, so SetActive runs only on a real change. An empty handle is
  // skipped.
  if (node && node->ActiveSelf() != shown) node->SetActive(shown);
}

}  // namespace

StandInScreens* StandInScreens::Create() {
  if (g_screens) return g_screens.Get();
  platform::ui::RectTransform* root = platform::ui::CreateRect("StandInScreens", nullptr);
  platform::core::Node* node = root->GetNode();
  platform::ui::Canvas* canvas = node->AddComponent<platform::ui::Canvas>();
  canvas->SortingOrder = SortingOrder;
  platform::core::Scene::Instance().MarkPersistent(node);
  StandInScreens* screens = node->AddComponent<StandInScreens>();
  // Build hangs every screen under this component's own node, so the canvas node has to exist
  // first.
  screens->Build();
  g_screens = screens;
  return screens;
}

// Creates the five screens once and keeps handles to the parts that Sync changes later. Text that
// never changes gets no handle.
void StandInScreens::Build() {
  platform::core::Node* canvas = GetNode();

  platform::core::Node* video = Screen("RewardedVideoAd", canvas);
  Label("Title", video, "Rewarded video (simulated)", 44, {0.f, 260.f}, {640.f, 80.f}, kAccent);
  Label("Hint", video, "Watch to the end to earn the reward", 28, {0.f, 180.f}, {640.f, 60.f});
  platform::ui::RectTransform* bar = Rect("Progress", video, {0.f, 40.f}, {560.f, 40.f});
  Fill(bar, kPanel, false);
  platform::ui::RectTransform* fillRect = platform::ui::CreateRect("Fill", bar->GetNode());
  // Stretched over the whole bar. Progress is shown by cutting the image with its fill amount, not
  // by resizing it.
  fillRect->Stretch();
  platform::ui::Image* fill = Fill(fillRect, kAccent, false);
  fill->Sprite = platform::render::Sprites::White();  // a filled image needs a sprite to cut
  fill->ImageType = platform::ui::Image::Type::Filled;
  fill->FillMethod = platform::render::FillMethod::Horizontal;
  fill->SetFillAmount(0.f);
  _videoFill = fill;
  // The text here is only a starting value. _shownSeconds begins at -1, so the first Sync with the
  // video up writes the real count.
  _videoSeconds = Label("Seconds", video, "5 s", 30, {0.f, -30.f}, {300.f, 50.f});
  CloseButton(video, {0.f, -200.f}, [] {
    if (AdSdkStandIn* ads = Ads()) ads->CloseOverlay();
  });
  _video = video;

  platform::core::Node* page = Screen("InterstitialAd", canvas);
  Label("Title", page, "Interstitial ad (simulated)", 44, {0.f, 120.f}, {640.f, 80.f}, kAccent);
  CloseButton(page, {0.f, -120.f}, [] {
    if (AdSdkStandIn* ads = Ads()) ads->CloseOverlay();
  });
  _interstitial = page;

  platform::ui::RectTransform* banner = platform::ui::CreateRect("BannerAd", canvas);
  // The anchors span the bottom edge from left to right. A size delta of 0 by 100 therefore means
  // full width and 100 units high, and the bottom pivot keeps the strip resting on the edge.
  banner->SetAnchors({0.f, 0.f}, {1.f, 0.f});
  banner->SetPivot({0.5f, 0.f});
  banner->SetAnchoredPosition({0.f, 0.f});
  banner->SetSizeDelta({0.f, 100.f});
  Fill(banner, kPanel, true);
  Label("Text", banner->GetNode(), "Banner ad (simulated)", 30, {0.f, 0.f}, {600.f, 90.f}, kAccent);
  banner->GetNode()->SetActive(false);
  banner->GetNode()->SetAsFirstSibling();  // a video or page covers it
  _banner = banner->GetNode();

  platform::core::Node* boards = Screen("Leaderboards", canvas);
  Label("Title", boards, "Leaderboards", 48, {0.f, 300.f}, {640.f, 80.f}, kAccent);
  // Left empty here, because FillLeaderboard writes the rows each time the screen opens.
  _leaderboardRows = Label("Rows", boards, "", 32, {0.f, 60.f}, {640.f, 360.f});
  CloseButton(boards, {0.f, -260.f}, [] {
    if (GameServicesStandIn* s = Services()) s->CloseScreen();
  });
  _leaderboards = boards;

  platform::core::Node* achievements = Screen("Achievements", canvas);
  Label("Title", achievements, "Achievements", 48, {0.f, 200.f}, {640.f, 80.f}, kAccent);
  Label("Rows", achievements, "None unlocked yet", 32, {0.f, 40.f}, {640.f, 80.f});
  CloseButton(achievements, {0.f, -160.f}, [] {
    if (GameServicesStandIn* s = Services()) s->CloseScreen();
  });
  _achievements = achievements;
}

void StandInScreens::OnUpdate() {
  Sync();
}

void StandInScreens::Sync() {
  AdSdkStandIn* ads = Ads();
  GameServicesStandIn* services = Services();
  AdSdkStandIn::Overlay overlay = ads ? ads->Showing() : AdSdkStandIn::Overlay::None;
  GameServicesStandIn::Screen screen = services ? services->Showing() : GameServicesStandIn::Screen::None;

  SetShown(_video, overlay == AdSdkStandIn::Overlay::RewardedVideo);
  SetShown(_interstitial, overlay == AdSdkStandIn::Overlay::Interstitial);
  SetShown(_banner, ads && ads->BannerVisible());
  SetShown(_achievements, screen == GameServicesStandIn::Screen::Achievements);
  bool boards = screen == GameServicesStandIn::Screen::Leaderboards;
  // Filled only on the frame the screen opens, and before it is shown, so old rows never appear.
  // The flag then follows the screen's state: closing clears it, and the next opening reads the
  // rows again.
  if (boards && !_leaderboardFilled) FillLeaderboard();
  _leaderboardFilled = boards;
  SetShown(_leaderboards, boards);

  if (overlay == AdSdkStandIn::Overlay::RewardedVideo) {
    if (_videoFill) _videoFill->SetFillAmount(ads->VideoProgress());
    // Rounds up, so with a 5 s video and 1.2 s elapsed the remaining 3.8 s reads as 4, and 0
    // appears only once the time is up.
    int seconds = platform::core::Mathf::CeilToInt(AdSdkStandIn::VideoSeconds - ads->VideoElapsed());
    // The text is rebuilt only when the whole second changes, not every frame.
    if (seconds != _shownSeconds && _videoSeconds) {
      _shownSeconds = seconds;
      char text[16];
      std::snprintf(text, sizeof text, "%d s", seconds < 0 ? 0 : seconds);
      _videoSeconds->SetText(text);
    }
  } else {
    // No countdown matches -1 at the start of a video, so the next one writes its first second
    // even if the last one stopped on the same number.
    _shownSeconds = -1;
  }
}

// Joins the rows into one text, title above value, with a blank line between rows. Rows A/1 and
// B/2 give the lines A, 1, blank, B, 2.
void StandInScreens::FillLeaderboard() {
  GameServicesStandIn* services = Services();
  if (!services || !_leaderboardRows) return;
  std::string text;
  for (const LeaderboardRow& row : services->Rows()) {
    if (!text.empty()) text += "\n\n";
    text += row.Title;
    text += "\n";
    text += row.Value;
  }
  _leaderboardRows->SetText(text.empty() ? std::string_view("No scores yet") : std::string_view(text));
}

}  // namespace kelvorin::standins
