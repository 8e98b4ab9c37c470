#pragma once

#include <memory>
#include <string_view>

#include "platform/anim/skeleton_animation.hpp"
#include "platform/anim/skeleton_data.hpp"
#include "platform/core/object.hpp"
#include "platform/ui/graphic.hpp"

namespace kelvorin::platform::anim {

/// An animated skeleton on an interface canvas (a cannon's picture in a shop). The skeleton lives on a child
/// node "Skeleton" scaled by `unitsPerSkeletonUnit`, so data written in world units shows at the sprites'
/// pixel size (100 design units per world unit by default); it animates exactly as a SkeletonAnimation does
/// (update and late update, scaled game time). The graphic draws its slots in slot order where it stands in
/// the canvas's hierarchy order; Color tints the whole skeleton and group opacity applies. Its rectangle
/// only takes pointer hits.
class SkeletonGraphic final : public ui::Graphic {
 public:
  explicit SkeletonGraphic(std::string_view path, float unitsPerSkeletonUnit = 100.f);
  explicit SkeletonGraphic(std::shared_ptr<const SkeletonData> data, float unitsPerSkeletonUnit = 100.f);

  /// The animation (tracks, slots, bones), made on first use; null without data.
  SkeletonAnimation* Skeleton();

  void Draw(render::Renderer& renderer, const ui::Canvas& canvas, float alpha) const override;
  void OnCreate() override;

 private:
  std::shared_ptr<const SkeletonData> _data;
  float _unitsPerSkeletonUnit;
  core::Handle<SkeletonAnimation> _skeleton;
};

}  // namespace kelvorin::platform::anim
