#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/component.hpp"
#include "platform/core/node.hpp"
#include "platform/core/object.hpp"
#include "platform/render/sprite.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace kelvorin::base {

/// Base of most of the game's controllers: factories that make nodes from resource paths, and the
/// counting-number animation of texts. (The application root and its shared controllers are reached
/// through SharedControllers, and above the base through app::GameController.)
class BaseController : public platform::core::Component {
 public:
  /// The parent the node had at its start step (empty for a root, or when a subclass skips the base start).
  platform::core::Handle<platform::core::Node> CurrentParrent;

  /// A copy of the template at `resources`, at the top level of the scene; nullptr for an unknown path.
  static platform::core::Node* InstantiatePrefab(std::string_view resources);
  /// As InstantiatePrefab, returning the copy's component of type T (nullptr if it has none).
  template <class T>
  static T* InstantiatePrefab(std::string_view resources) {
    platform::core::Node* node = InstantiatePrefab(resources);
    return node ? node->GetComponent<T>() : nullptr;
  }

  /// A new image node under `parent` (local values kept) showing the sprite at `resource` at its own size
  /// and local scale 1.
  static platform::ui::Image* CreateImage(std::string_view resource, platform::core::Node* parent);
  static platform::ui::Image* CreateImage(const platform::render::Sprite* sprite,
                                          platform::core::Node* parent);

  /// Puts the node back under CurrentParrent, if it was recorded and still exists (world pose kept).
  void ResetParrent();

  /// Writes `prefix`, `value` in plain decimal and `suffix` (each affix up to 16 characters) into `text`,
  /// without a heap allocation; nothing without a text.
  static void SetNumber(platform::ui::Text* text, int64_t value, std::string_view prefix,
                        std::string_view suffix);

  /// Counts the text from the whole number it shows now to `to` over 0.5 s of game time.
  static void TweenNumber(int to, platform::ui::Text* text);
  /// Counts the text from `from` to `to` over 0.5 s.
  static void TweenNumber(int from, int to, platform::ui::Text* text);
  /// Counts the text from `from` to `to` over `time` seconds of game time, linearly, writing plain
  /// decimal on every step.
  static void TweenNumber(int from, int to, platform::ui::Text* text, float time);

  void OnStart() override;
};

/// Calls `method` on `owner` on every click of `button` while the owner lives; nothing without a button.
template <class T>
void BindClick(const platform::core::Handle<platform::ui::Button>& button, T* owner, void (T::*method)()) {
  if (!button) return;
  platform::core::Handle<T> self(owner);
  button->OnClick.AddListener([self, method] {
    if (T* t = self.Get()) (t->*method)();
  });
}

}  // namespace kelvorin::base
