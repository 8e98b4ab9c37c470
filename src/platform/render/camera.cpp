/*
 * Tracks the enabled cameras and converts points between world, screen and design coordinates.
 * Screen y grows with world y, while design y runs the other way from the opposite edge. The
 * conversions all rest on the node's position, the renderer's current screen size and one scale
 * for both axes.
 */
#include "platform/render/camera.hpp"

#include <algorithm>
#include <vector>

#include "platform/render/renderer.hpp"

namespace kelvorin::platform::render {

namespace {
uint64_t g_cameraSerial = 0;
std::vector<Camera*>& EnabledCameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}
}  // namespace

Camera::Camera() : _serial(++g_cameraSerial) {}

// The earliest constructed of the enabled cameras, whatever order they were enabled in; null when
// none is.
Camera* Camera::Main() {
  Camera* best = nullptr;
  for (Camera* c : EnabledCameras())
    if (!best || c->_serial < best->_serial) best = c;
  return best;
}

void Camera::OnEnable() {
  auto& list = EnabledCameras();
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Camera::OnDisable() {
  std::erase(EnabledCameras(), this);
}
// Erasing again is harmless, and leaves no dangling pointer in the list if the camera is still
// there.
void Camera::OnDestroy() {
  std::erase(EnabledCameras(), this);
}

float Camera::Aspect() const {
  const Renderer& r = Renderer::Instance();
  return (float)r.ScreenWidth() / (float)r.ScreenHeight();
}

// OrthographicSize is half the visible height: 720 pixels at size 5 give 72 pixels per unit.
float Camera::PixelsPerUnit() const {
  return (float)Renderer::Instance().ScreenHeight() / (2.f * OrthographicSize);
}

core::Rect Camera::WorldBounds() const {
  core::Vec3 p = GetNode()->Position();
  float hw = HalfWidth();
  return {p.x - hw, p.y - OrthographicSize, hw * 2.f, OrthographicSize * 2.f};
}

core::Vec3 Camera::WorldToScreenPoint(core::Vec3 world) const {
  core::Vec3 p = GetNode()->Position();
  float ppu = PixelsPerUnit();
  const Renderer& r = Renderer::Instance();
  return {(world.x - p.x) * ppu + (float)r.ScreenWidth() * 0.5f,
          (world.y - p.y) * ppu + (float)r.ScreenHeight() * 0.5f, world.z - p.z};
}

// Inverts WorldToScreenPoint, with screen.z as the depth relative to the camera.
core::Vec3 Camera::ScreenToWorldPoint(core::Vec3 screen) const {
  core::Vec3 p = GetNode()->Position();
  float ppu = PixelsPerUnit();
  const Renderer& r = Renderer::Instance();
  return {(screen.x - (float)r.ScreenWidth() * 0.5f) / ppu + p.x,
          (screen.y - (float)r.ScreenHeight() * 0.5f) / ppu + p.y, p.z + screen.z};
}

core::Vec2 Camera::WorldToDesign(core::Vec3 world) const {
  core::Vec3 s = WorldToScreenPoint(world);
  return {s.x, (float)Renderer::Instance().ScreenHeight() - s.y};
}

// The result is put on the z = 0 plane, whatever the camera's own z.
core::Vec3 Camera::DesignToWorld(core::Vec2 design) const {
  core::Vec3 w = ScreenToWorldPoint({design.x, (float)Renderer::Instance().ScreenHeight() - design.y, 0.f});
  return {w.x, w.y, 0.f};
}

}  // namespace kelvorin::platform::render
