#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/object.hpp"
#include "platform/math/math.hpp"

namespace kelvorin::platform::core {

class Component;
class Scene;

/// A scene object: name, tag, layer, active flag, a 2D transform (position in world units, rotation in
/// degrees about z, scale), a parent, children and components. Nodes are made by Scene::CreateNode or by
/// templates and owned by their parent (roots by the scene); never delete one directly, use Destroy.
class Node final : public Object {
 public:
  ~Node() override;

  std::string Name;
  /// Compared by the game's contact code ("ball", "ground", ...).
  std::string Tag = "Untagged";
  /// Physics layer index, 0–31.
  int Layer = 0;

  // Hierarchy.
  Node* Parent() const { return _parent; }
  /// Moves this node under `parent` (nullptr: a root). With `worldPositionStays` the world position,
  /// rotation and scale are kept, otherwise the local values are.
  void SetParent(Node* parent, bool worldPositionStays = true);
  size_t ChildCount() const { return _children.size(); }
  Node* Child(size_t index) const { return index < _children.size() ? _children[index].get() : nullptr; }
  /// Moves the node to the end of its parent's children: drawn above its siblings, first for pointer hits.
  void SetAsLastSibling();
  void SetAsFirstSibling();
  void SetSiblingIndex(size_t index);
  size_t SiblingIndex() const;
  /// A descendant by a path of child names ("Panel/Button"), or nullptr.
  Node* Find(std::string_view path) const;
  /// The first descendant (depth first) with this name, or nullptr.
  Node* FindDeep(std::string_view name) const;
  /// Names from the root down, joined by '/'.
  std::string Path() const;
  Node* Root();
  bool IsChildOf(const Node* ancestor) const;

  // Activity.
  bool ActiveSelf() const { return _activeSelf; }
  bool ActiveInHierarchy() const { return _activeInHierarchy; }
  /// Activating runs the creation, enable and (later) start steps of components that have not had them;
  /// deactivating runs disable steps and stops every timed sequence of the subtree's components.
  void SetActive(bool active);
  /// True once Destroy was called on it or an ancestor (the node lives until the frame's destroy pass).
  bool IsDestroying() const { return _destroying; }

  // Transform. Positions in world units (design pixels under an interface canvas), angles in degrees.
  Vec3 LocalPosition() const { return _localPosition; }
  void SetLocalPosition(Vec3 p);
  Vec3 Position() const;
  void SetPosition(Vec3 p);
  /// Euler angles in degrees; the 2D engine draws and simulates only z.
  Vec3 LocalEulerAngles() const { return _localEuler; }
  void SetLocalEulerAngles(Vec3 e);
  Vec3 EulerAngles() const;
  void SetEulerAngles(Vec3 e);
  /// World rotation about z in degrees. Under a parent mirrored along one axis (one negative scale) a local
  /// rotation turns the other way, as in a mirrored transform.
  float Angle() const;
  Vec3 LocalScale() const { return _localScale; }
  void SetLocalScale(Vec3 s);
  /// World scale: the product of the local scales up the chain.
  Vec3 LossyScale() const;
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  /// Grows whenever this node's world transform may have changed (its own or an ancestor's).
  uint64_t TransformVersion() const;

  // Components.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  /// This node's or the first descendant's (depth first) component of type T.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (auto& child : _children)
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !_activeInHierarchy) return;
    GetComponents<T>(out);
    for (auto& child : _children) child->GetComponentsInChildren<T>(out, includeInactive);
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Node* n = this; n; n = n->_parent)
      if (T* t = n->GetComponent<T>()) return t;
    return nullptr;
  }
  size_t ComponentCount() const { return _components.size(); }
  Component* ComponentAt(size_t i) const { return i < _components.size() ? _components[i].get() : nullptr; }

 private:
  friend class Scene;
  friend class Component;
  Node() = default;
  void Attach(std::unique_ptr<Component> component);
  void DetachComponent(Component* component);
  void UpdateActiveInHierarchy(bool parentActive, std::vector<Component*>& becameActive,
                               std::vector<Component*>& becameInactive);
  void MarkDestroying();

  Node* _parent = nullptr;
  std::vector<std::unique_ptr<Node>> _children;
  std::vector<std::unique_ptr<Component>> _components;
  Vec3 _localPosition;
  Vec3 _localEuler;
  Vec3 _localScale = Vec3::One();
  uint64_t _version = 0;
  bool _activeSelf = true;
  bool _activeInHierarchy = true;
  bool _destroying = false;
  bool _persistent = false;
};

}  // namespace kelvorin::platform::core
