/*
 * Builds nodes from resource paths and writes numbers into texts. The image overloads meet in the
 * one that takes a sprite, and the TweenNumber overloads in the one with a duration, so a change
 * there reaches the shorter forms too. These helpers are static; only CurrentParrent, recorded at
 * the start step and used by ResetParrent, belongs to the instance.
 */
#include "base/base_controller.hpp"

#include <charconv>
#include <memory>
#include <string>

#include "platform/core/scene.hpp"
#include "platform/core/templates.hpp"
#include "platform/log/log.hpp"
#include "platform/math/mathf.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/rect_transform.hpp"

namespace kelvorin::base {

using platform::core::Node;
using platform::core::Scene;

Node* BaseController::InstantiatePrefab(std::string_view resources) {
  return platform::core::Templates::Instantiate(resources, nullptr);
}

platform::ui::Image* BaseController::CreateImage(std::string_view resource, Node* parent) {
  return CreateImage(platform::render::Sprites::Get(resource), parent);
}

platform::ui::Image* BaseController::CreateImage(const platform::render::Sprite* sprite, Node* parent) {
  // Without a sprite the node is still made and returned, but it is named "Image" and gets no
  // native size.
  platform::ui::RectTransform* rect = platform::ui::CreateRect(sprite ? sprite->Name() : "Image", nullptr);
  Node* node = rect->GetNode();
  node->SetParent(parent, false);
  auto* image = node->AddComponent<platform::ui::Image>();
  image->Sprite = sprite;
  if (sprite) image->SetNativeSize();
  node->SetLocalScale({1.f, 1.f, 1.f});
  return image;
}

void BaseController::ResetParrent() {
  if (Node* parent = CurrentParrent.Get()) GetNode()->SetParent(parent);
}

void BaseController::SetNumber(platform::ui::Text* text, int64_t value, std::string_view prefix,
                               std::string_view suffix) {
  if (!text) return;
  // The prefix takes at most 16 bytes, the number stops by byte 32 and the suffix adds at most 16,
  // which keeps the whole within 48. For "x", 250 and "!" the position `at` goes 1, 4, 5.
  char buffer[48];
  size_t at = prefix.copy(buffer, 16);
  auto [end, error] = std::to_chars(buffer + at, buffer + 32, value);
  (void)error;
  at = (size_t)(end - buffer);
  at += suffix.copy(buffer + at, 16);
  text->SetText(std::string_view(buffer, at));
}

void BaseController::TweenNumber(int to, platform::ui::Text* text) {
  if (!text) return;
  const std::string& shown = text->GetText();
  int from = 0;
  auto [end, error] = std::from_chars(shown.data(), shown.data() + shown.size(), from);
  // The whole text has to be one number: "120" passes, while "12s", "+12" and an empty text are
  // left as they are.
  if (error != std::errc() || end != shown.data() + shown.size()) {
    platform::log::Once(platform::log::Level::Error, "BaseController.TweenNumber",
                        "TweenNumber: the text does not show a whole number: " + shown);
    return;
  }
  TweenNumber(from, to, text, 0.5f);
}

void BaseController::TweenNumber(int from, int to, platform::ui::Text* text) {
  TweenNumber(from, to, text, 0.5f);
}

void BaseController::TweenNumber(int from, int to, platform::ui::Text* text, float time) {
  if (!text) return;
  // The tween's getter and setter share this value, which lives on with them after the call
  // returns. As a float it is exact for whole numbers up to 16,777,216.
  auto value = std::make_shared<float>((float)from);
  platform::tween::To([value] { return *value; },
                      [value, text](float v) {
                        *value = v;
                        char digits[16];
                        auto [end, error] = std::to_chars(digits, digits + sizeof digits,
                                                          platform::core::Mathf::RoundToInt(v));
                        (void)error;
                        text->SetText(std::string_view(digits, (size_t)(end - digits)));
                      },
                      (float)to, time)
      .SetEase(platform::tween::Ease::Linear)
      .SetTarget(*text);
}

void BaseController::OnStart() {
  CurrentParrent = GetNode()->Parent();
}

}  // namespace kelvorin::base
