#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/core/frame.hpp"
#include "platform/core/scene.hpp"
#include "platform/time/game_time.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/screen.hpp"

namespace kelvorin::platform::ui::testing {

/// A graphic that draws nothing: hit tests and layout need no renderer.
struct Box : Graphic {
  void Draw(render::Renderer&, const Canvas&, float) const override {}
};

/// A scene with one 720×1280 canvas, frames driven by hand, and a pointer routed in the input phase.
class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::Scene::Instance().Clear();
    time::Time::Reset();
    Screen::Reset();
    EventSystem::Reset();
    _savedInput = core::FrameRunner::Hooks().input;
    core::FrameRunner::Hooks().input = [this] { EventSystem::Process(held, pointer); };
    canvasRect = CreateRect("Canvas", nullptr);
    canvas = canvasRect->GetNode()->AddComponent<Canvas>();
  }
  void TearDown() override {
    core::Scene::Instance().Clear();
    core::FrameRunner::Hooks().input = _savedInput;
    EventSystem::Reset();
    Screen::Reset();
  }

  static void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) core::FrameRunner::RunFrame(1.f / 60.f);
  }

  /// A node with a rectangle at `center` (design pixels, origin top-left) of `size`, anchored at the
  /// parent's centre, with a Box graphic.
  RectTransform* MakeBox(const std::string& name, core::Node* parent, core::Vec2 center, core::Vec2 size) {
    RectTransform* rect = CreateRect(name, parent ? parent : canvasRect->GetNode());
    rect->SetSizeDelta(size);
    core::Vec2 canvasPoint = canvas->DesignToCanvas(center);
    core::Vec3 local = rect->GetNode()->Parent()->InverseTransformPoint(canvas->CanvasToWorld(canvasPoint));
    rect->GetNode()->SetLocalPosition({local.x, local.y, 0.f});
    rect->GetNode()->AddComponent<Box>();
    return rect;
  }

  void Press(core::Vec2 at) {
    pointer = at;
    held = true;
    Frame();
  }
  void MoveTo(core::Vec2 at) {
    pointer = at;
    Frame();
  }
  void Release() {
    held = false;
    Frame();
  }
  void Tap(core::Vec2 at) {
    Press(at);
    Release();
  }

  RectTransform* canvasRect = nullptr;
  Canvas* canvas = nullptr;
  bool held = false;
  core::Vec2 pointer;

 private:
  std::function<void()> _savedInput;
};

}  // namespace kelvorin::platform::ui::testing
