/*
 * Draws the pictures of the settings dialog and the rating prompt in code and builds both dialogs
 * from them. RegisterSettingsDialogs passes on functions: pictures under sprite names, builders
 * under template paths, and the builders ask for pictures by those names. Each builder makes the
 * frame first, attaches the popup class to it, then hands that class its buttons. The pictures are
 * outlined last, so the line follows the finished shape.
 */
#include "content/settings_dialogs.hpp"

#include <cmath>

#include "content/dialog_style.hpp"
#include "content/menus_art.hpp"
#include "content/shell_content.hpp"
#include "platform/core/templates.hpp"
#include "platform/render/image.hpp"
#include "platform/render/sprite.hpp"
#include "platform/ui/rect_mask.hpp"
#include "ui/dialog_rate_us.hpp"
#include "ui/dialog_setting.hpp"

namespace kelvorin::content {

namespace core = platform::core;
namespace pui = platform::ui;
namespace style = dialog_style;
namespace art = menus_art;
using core::Color;
using core::Node;
using core::Vec2;
using platform::render::Image;
using platform::render::Sprites;

namespace {

const Color Ink = style::OutlineDark;
const Color Soft = Color(1.f, 1.f, 1.f, 0.85f);

Image MusicImage() {
  // Two beamed notes.
  Image image(96, 96);
  image.FillEllipse({30.f, 72.f}, {13.f, 10.f}, Color::White());
  image.FillEllipse({70.f, 64.f}, {13.f, 10.f}, Color::White());
  // The stems run into the right edge of the heads: the first head ends at 30 + 13 = 43 and its
  // stem covers 37 to 44.
  image.FillRect({37.f, 22.f, 7.f, 50.f}, Color::White());
  image.FillRect({77.f, 14.f, 7.f, 50.f}, Color::White());
  const Vec2 beam[] = {{37, 22}, {84, 12}, {84, 26}, {37, 36}};
  image.FillPolygon(beam, Color::White());
  image.Outline(4.f, Ink);
  return image;
}

Image SoundImage() {
  // A speaker with two waves.
  Image image(96, 96);
  image.FillRoundedRect({10.f, 36.f, 20.f, 26.f}, 4.f, Color::White());
  const Vec2 cone[] = {{26, 38}, {50, 18}, {50, 80}, {26, 60}};
  image.FillPolygon(cone, Color::White());
  const Vec2 c{52.f, 49.f};
  for (float radius : {18.f, 32.f})
    image.FillShape(
        [c, radius](Vec2 p) {
          // The shape function is negative inside. This term is the distance to the circle line
          // less 3.5, which gives an arc 7 pixels thick.
          float ring = std::fabs(Vec2::Distance(p, c) - radius) - 3.5f;
          // Only the right-hand part of the circle: within 50 degrees of the axis.
          float angle = std::fabs(std::atan2(p.y - c.y, p.x - c.x));
          // The larger term wins, so a point must pass both tests. The angle excess times the
          // radius turns radians into pixels along the arc: for radius 18, a point on the circle
          // straight right gives max(-3.5, -15.7) and is filled, straight left gives about 40.9
          // and is not.
          return std::fmax(ring, (angle - 0.87f) * radius);
        },
        Color::White());
  image.Outline(4.f, Ink);
  return image;
}

Image VibrateImage() {
  // A phone with a shake mark on each side.
  Image image(96, 96);
  image.FillRoundedRect({30.f, 12.f, 36.f, 72.f}, 8.f, Color::White());
  image.FillRoundedRect({35.f, 20.f, 26.f, 50.f}, 3.f, Color::FromBytes(90, 170, 255));
  image.FillCircle({48.f, 77.f}, 3.f, Color::FromBytes(150, 150, 180));
  for (float side : {-1.f, 1.f}) {
    // `side` mirrors the zigzag: it runs between x 18 and 12 on the left and 78 and 84 on the
    // right, clear of the phone at 30 to 66.
    float x = 48.f + side * 30.f;
    image.Line({x, 30.f}, {x + side * 6.f, 40.f}, 4.f, Color::White());
    image.Line({x + side * 6.f, 40.f}, {x, 50.f}, 4.f, Color::White());
    image.Line({x, 50.f}, {x + side * 6.f, 60.f}, 4.f, Color::White());
  }
  image.Outline(4.f, Ink);
  return image;
}

Image CrossImage() {
  // A bold red cross, drawn over an icon while its switch is off.
  Image image(96, 96);
  image.Line({20.f, 20.f}, {76.f, 76.f}, 16.f, Color::FromBytes(255, 70, 80));
  image.Line({76.f, 20.f}, {20.f, 76.f}, 16.f, Color::FromBytes(255, 70, 80));
  image.ShadeVertical(Color::FromBytes(255, 140, 140), Color::FromBytes(220, 30, 60));
  image.Outline(5.f, Ink);
  return image;
}

Image SwitchImage() {
  // A round button face: a light ring around a deep purple disc.
  Image image(160, 160);
  Vec2 c{80.f, 80.f};
  image.FillCircle(c, 72.f, Color::White());
  // Shaded before the purple disc is drawn, so the gradient stays on the 72 - 58 = 14 pixel ring.
  image.ShadeVertical(Color::FromBytes(255, 206, 74), Color::FromBytes(250, 124, 30));
  image.FillCircle(c, 58.f, Color::FromBytes(60, 40, 150));
  image.FillEllipse({c.x, c.y - 26.f}, {40.f, 20.f}, Color(1.f, 1.f, 1.f, 0.18f));
  image.Outline(6.f, Ink);
  return image;
}

/// A round switch `name` with its icon and the cross `crossName` over it, and its caption underneath.
pui::Button* Switch(Node* parent, const char* name, const char* icon, const char* crossName,
                    const char* caption, float x, platform::core::Handle<pui::Image>* cross) {
  pui::Image* face = style::BuildImage(parent, name, SwitchSprite, {x, 40.f}, {150.f, 150.f});
  auto* button = face->GetNode()->AddComponent<pui::Button>();
  style::AddPressFeedback(button, style::Feedback::CIRCLE);
  style::BuildPicture(face->GetNode(), "Icon", icon, {0.f, 0.f}, {92.f, 92.f});
  pui::Image* x_ = style::BuildPicture(face->GetNode(), crossName, CrossSprite, {0.f, 0.f}, {100.f, 100.f});
  // Starts hidden, which reads as switched on; the handle given to the caller is what lets the
  // dialog show it.
  x_->GetNode()->SetActive(false);
  *cross = x_;
  // A child of `parent`, not of the face. The face reaches down to 40 - 75 = -35 and the caption
  // starts at -64 + 20 = -44, so the two do not touch.
  style::BuildLabel(parent, std::string(name) + "Caption", caption, 30, {x, -64.f}, {170.f, 40.f}, Soft, 3.f);
  return button;
}

Node* BuildSetting(Node* parent) {
  style::DialogFrame frame = style::BuildDialogFrame(parent, "DialogSetting", "SETTINGS", {600.f, 560.f});
  auto* dialog = style::AttachPopup<ui::DialogSetting>(frame);
  Node* group = frame.Group->GetNode();
  // Snow falls inside the panel, behind the switches and under the ribbon.
  pui::RectTransform* sky = pui::CreateRect("Sky", group);
  sky->Stretch();
  // The 14 unit inset and the mask keep the flakes off the panel's rim.
  sky->SetOffsetMin({14.f, 14.f});
  sky->SetOffsetMax({-14.f, -14.f});
  sky->GetNode()->AddComponent<pui::RectMask>();
  // A new child comes last and would cover its siblings; index 1 leaves one child of the group
  // behind the snow.
  sky->GetNode()->SetSiblingIndex(1);
  style::AddSnow(sky->GetNode());

  Node* body = frame.Body->GetNode();
  dialog->ButtonMusic =
      Switch(body, "ButtonMusic", IconMusicSprite, "ImageXMusic", "MUSIC", -175.f, &dialog->ImageXMusic);
  dialog->ButtonSound =
      Switch(body, "ButtonSound", IconSoundSprite, "ImageXSound", "SOUND", 0.f, &dialog->ImageXSound);
  dialog->ButtonVibrate = Switch(body, "ButtonVibrate", IconVibrateSprite, "ImageXVibrate", "VIBRATE", 175.f,
                                 &dialog->ImageXVibrate);
  style::BuildLabel(body, "Hint", "Tap a switch to turn it on or off", 26, {0.f, -150.f}, {520.f, 40.f}, Soft,
                    3.f);
  // Placed on the group, not the body, 14 units in from the corner of the 600 by 560 panel: 300 -
  // 14 and 280 - 14.
  dialog->ButtonClose = style::BuildCloseButton(group, "ButtonClose", {286.f, 266.f});
  return frame.Root;
}

Node* BuildRateUs(Node* parent) {
  style::DialogFrame frame = style::BuildDialogFrame(parent, "DialogRateUs", "RATE US", {600.f, 700.f});
  auto* dialog = style::AttachPopup<ui::DialogRateUs>(frame);
  Node* body = frame.Body->GetNode();
  style::BuildLabel(body, "Message", "Enjoying Kelvorin?\nTell us how you like it!", 34, {0.f, 200.f},
                    {520.f, 100.f}, style::TextLight, 3.f);
  // Five stars, the middle one largest, in a gentle arc.
  for (int i = 0; i < 5; ++i) {
    float offset = (float)(i - 2);
    // Sizes run 76, 90, 104, 90, 76 and heights 12, 48, 60, 48, 12. Centres are 100 apart while
    // the widest neighbours need 52 + 45 = 97, so the stars do not overlap.
    float size = 104.f - 14.f * std::fabs(offset);
    Node* star = style::BuildPicture(body, "Star" + std::to_string(i + 1), art::Star,
                                     {offset * 100.f, 60.f - 12.f * offset * offset}, {size, size})
                     ->GetNode();
    if (i == 2) style::AddShine(star->GetComponent<pui::Image>());
  }
  dialog->Button5Stars = style::BuildButton(body, "Button5Stars", "5 STARS!", {0.f, -90.f}, {380.f, 110.f},
                                            style::ButtonColor::Green, 46);
  dialog->Button14Stars = style::BuildButton(body, "Button14Stars", "1-4 STARS", {0.f, -218.f}, {300.f, 90.f},
                                             style::ButtonColor::Blue, 36);
  dialog->ButtonClose = style::BuildCloseButton(frame.Group->GetNode(), "ButtonClose", {286.f, 336.f});
  return frame.Root;
}

}  // namespace

void RegisterSettingsDialogs() {
  Sprites::Register(IconMusicSprite, MusicImage);
  Sprites::Register(IconSoundSprite, SoundImage);
  Sprites::Register(IconVibrateSprite, VibrateImage);
  Sprites::Register(CrossSprite, CrossImage);
  Sprites::Register(SwitchSprite, SwitchImage);
  core::Templates::Register(DialogTemplatePath("DialogSetting"), BuildSetting);
  core::Templates::Register(DialogTemplatePath("DialogRateUs"), BuildRateUs);
}

}  // namespace kelvorin::content
