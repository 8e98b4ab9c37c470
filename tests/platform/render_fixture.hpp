#pragma once

#include <gtest/gtest.h>

#include "platform/core/frame.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/sprite.hpp"
#include "platform/time/game_time.hpp"

namespace kelvorin::platform::render::testing {

/// A clean scene with a main camera at the origin and the offscreen renderer open.
class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::Scene::Instance().Clear();
    time::Time::Reset();
    ASSERT_TRUE(Renderer::Instance().OpenHeadless());
    core::Node* cam = core::CreateNode("Main Camera");
    camera = cam->AddComponent<Camera>();
    camera->BackgroundColor = core::Color::Black();
  }
  void TearDown() override {
    core::Scene::Instance().Clear();
    Renderer::Instance().Close();
  }
  static void Frame() { core::FrameRunner::RunFrame(1.f / 60.f); }
  /// Renders one frame and reads it back.
  Image Render() {
    Renderer::Instance().RenderFrame();
    Image img;
    EXPECT_TRUE(Renderer::Instance().ReadPixels(img));
    return img;
  }
  /// A solid square sprite registered under `path`.
  static const Sprite* Square(const std::string& path, core::Color c, int size = 100,
                              SpriteOptions opt = {}) {
    Sprites::Register(
        path, [c, size] { return Image(size, size, c); }, opt);
    return Sprites::Get(path);
  }

  Camera* camera = nullptr;
};

inline bool Near(Rgba8 p, core::Color c, int tolerance = 8) {
  Rgba8 q = Rgba8::From(c);
  auto d = [](int a, int b) { return a > b ? a - b : b - a; };
  return d(p.r, q.r) <= tolerance && d(p.g, q.g) <= tolerance && d(p.b, q.b) <= tolerance;
}

}  // namespace kelvorin::platform::render::testing
