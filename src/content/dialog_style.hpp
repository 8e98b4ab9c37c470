#pragma once

#include <string>
#include <string_view>

#include "content/button_effects_content.hpp"
#include "platform/core/node.hpp"
#include "platform/math/math.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"

/// The common look of the game's dialogs and buttons: a dark-outlined rounded panel with a ribbon title,
/// glossy pill buttons, and labels with a dark outline so numbers read at every size. Every dialog
/// template builds on these so the screens match. Every button built here gives press feedback (the
/// click, the shrink and a ripple: rectangles for wide buttons, circles for round ones); a button built
/// by hand gets it from AddPressFeedback.
namespace kelvorin::content::dialog_style {

namespace core = platform::core;
namespace pui = platform::ui;

/// Outline of numbers, labels and shapes.
inline constexpr core::Color OutlineDark = core::Color::FromBytes(34, 20, 64);
/// Authored colour of a dialog's dimmed backdrop.
inline constexpr core::Color BackdropColor = core::Color::FromBytes(14, 8, 34, 190);
inline constexpr core::Color TextLight = core::Color::FromBytes(255, 255, 255);
inline constexpr core::Color TextGold = core::Color::FromBytes(255, 214, 64);

enum class ButtonColor { Green, Orange, Blue, Red, Purple, Grey };

/// Where a dialog's template is registered: "Prefabs/Dialogs/" followed by its class name. The loading
/// stage points the DialogManager's template fields there.
inline constexpr const char* DialogTemplateFolder = "Prefabs/Dialogs/";

/// Sprite paths of the shared pieces (registered by RegisterDialogSprites).
inline constexpr const char* PanelSprite = "UI/Common/Panel";
inline constexpr const char* InsetSprite = "UI/Common/Inset";
inline constexpr const char* RibbonSprite = "UI/Common/Ribbon";
inline constexpr const char* CloseSprite = "UI/Common/Close";
const char* ButtonSprite(ButtonColor color);

/// Registers the shared sprites and the buttons' effect templates; safe to call more than once.
void RegisterDialogSprites();

using content::AddAdRing;
using content::AddPressFeedback;
using content::AddShine;
using content::AddSnow;
using content::Feedback;

/// What BuildDialogFrame made.
struct DialogFrame {
  /// Full-screen rectangle named after the dialog class; the Popup goes here.
  core::Node* Root = nullptr;
  /// Full-screen dimmed backdrop (Popup::BackgroundBlur).
  pui::Image* BackgroundBlur = nullptr;
  /// The panel that slides (Popup::Group), centred in Root.
  pui::RectTransform* Group = nullptr;
  /// The ribbon's title text (nullptr without a title).
  pui::Text* Title = nullptr;
  /// The panel's content area, below the ribbon, stretched with a margin; children are laid out from its
  /// centre.
  pui::RectTransform* Body = nullptr;
};

/// A dialog root `name` under `parent` with a backdrop and a panel of `size` design pixels titled
/// `title` (no ribbon for an empty title).
DialogFrame BuildDialogFrame(core::Node* parent, std::string name, std::string_view title, core::Vec2 size);

/// Sets a Popup's scene fields from a frame: `AttachPopup<DialogGameOver>(frame)`.
template <class T>
T* AttachPopup(const DialogFrame& frame) {
  T* popup = frame.Root->AddComponent<T>();
  popup->Group = frame.Group;
  popup->BackgroundBlur = frame.BackgroundBlur;
  return popup;
}

/// A rectangle `name` under `parent`, centred on the parent's centre plus `position`, of `size`.
pui::RectTransform* Place(core::Node* parent, std::string name, core::Vec2 position, core::Vec2 size);

/// A label with a dark outline. `outline` 0 draws none.
pui::Text* BuildText(core::Node* parent, std::string name, std::string_view text, int fontSize,
                     core::Vec2 position, core::Vec2 size, core::Color color = TextLight,
                     pui::TextAnchor alignment = pui::TextAnchor::MiddleCenter, float outline = 3.f);

/// An image of the sprite at `spritePath` (sliced when the sprite has borders), tinted `color`.
pui::Image* BuildImage(core::Node* parent, std::string name, std::string_view spritePath, core::Vec2 position,
                       core::Vec2 size, core::Color color = core::Color::White());

/// An image that lets the pointer through (decoration).
pui::Image* BuildPicture(core::Node* parent, std::string name, std::string_view spritePath,
                         core::Vec2 position, core::Vec2 size, core::Color color = core::Color::White());

/// A centred label with the panels' heavier outline.
pui::Text* BuildLabel(core::Node* parent, std::string name, std::string_view text, int fontSize,
                      core::Vec2 position, core::Vec2 size, core::Color color = TextLight,
                      float outline = 4.f);

/// A glossy pill button named `name` with a centred label (the label node is "Text") and the press
/// feedback `feedback` (a rectangular ripple unless told otherwise).
pui::Button* BuildButton(core::Node* parent, std::string name, std::string_view label, core::Vec2 position,
                         core::Vec2 size = {300.f, 110.f}, ButtonColor color = ButtonColor::Green,
                         int fontSize = 44, Feedback feedback = Feedback::RECTANGLE);

/// Makes `button` the one the keys and pads answer for its dialog both as its default (Return, Space, a
/// pad's A) and as its way back (Escape, a pad's B or Back): a dialog whose one plain action closes it.
void MakeDefaultAndBack(pui::Button* button);

/// A button named `name` that is a picture (an arrow, an icon): the sprite at `spritePath`, tinted `color`,
/// with the press feedback `feedback` (the click and the shrink; a round icon may ask for a circular ripple).
pui::Button* BuildIconButton(core::Node* parent, std::string name, std::string_view spritePath,
                             core::Vec2 position, core::Vec2 size, core::Color color = core::Color::White(),
                             Feedback feedback = Feedback::NORMAL);

/// A round close button ("×") named `name`, rippling as a circle; the dialog's way back for keys and pads.
pui::Button* BuildCloseButton(core::Node* parent, std::string name, core::Vec2 position, float size = 84.f);

/// A button that plays a rewarded video: a green pill with the camera icon "Icon" on its left inside the
/// turning ring "Load" (AdButton), `label` beside it, and a rectangular ripple.
pui::Button* BuildVideoButton(core::Node* parent, std::string name, std::string_view label,
                              core::Vec2 position, core::Vec2 size = {400.f, 104.f},
                              ButtonColor color = ButtonColor::Green, int fontSize = 44);

}  // namespace kelvorin::content::dialog_style
