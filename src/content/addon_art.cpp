#include "content/addon_art.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/math/mathf.hpp"

namespace kelvorin::content::addon_art {

namespace core = platform::core;
using core::Color;
using core::Vec2;
using platform::render::Image;

namespace {

const Color Ink = Color::FromBytes(32, 22, 52);
const Color Metal = Color::FromBytes(86, 92, 118);
const Color RocketRed = Color::FromBytes(238, 58, 64);

Color Scaled(Color c, float k) {
  return {c.r * k, c.g * k, c.b * k, c.a};
}

float RoundBox(Vec2 p, Vec2 c, Vec2 half, float r) {
  float qx = std::fabs(p.x - c.x) - half.x + r;
  float qy = std::fabs(p.y - c.y) - half.y + r;
  float outside = Vec2(std::max(qx, 0.f), std::max(qy, 0.f)).Magnitude();
  return outside + std::min(std::max(qx, qy), 0.f) - r;
}

/// A nose cone from `tip` down to a base `width` wide at `baseY`, rounded at the shoulders.
std::vector<Vec2> Nose(Vec2 tip, float baseY, float width) {
  std::vector<Vec2> pts;
  const int steps = 12;
  for (int i = 0; i <= steps; ++i) {
    float t = (float)i / (float)steps;
    float x = tip.x - width * 0.5f + width * t;
    float u = std::fabs(t - 0.5f) * 2.f;  // 0 in the middle, 1 at the edges
    float y = tip.y + (baseY - tip.y) * std::sqrt(u);
    pts.push_back({x, y});
  }
  return pts;
}

}  // namespace

Image DrawRocketPod(Color main, Color accent) {
  const int w = 64, h = 116;
  Image image(w, h);
  // The rocket waiting in the tube: its red nose above the rim.
  image.FillPolygon(Nose({32.f, 6.f}, 40.f, 26.f), RocketRed);
  image.FillEllipse({27.f, 22.f}, {3.f, 8.f}, Color(1.f, 1.f, 1.f, 0.55f));
  // The tube, with a rim, a band in the body's colour and a vent at its foot.
  image.FillShape([](Vec2 p) { return RoundBox(p, {32.f, 74.f}, {24.f, 38.f}, 10.f); }, Metal);
  image.FillShape(
      [](Vec2 p) {
        return RoundBox(p, {24.f, 74.f}, {7.f, 34.f}, 6.f);
      },
      Color(1.f, 1.f, 1.f, 0.22f));
  image.FillShape([](Vec2 p) { return RoundBox(p, {32.f, 40.f}, {27.f, 7.f}, 5.f); }, Scaled(Metal, 0.75f));
  image.FillShape([](Vec2 p) { return RoundBox(p, {32.f, 76.f}, {25.f, 9.f}, 4.f); }, main);
  for (float x : {20.f, 32.f, 44.f}) image.FillCircle({x, 76.f}, 3.f, accent);
  image.FillShape([](Vec2 p) { return RoundBox(p, {32.f, 104.f}, {18.f, 6.f}, 4.f); }, Scaled(Metal, 0.6f));
  image.Outline(4.f, Ink);
  return image;
}

Image DrawLaserPod(Color main, Color accent, Color beam) {
  const int w = 64, h = 110;
  Image image(w, h);
  // Housing below the lens: a rounded arm in the body's colour with two rings.
  image.FillShape([](Vec2 p) { return RoundBox(p, {32.f, 62.f}, {17.f, 40.f}, 12.f); }, Scaled(main, 0.85f));
  image.FillShape(
      [](Vec2 p) {
        return RoundBox(p, {26.f, 64.f}, {5.f, 34.f}, 4.f);
      },
      Color(1.f, 1.f, 1.f, 0.25f));
  for (float y : {58.f, 80.f})
    image.FillShape([y](Vec2 p) { return RoundBox(p, {32.f, y}, {19.f, 4.f}, 3.f); }, accent);
  // The lens at the top (the sprite's pivot), a socket with a lit glass.
  image.FillCircle({32.f, 20.f}, 18.f, Metal);
  image.FillRadialGradient({32.f, 20.f}, 13.f, Color::White(), beam);
  image.FillCircle({27.f, 15.f}, 4.f, Color(1.f, 1.f, 1.f, 0.85f));
  image.Outline(4.f, Ink);
  return image;
}

Image DrawRocket() {
  const int w = 76, h = 212;
  Image image(w, h);
  const float cx = 38.f;
  // Flame at the tail.
  image.FillRadialGradient({cx, 186.f}, 26.f, Color(1.f, 0.95f, 0.6f, 0.95f), Color(1.f, 0.45f, 0.1f, 0.f));
  image.FillEllipse({cx, 180.f}, {8.f, 16.f}, Color::FromBytes(255, 236, 150));
  // Fins behind the body.
  image.FillPolygon(std::vector<Vec2>{{cx - 14.f, 112.f}, {cx - 34.f, 168.f}, {cx - 14.f, 160.f}}, RocketRed);
  image.FillPolygon(std::vector<Vec2>{{cx + 14.f, 112.f}, {cx + 34.f, 168.f}, {cx + 14.f, 160.f}}, RocketRed);
  // Body, shaded from the left.
  image.FillShape(
      [cx](Vec2 p) {
        return RoundBox(p, {cx, 112.f}, {16.f, 54.f}, 12.f);
      },
      Color::FromBytes(238, 240, 248));
  image.FillShape(
      [cx](Vec2 p) {
        return RoundBox(p, {cx + 9.f, 112.f}, {6.f, 50.f}, 5.f);
      },
      Color(0.f, 0.f, 0.f, 0.12f));
  image.FillShape([cx](Vec2 p) { return RoundBox(p, {cx, 150.f}, {16.f, 6.f}, 3.f); }, RocketRed);
  image.FillShape([cx](Vec2 p) { return RoundBox(p, {cx, 167.f}, {10.f, 5.f}, 3.f); }, Metal);
  // Nose cone and a porthole.
  image.FillPolygon(Nose({cx, 8.f}, 64.f, 32.f), RocketRed);
  image.FillEllipse({cx - 6.f, 34.f}, {3.5f, 11.f}, Color(1.f, 1.f, 1.f, 0.5f));
  image.FillCircle({cx, 92.f}, 8.f, Color::FromBytes(70, 150, 230));
  image.FillCircle({cx - 2.5f, 89.f}, 3.f, Color(1.f, 1.f, 1.f, 0.8f));
  image.Outline(5.f, Ink);
  return image;
}

Image DrawSmokePuff(int variant) {
  const int size = 96;
  auto shape = [variant](Image& target) {
    if (variant == 0) {
      target.FillCircle({48.f, 48.f}, 40.f, Color::White());
    } else {
      target.FillCircle({36.f, 56.f}, 26.f, Color::White());
      target.FillCircle({62.f, 58.f}, 24.f, Color::White());
      target.FillCircle({50.f, 36.f}, 26.f, Color::White());
    }
  };
  Image image(size, size);
  shape(image);
  // A little shade towards the bottom gives the puff its roundness.
  Image shade(size, size);
  shape(shade);
  shade.ShadeVertical(Color(1.f, 1.f, 1.f, 0.f), Color(1.f, 1.f, 1.f, 0.45f));
  image.Blit(shade, 0, 0, Color(0.62f, 0.62f, 0.7f, 1.f));
  image.Outline(3.f, Color(0.8f, 0.8f, 0.86f, 0.7f));
  return image;
}

Image DrawGlow() {
  const int size = 128;
  Image image(size, size);
  const Vec2 c{64.f, 64.f};
  image.FillRadialGradient(c, 62.f, Color(1.f, 1.f, 1.f, 0.75f), Color(1.f, 1.f, 1.f, 0.f));
  image.FillRadialGradient(c, 30.f, Color(1.f, 1.f, 1.f, 1.f), Color(1.f, 1.f, 1.f, 0.35f));
  return image;
}

Image DrawBeam() {
  const int w = 32, h = 256;
  Image image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float d = std::fabs((float)x + 0.5f - (float)w * 0.5f) / ((float)w * 0.5f);
      float glow = std::max(0.f, 1.f - d);
      float core = d < 0.2f ? 1.f : 0.f;
      float a = std::min(1.f, glow * glow * 0.8f + core);
      image.Blend(x, y, Color(1.f, 1.f, 1.f, a));
    }
  return image;
}

}  // namespace kelvorin::content::addon_art
