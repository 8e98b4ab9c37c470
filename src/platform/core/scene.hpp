#pragma once

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/node.hpp"

namespace kelvorin::platform::core {

/// Owns every node and runs the lifecycle steps. One per process.
class Scene {
 public:
  static Scene& Instance();

  /// A new active node under `parent` (a root for nullptr), at local origin. Inside a build scope its
  /// components' creation steps wait for the scope's end.
  Node* CreateNode(std::string name, Node* parent = nullptr);
  /// Destroys at the end of this frame's update steps (before rendering). Until then the node works.
  void Destroy(Node* node);
  /// Destroys after `delaySeconds` of scaled game time.
  void Destroy(Node* node, float delaySeconds);
  void Destroy(Component* component);
  /// Disables, destroys and deletes at once. Not for use inside the update loops.
  void DestroyImmediate(Node* node);
  /// Keeps `node`'s root across stage loads.
  void MarkPersistent(Node* node);
  bool IsPersistent(const Node* node) const;

  /// Root nodes, persistent ones included, in creation order.
  size_t RootCount() const { return _roots.size(); }
  Node* Root(size_t index) const { return index < _roots.size() ? _roots[index].get() : nullptr; }
  /// The first active node with this name, searching roots depth first.
  Node* FindNode(std::string_view name) const;
  /// The first live component of type T in creation order (active ones only unless asked).
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Component* c : _components)
      if (c && (includeInactive || c->GetNode()->ActiveInHierarchy()))
        if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
  }
  template <class T>
  void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
    for (Component* c : _components)
      if (c && (includeInactive || c->GetNode()->ActiveInHierarchy()))
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
  }
  /// Calls `f` for every live component, in creation order.
  void ForEachComponent(const std::function<void(Component&)>& f) const;
  size_t NodeCount() const { return _nodeCount; }

  /// While a build scope is open, components added to nodes get their creation and enable steps only
  /// when the outermost scope closes, so builders can set fields first. Templates and stage builders
  /// open one themselves.
  class BuildScope {
   public:
    BuildScope();
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
  };

  // Frame runner side.
  void RunPendingStarts();
  void FixedUpdate();
  void Update();
  void LateUpdate();
  /// Runs due delayed destroys and every requested destroy.
  void FlushDestroys();
  void BroadcastApplicationPause(bool paused);
  void BroadcastApplicationQuit();
  /// Destroys every root not marked persistent, at once (stage loads).
  void UnloadNonPersistent();
  /// Destroys everything at once and forgets pending work (tests, program end).
  void Clear();

 private:
  friend class Node;
  friend class Component;
  Scene();
  void Register(Component* component);
  void Unregister(Component* component);
  void Activate(std::span<Component* const> components);
  void Deactivate(std::span<Component* const> components);
  /// Reusable lists for activation changes, one pair per nesting level, so steady frames allocate nothing.
  struct ActivationLists {
    std::vector<Component*> on;
    std::vector<Component*> off;
  };
  ActivationLists& AcquireLists();
  void ReleaseLists() { --_listsDepth; }
  void RunCreate(Component* component);
  void RunEnable(Component* component);
  void RunDisable(Component* component);
  void RequestStart(Component* component);
  void DestroyNow(Node* node);
  void CollectSubtree(Node* node, std::vector<Component*>& out);
  template <class F>
  void ForEachActive(uint8_t step, F&& f);
  /// Brings `component`'s bits in `_due` up to date after its start, enable, activity or unused steps
  /// changed.
  void RefreshDue(const Component* component);

  /// For each per-frame step (update, late update, fixed step), one bit per registry position: set while the
  /// component there has started, is enabled, sits on an active node and is not known to leave that step
  /// empty. A pass walks the set bits in registry order, so idle components (pooled copies waiting
  /// inactive) cost nothing.
  std::array<std::vector<uint64_t>, 3> _due;

  std::vector<std::unique_ptr<Node>> _roots;
  std::vector<Component*> _components;
  size_t _liveComponents = 0;
  std::vector<Handle<Component>> _pendingStarts;
  std::vector<Handle<Component>> _pendingKeep;
  std::vector<std::unique_ptr<ActivationLists>> _lists;
  size_t _listsDepth = 0;
  std::vector<Handle<Node>> _destroyQueue;
  std::vector<Handle<Component>> _componentDestroyQueue;
  std::vector<Handle<Node>> _nodeDestroyScratch;
  std::vector<Handle<Component>> _componentDestroyScratch;
  struct DelayedDestroy {
    Handle<Node> node;
    double at;
  };
  std::vector<DelayedDestroy> _delayed;
  std::vector<Component*> _buildQueue;
  int _buildDepth = 0;
  int _iterating = 0;
  size_t _nodeCount = 0;
};

/// Shorthands for Scene::Instance().
inline Node* CreateNode(std::string name, Node* parent = nullptr) {
  return Scene::Instance().CreateNode(std::move(name), parent);
}
inline void Destroy(Node* node) {
  Scene::Instance().Destroy(node);
}
inline void Destroy(Node* node, float delaySeconds) {
  Scene::Instance().Destroy(node, delaySeconds);
}
inline void Destroy(Component* component) {
  Scene::Instance().Destroy(component);
}

}  // namespace kelvorin::platform::core
