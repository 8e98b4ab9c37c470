/*
 * Walks the node tree under a root with an explicit stack, works out the rectangle that the glyphs
 * of each visible text cover, and then compares those rectangles pair by pair. The checks are
 * non-fatal, so one call can report several misfits. Nodes are only read here, so the layout must
 * be settled before the call.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/node.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"

namespace kelvorin::testing {

/// Checks that every shown text of `root` fits its box and that no two of them overlap.
inline void ExpectTextsApart(const platform::core::Node* root) {
  struct Box {
    std::string path;
    platform::core::Rect rect;
  };
  std::vector<Box> boxes;
  std::vector<const platform::core::Node*> stack{root};
  while (!stack.empty()) {
    const platform::core::Node* node = stack.back();
    stack.pop_back();
    // Leaving before the children are pushed prunes the whole hidden branch.
    if (!node->ActiveInHierarchy()) continue;
    for (size_t i = 0; i < node->ChildCount(); ++i) stack.push_back(node->Child(i));
    const platform::ui::Text* text = node->GetComponent<platform::ui::Text>();
    if (!text || text->GetText().empty() || platform::ui::EffectiveGroupState(*node).Alpha <= 0.f) continue;
    const platform::ui::RectTransform* rect = node->GetComponent<platform::ui::RectTransform>();
    platform::core::Rect screen = *rect->ScreenRect();
    platform::core::Vec2 glyphs = text->PreferredSize();
    // One unit of slack: glyphs 101 wide still pass in a box 100 wide.
    EXPECT_LE(glyphs.x, screen.width + 1.f)
        << node->Name << " \"" << text->GetText() << "\" is wider than its box";
    EXPECT_LE(glyphs.y, screen.height + 1.f) << node->Name << " \"" << text->GetText() << "\" is taller";
    // The glyphs sit in the box by the text's alignment: left, centre or right, vertically centred.
    const int column = (int)text->Alignment % 3;
    // For a box at x 10, 100 wide, and glyphs 40 wide, the three columns give 10, 40 and 70.
    const float x = column == 0   ? screen.x
                    : column == 1 ? screen.x + (screen.width - glyphs.x) / 2.f
                                  : screen.x + screen.width - glyphs.x;
    const float cy = screen.y + screen.height / 2.f;
    boxes.push_back(
        {node->Name + " \"" + text->GetText() + "\"", {x, cy - glyphs.y / 2.f, glyphs.x, glyphs.y}});
  }
  // With no boxes the pair loop would pass without having compared anything.
  EXPECT_FALSE(boxes.empty());
  for (size_t i = 0; i < boxes.size(); ++i)
    for (size_t j = i + 1; j < boxes.size(); ++j) {
      const platform::core::Rect& a = boxes[i].rect;
      const platform::core::Rect& b = boxes[j].rect;
      // Touching edges count as apart, and a gap on one axis is enough.
      bool apart =
          a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
      EXPECT_TRUE(apart) << boxes[i].path << " overlaps " << boxes[j].path;
    }
}

}  // namespace kelvorin::testing
