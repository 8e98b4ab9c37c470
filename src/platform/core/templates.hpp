#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/node.hpp"
#include "platform/math/math.hpp"

namespace kelvorin::platform::core {

/// Builds a template's node tree under `parent` (nullptr: a root) and returns its root.
using TemplateBuilder = std::function<Node*(Node* parent)>;

/// Templates registered under resource paths ("Prefabs/Components/Ball") by the content layer.
class Templates {
 public:
  static void Register(std::string path, TemplateBuilder builder);
  static bool Has(std::string_view path);
  /// Builds a copy inside a build scope, so its components get their creation steps after the whole
  /// tree is set up. A path that was never registered logs once and yields nullptr.
  static Node* Instantiate(std::string_view path, Node* parent = nullptr);
  /// As Instantiate, then places the copy's root at `position` (world units).
  static Node* Instantiate(std::string_view path, Vec3 position, Node* parent = nullptr);
  static void Clear();
};

/// A template field as a scene editor sets it: a resource path, or empty.
struct Template {
  std::string Path;
  Template() = default;
  Template(std::string path) : Path(std::move(path)) {}  // NOLINT
  Template(const char* path) : Path(path) {}             // NOLINT
  explicit operator bool() const { return !Path.empty(); }
  Node* Instantiate(Node* parent = nullptr) const { return Templates::Instantiate(Path, parent); }
  Node* Instantiate(Vec3 position, Node* parent = nullptr) const {
    return Templates::Instantiate(Path, position, parent);
  }
};

}  // namespace kelvorin::platform::core
