#pragma once

#include <string>
#include <string_view>

#include "platform/render/font.hpp"
#include "platform/ui/graphic.hpp"

namespace kelvorin::platform::ui {

using TextAnchor = render::TextAnchor;

/// An interface label: UTF-8 text laid out in the rectangle, drawn from the renderer's glyph atlas (never
/// rasterised per frame). Lines break at '\n' only. Sizes are design pixels.
class Text final : public Graphic {
 public:
  Text() { Color = core::Color::FromBytes(50, 50, 50); }

  /// Null: the renderer's default font.
  const render::Font* Font = nullptr;
  int FontSize = 14;
  TextAnchor Alignment = TextAnchor::UpperLeft;
  float LineSpacing = 1.f;
  /// 0: no outline. Drawn behind the glyphs in OutlineColor (its alpha also faded by the groups).
  float OutlineWidth = 0.f;
  core::Color OutlineColor = core::Color::Black();

  const std::string& GetText() const { return _text; }
  /// Reuses the string's storage, so setting texts of similar length each frame allocates nothing.
  void SetText(std::string_view text) { _text.assign(text.data(), text.size()); }
  /// Width of the widest line and height of all lines at FontSize.
  core::Vec2 PreferredSize() const;
  /// The renderer's style for these settings, colours faded by `alpha`.
  render::TextStyle Style(float alpha) const;

  void Draw(render::Renderer& renderer, const Canvas& canvas, float alpha) const override;

 private:
  std::string _text;
};

}  // namespace kelvorin::platform::ui
