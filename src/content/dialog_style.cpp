/*
 * Draws the shared dialog sprites in code and assembles panels, labels and buttons from them.
 * RegisterDialogSprites binds each sprite path to a drawing function and, for stretchable shapes,
 * a slice border. The builders are layered: Place creates a rectangle, BuildText and BuildImage
 * add a component to it, and the button and frame builders combine those. Sprites are looked up by
 * path while building, so registration has to come before any builder that shows them.
 */
#include "content/dialog_style.hpp"

#include <algorithm>
#include <utility>

#include "content/menus_art.hpp"
#include "platform/render/image.hpp"
#include "platform/render/sprite.hpp"

namespace kelvorin::content::dialog_style {

using core::Color;
using core::Vec2;
using platform::render::Image;
using platform::render::SpriteBorder;
using platform::render::SpriteOptions;
using platform::render::Sprites;

namespace {

struct Gradient {
  Color top;
  Color bottom;
};

// Gives the top and bottom colours for a button's shading. The white pair at the end is reached
// only by a value outside the enumeration.
Gradient ButtonGradient(ButtonColor color) {
  switch (color) {
    case ButtonColor::Green:
      return {Color::FromBytes(140, 238, 92), Color::FromBytes(38, 170, 62)};
    case ButtonColor::Orange:
      return {Color::FromBytes(255, 196, 64), Color::FromBytes(246, 112, 24)};
    case ButtonColor::Blue:
      return {Color::FromBytes(96, 206, 255), Color::FromBytes(30, 120, 230)};
    case ButtonColor::Red:
      return {Color::FromBytes(255, 120, 120), Color::FromBytes(214, 46, 64)};
    case ButtonColor::Purple:
      return {Color::FromBytes(200, 130, 255), Color::FromBytes(120, 60, 220)};
    case ButtonColor::Grey:
      return {Color::FromBytes(200, 200, 214), Color::FromBytes(120, 120, 140)};
  }
  return {Color::White(), Color::White()};
}

// Uses one border width for all four sides. It should cover the outline plus the corner radius, or
// the rounded corners stretch with the image, and twice the border must stay below the picture's
// width and height, or no middle is left to stretch.
SpriteOptions Sliced(float border) {
  SpriteOptions options;
  options.Border = SpriteBorder{border, border, border, border};
  return options;
}

/// A rounded shape with a vertical gradient, a soft gloss on its upper half and a dark outline.
Image GlossyRoundedRect(int width, int height, float radius, Gradient gradient, float outline, float gloss) {
  Image image(width, height);
  // The shape is inset by the outline's width to leave room for the outline inside the image. A
  // 128 by 104 button with an outline of 5 gets a body of 118 by 94 at (5, 5).
  core::Rect body{outline, outline, (float)width - 2.f * outline, (float)height - 2.f * outline};
  image.FillRoundedRect(body, radius, Color::White());
  // Shading comes straight after the white fill, so the gloss and the lip drawn later keep their
  // own colours.
  image.ShadeVertical(gradient.top, gradient.bottom);
  if (gloss > 0.f) {
    // The gloss is inset by 6 at the sides and 4 at the top and covers 42% of the body's height,
    // about 39 of 94 for a button. Its radius is 6 smaller than the body's to follow the corner,
    // but at least 2.
    core::Rect shine{body.x + 6.f, body.y + 4.f, body.width - 12.f, body.height * 0.42f};
    image.FillRoundedRect(shine, std::max(2.f, radius - 6.f), Color(1.f, 1.f, 1.f, gloss));
  }
  // A darker lip along the bottom edge gives the shape some depth.
  image.StrokeRoundedRect(body, radius, 3.f, Color(0.f, 0.f, 0.f, 0.18f));
  // The outline comes last so that it surrounds the finished shape.
  image.Outline(outline, OutlineDark);
  return image;
}

}  // namespace

// Maps a colour to the path its sprite is registered under; registration and BuildButton both go
// through here, so the two cannot drift apart. The results are string literals, so callers may
// keep the pointer. An unknown value falls back to green.
const char* ButtonSprite(ButtonColor color) {
  switch (color) {
    case ButtonColor::Green:
      return "UI/Common/ButtonGreen";
    case ButtonColor::Orange:
      return "UI/Common/ButtonOrange";
    case ButtonColor::Blue:
      return "UI/Common/ButtonBlue";
    case ButtonColor::Red:
      return "UI/Common/ButtonRed";
    case ButtonColor::Purple:
      return "UI/Common/ButtonPurple";
    case ButtonColor::Grey:
      return "UI/Common/ButtonGrey";
  }
  return "UI/Common/ButtonGreen";
}

void RegisterDialogSprites() {
  RegisterButtonEffects();
  Sprites::Register(
      PanelSprite,
      [] {
        Image image(128, 128);
        core::Rect body{6.f, 6.f, 116.f, 116.f};
        image.FillRoundedRect(body, 30.f, Color::White());
        image.ShadeVertical(Color::FromBytes(104, 84, 236), Color::FromBytes(58, 40, 160));
        // The light inner line sits 4 units inside the body, and its radius is also 4 smaller (26
        // against 30), which keeps the two corners concentric.
        image.StrokeRoundedRect({10.f, 10.f, 108.f, 108.f}, 26.f, 3.f, Color(1.f, 1.f, 1.f, 0.35f));
        image.Outline(6.f, OutlineDark);
        // The corners need 6 + 30 = 36 units, which fits in the slice border of 44 and leaves 128
        // - 88 = 40 in the middle to stretch.
        return image;
      },
      Sliced(44.f));
  Sprites::Register(
      InsetSprite,
      [] {
        Image image(64, 64);
        // The fill is translucent, so an inset darkens the panel behind it instead of hiding it.
        image.FillRoundedRect({0.f, 0.f, 64.f, 64.f}, 18.f, Color::FromBytes(24, 14, 70, 120));
        image.StrokeRoundedRect({0.f, 0.f, 64.f, 64.f}, 18.f, 2.f, Color(1.f, 1.f, 1.f, 0.18f));
        return image;
      },
      Sliced(24.f));
  Sprites::Register(
      RibbonSprite,
      [] {
        return GlossyRoundedRect(
            128, 96, 30.f, {Color::FromBytes(255, 206, 74), Color::FromBytes(250, 124, 30)}, 5.f, 0.28f);
      },
      Sliced(44.f));
  // Every colour of the enumeration needs an entry here, or its buttons would ask for a path that
  // was not registered. A border of 48 covers the corner's 5 + 40 = 45 units and leaves 8 of the
  // 104 rows to stretch.
  for (ButtonColor color : {ButtonColor::Green, ButtonColor::Orange, ButtonColor::Blue, ButtonColor::Red,
                            ButtonColor::Purple, ButtonColor::Grey}) {
    Gradient gradient = ButtonGradient(color);
    // The gradient is captured by value because the drawing function outlives this pass of the
    // loop.
    Sprites::Register(
        ButtonSprite(color), [gradient] { return GlossyRoundedRect(128, 104, 40.f, gradient, 5.f, 0.32f); },
        Sliced(48.f));
  }
  // The close button is round and keeps its proportions, so it has no slice border. Its radius of
  // 42 plus the outline of 5 reaches 47, just inside the half width of 48.
  Sprites::Register(CloseSprite, [] {
    Image image(96, 96);
    image.FillCircle({48.f, 48.f}, 42.f, Color::White());
    image.ShadeVertical(Color::FromBytes(255, 120, 120), Color::FromBytes(210, 40, 60));
    image.FillEllipse({48.f, 30.f}, {28.f, 14.f}, Color(1.f, 1.f, 1.f, 0.28f));
    image.Line({32.f, 32.f}, {64.f, 64.f}, 11.f, Color::White());
    image.Line({64.f, 32.f}, {32.f, 64.f}, 11.f, Color::White());
    image.Outline(5.f, OutlineDark);
    return image;
  });
}

// The common base of the builders below. It sets size and position and leaves the anchors as
// CreateRect made them, so the size is fixed and does not follow the parent unless the caller
// stretches it.
pui::RectTransform* Place(core::Node* parent, std::string name, Vec2 position, Vec2 size) {
  pui::RectTransform* rect = pui::CreateRect(std::move(name), parent);
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(position);
  return rect;
}

pui::Text* BuildText(core::Node* parent, std::string name, std::string_view text, int fontSize, Vec2 position,
                     Vec2 size, Color color, pui::TextAnchor alignment, float outline) {
  pui::RectTransform* rect = Place(parent, std::move(name), position, size);
  auto* label = rect->GetNode()->AddComponent<pui::Text>();
  label->SetText(text);
  label->FontSize = fontSize;
  label->Color = color;
  label->Alignment = alignment;
  label->OutlineWidth = outline;
  label->OutlineColor = OutlineDark;
  // Labels often lie on top of buttons; with this off, a press on the text reaches the button
  // beneath.
  label->RaycastTarget = false;
  return label;
}

pui::Image* BuildImage(core::Node* parent, std::string name, std::string_view spritePath, Vec2 position,
                       Vec2 size, Color color) {
  pui::RectTransform* rect = Place(parent, std::move(name), position, size);
  auto* image = rect->GetNode()->AddComponent<pui::Image>();
  image->Sprite = Sprites::Get(spritePath);
  // Slicing is decided once, from the sprite found now: a button of 300 by 110 keeps its 48-unit
  // corners and stretches the rest. A path that yields no sprite skips the check, and a sprite
  // assigned later does not change the type.
  if (image->Sprite && !image->Sprite->Border().IsZero()) image->ImageType = pui::Image::Type::Sliced;
  image->Color = color;
  return image;
}

pui::Image* BuildPicture(core::Node* parent, std::string name, std::string_view spritePath, Vec2 position,
                         Vec2 size, Color color) {
  pui::Image* image = BuildImage(parent, std::move(name), spritePath, position, size, color);
  image->RaycastTarget = false;
  return image;
}

pui::Text* BuildLabel(core::Node* parent, std::string name, std::string_view text, int fontSize,
                      Vec2 position, Vec2 size, Color color, float outline) {
  return BuildText(parent, std::move(name), text, fontSize, position, size, color,
                   pui::TextAnchor::MiddleCenter, outline);
}

// Builds Root with two children, the backdrop and then Group, so the panel is drawn over the
// dimming. Group holds the panel, the ribbon, the title and Body, and moving it moves them all
// while the backdrop stays. The returned pointers refer to nodes in the tree under the parent.
DialogFrame BuildDialogFrame(core::Node* parent, std::string name, std::string_view title, Vec2 size) {
  DialogFrame frame;
  pui::RectTransform* root = pui::CreateRect(std::move(name), parent);
  root->Stretch();
  frame.Root = root->GetNode();

  pui::RectTransform* blur = pui::CreateRect("BackgroundBlur", frame.Root);
  blur->Stretch();
  frame.BackgroundBlur = blur->GetNode()->AddComponent<pui::Image>();
  frame.BackgroundBlur->Sprite = Sprites::White();
  frame.BackgroundBlur->Color = BackdropColor;

  frame.Group = Place(frame.Root, "Group", {0.f, 0.f}, size);
  core::Node* group = frame.Group->GetNode();
  pui::Image* panel = BuildImage(group, "Panel", PanelSprite, {0.f, 0.f}, size);
  // Stretching ties the panel picture to Group, so it follows if Group is resized later.
  panel->GetNode()->GetComponent<pui::RectTransform>()->Stretch();

  float top = 40.f;
  if (!title.empty()) {
    // The ribbon takes 80% of the panel's width up to 520: a panel 640 wide gets 512, and one 800
    // wide gets 520 instead of 640.
    float ribbonWidth = std::min(size.x * 0.8f, 520.f);
    BuildImage(group, "Ribbon", RibbonSprite, {0.f, size.y * 0.5f - 6.f}, {ribbonWidth, 104.f});
    frame.Title = BuildText(group, "Title", title, 50, {0.f, size.y * 0.5f - 4.f}, {ribbonWidth - 40.f, 80.f},
                            TextLight, pui::TextAnchor::MiddleCenter, 4.f);
    // The ribbon's centre is 6 below the panel's top edge and its half height is 52, so it hangs
    // 58 units into the panel. A top margin of 70 keeps Body clear of it by 12.
    top = 70.f;
  }
  frame.Body = pui::CreateRect("Body", group);
  // Anchoring to all four sides makes Body follow the panel. A titled 640 by 960 dialog gets a
  // Body of 568 by 854 whose centre is 17 below the panel's; without a title the shift is 2, so
  // adding or removing a title moves the content.
  frame.Body->SetAnchors({0.f, 0.f}, {1.f, 1.f});
  frame.Body->SetOffsetMin({36.f, 36.f});
  frame.Body->SetOffsetMax({-36.f, -top});
  return frame;
}

pui::Button* BuildButton(core::Node* parent, std::string name, std::string_view label, Vec2 position,
                         Vec2 size, ButtonColor color, int fontSize, Feedback feedback) {
  pui::Image* image = BuildImage(parent, std::move(name), ButtonSprite(color), position, size);
  auto* button = image->GetNode()->AddComponent<pui::Button>();
  // An empty label creates no "Text" node, so code that looks for the text must handle its
  // absence.
  if (!label.empty())
    BuildText(image->GetNode(), "Text", label, fontSize, {0.f, 4.f}, {size.x - 24.f, size.y - 16.f},
              TextLight, pui::TextAnchor::MiddleCenter, 4.f);
  AddPressFeedback(button, feedback);
  return button;
}

// Builds the press behaviour around any sprite and adds no text node.
pui::Button* BuildIconButton(core::Node* parent, std::string name, std::string_view spritePath, Vec2 position,
                             Vec2 size, Color color, Feedback feedback) {
  pui::Image* image = BuildImage(parent, std::move(name), spritePath, position, size, color);
  auto* button = image->GetNode()->AddComponent<pui::Button>();
  AddPressFeedback(button, feedback);
  return button;
}

pui::Button* BuildCloseButton(core::Node* parent, std::string name, Vec2 position, float size) {
  pui::Image* image = BuildImage(parent, std::move(name), CloseSprite, position, {size, size});
  auto* button = image->GetNode()->AddComponent<pui::Button>();
  // Marks the button as the dialog's answer to the back key, so callers need not do it themselves.
  button->IsCancel = true;
  AddPressFeedback(button, Feedback::CIRCLE);
  return button;
}

void MakeDefaultAndBack(pui::Button* button) {
  // A null button is accepted and ignored.
  if (!button) return;
  button->IsDefault = true;
  button->IsCancel = true;
}

// Starts from an ordinary button, then shifts its label to make room for the icon. At 400 by 104
// the icon is centred at x = -128, and the label is narrowed from 376 to 280 units and centred at
// 40.
pui::Button* BuildVideoButton(core::Node* parent, std::string name, std::string_view label, Vec2 position,
                              Vec2 size, ButtonColor color, int fontSize) {
  pui::Button* button = BuildButton(parent, std::move(name), label, position, size, color, fontSize);
  // With an empty label there is no text to move, and the button keeps just its icon and ring.
  if (pui::Text* text = button->GetNode()->GetComponentInChildren<pui::Text>()) {
    pui::RectTransform* rect = text->GetNode()->GetComponent<pui::RectTransform>();
    rect->SetAnchoredPosition({40.f, 4.f});
    rect->SetSizeDelta({size.x - 120.f, size.y - 24.f});
  }
  pui::Image* icon =
      BuildPicture(button->GetNode(), "Icon", menus_art::Video, {-size.x / 2.f + 72.f, 4.f}, {72.f, 58.f});
  // The ring is added last because it needs both the finished button and its icon.
  AddAdRing(button, icon);
  return button;
}

}  // namespace kelvorin::content::dialog_style
