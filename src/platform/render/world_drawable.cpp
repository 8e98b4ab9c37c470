/*
 * Keeps a global list of enabled drawables and draws it in sorted order through the main camera.
 * The list holds plain pointers it does not own, so disabling, destroying and the destructor all
 * unlist.
 */
#include "platform/render/world_drawable.hpp"

#include <algorithm>
#include <vector>

#include "platform/render/camera.hpp"
#include "platform/render/renderer.hpp"

namespace kelvorin::platform::render {

namespace {
uint64_t g_drawSerial = 0;
std::vector<WorldDrawable*>& Listed() {
  static std::vector<WorldDrawable*> list = [] {
    std::vector<WorldDrawable*> v;
    v.reserve(1024);
    return v;
  }();
  return list;
}
}  // namespace

WorldDrawable::WorldDrawable() : _serial(++g_drawSerial) {}
WorldDrawable::~WorldDrawable() {
  Unlist();
}

void WorldDrawable::OnEnable() {
  // The flag keeps a repeated enable from listing the drawable twice.
  if (_listed) return;
  Listed().push_back(this);
  _listed = true;
}

void WorldDrawable::OnDisable() {
  Unlist();
}

void WorldDrawable::Unlist() {
  if (!_listed) return;
  auto& list = Listed();
  auto it = std::find(list.begin(), list.end(), this);
  if (it != list.end()) {
    *it = list.back();  // the order is restored by sorting before each draw
    list.pop_back();
  }
  _listed = false;
}

void WorldDrawable::OnDestroy() {
  Unlist();
}

void DrawWorld() {
  Camera* camera = Camera::Main();
  if (!camera) return;
  Renderer::Instance().ClearColor = camera->BackgroundColor;
  auto& list = Listed();
  // Serials are unique, so no two drawables tie and the unstable std::sort still gives one fixed
  // order.
  std::sort(list.begin(), list.end(), [](const WorldDrawable* a, const WorldDrawable* b) {
    if (a->SortingOrder != b->SortingOrder) return a->SortingOrder < b->SortingOrder;
    return a->DrawSerial() < b->DrawSerial();
  });
  // Draw must not enable, disable or destroy drawables: changing the list would invalidate this
  // loop.
  for (WorldDrawable* d : list) d->Draw(*camera);
}

}  // namespace kelvorin::platform::render
