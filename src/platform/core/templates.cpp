/*
 * Maps resource paths to builder functions and runs them on demand. Both Instantiate overloads
 * look up the path and call its builder while a Scene::BuildScope is open.
 */
#include "platform/core/templates.hpp"

#include <map>

#include "platform/core/scene.hpp"
#include "platform/log/log.hpp"

namespace kelvorin::platform::core {
namespace {

std::map<std::string, TemplateBuilder, std::less<>>& Registry() {
  static std::map<std::string, TemplateBuilder, std::less<>> registry;
  return registry;
}

}  // namespace

void Templates::Register(std::string path, TemplateBuilder builder) {
  Registry()[std::move(path)] = std::move(builder);
}

bool Templates::Has(std::string_view path) {
  return Registry().find(path) != Registry().end();
}

Node* Templates::Instantiate(std::string_view path, Node* parent) {
  auto it = Registry().find(path);
  if (it == Registry().end()) {
    std::string text = "Template not found: " + std::string(path);
    // The text doubles as the once-key, so each missing path is logged separately.
    log::Once(log::Level::Error, text, text);
    return nullptr;
  }
  Scene::BuildScope scope;
  return it->second(parent);
}

Node* Templates::Instantiate(std::string_view path, Vec3 position, Node* parent) {
  auto it = Registry().find(path);
  // Leaves the logging and the nullptr result to the other overload.
  if (it == Registry().end()) return Instantiate(path, parent);
  Scene::BuildScope scope;
  Node* root = it->second(parent);
  // Placed while the scope is still open; a builder may return nullptr.
  if (root) root->SetPosition(position);
  return root;
}

void Templates::Clear() {
  Registry().clear();
}

}  // namespace kelvorin::platform::core
