#include "platform/core/scene.hpp"

#include <algorithm>
#include <bit>

#include "platform/log/log.hpp"
#include "platform/time/game_time.hpp"

namespace kelvorin::platform::core {

Scene& Scene::Instance() {
  // Never destroyed: objects still alive at exit would otherwise unregister from a half-destroyed scene.
  static Scene* scene = new Scene();
  return *scene;
}

Scene::Scene() {
  // Room for a busy frame's destroys (its queues and their swapped scratch lists), so that the first ones of
  // a run allocate nothing.
  constexpr size_t kDestroysPerFrame = 64;
  _destroyQueue.reserve(kDestroysPerFrame);
  _nodeDestroyScratch.reserve(kDestroysPerFrame);
  _componentDestroyQueue.reserve(kDestroysPerFrame);
  _componentDestroyScratch.reserve(kDestroysPerFrame);
}

Node* Scene::CreateNode(std::string name, Node* parent) {
  std::unique_ptr<Node> node(new Node());
  Node* raw = node.get();
  raw->Name = std::move(name);
  raw->_parent = parent;
  ++_nodeCount;
  if (parent) {
    raw->_activeInHierarchy = parent->_activeInHierarchy;
    if (parent->_destroying) raw->_destroying = true;
    parent->_children.push_back(std::move(node));
  } else {
    _roots.push_back(std::move(node));
  }
  return raw;
}

namespace {

constexpr uint8_t kSteps[3] = {1, 2, 4};  // Component::UpdateStep, LateUpdateStep, FixedUpdateStep

void SetBit(std::vector<uint64_t>& bits, size_t i, bool on) {
  const uint64_t mask = uint64_t{1} << (i % 64);
  if (on)
    bits[i / 64] |= mask;
  else
    bits[i / 64] &= ~mask;
}

}  // namespace

void Scene::Register(Component* component) {
  component->_registryIndex = _components.size();
  _components.push_back(component);
  // A new component has not started: its bits stay clear.
  for (std::vector<uint64_t>& bits : _due) bits.resize((_components.size() + 63) / 64);
  ++_liveComponents;
}

void Scene::RefreshDue(const Component* c) {
  const size_t i = c->_registryIndex;
  if (i >= _components.size() || _components[i] != c) return;
  const bool live = c->_started && c->_enabled && c->_node->_activeInHierarchy;
  for (size_t s = 0; s < _due.size(); ++s) SetBit(_due[s], i, live && !(c->_unusedSteps & kSteps[s]));
}

void Scene::Unregister(Component* component) {
  size_t i = component->_registryIndex;
  if (i < _components.size() && _components[i] == component) {
    _components[i] = nullptr;
    for (std::vector<uint64_t>& bits : _due) SetBit(bits, i, false);
    --_liveComponents;
  }
}

void Scene::ForEachComponent(const std::function<void(Component&)>& f) const {
  for (size_t i = 0; i < _components.size(); ++i)
    if (Component* c = _components[i]) f(*c);
}

Scene::BuildScope::BuildScope() {
  ++Scene::Instance()._buildDepth;
}

Scene::BuildScope::~BuildScope() {
  Scene& s = Scene::Instance();
  if (--s._buildDepth > 0) return;
  while (!s._buildQueue.empty()) {
    std::vector<Component*> queue;
    queue.swap(s._buildQueue);
    // A component queued here may have been deleted by an earlier one's creation step only through
    // DestroyImmediate, which builders do not use; destroys requested here are deferred.
    for (Component* c : queue) {
      if (!c->_node->_activeInHierarchy) continue;
      if (!c->_created) s.RunCreate(c);
      if (c->_enabled && c->_node->_activeInHierarchy && !c->_enableDelivered) s.RunEnable(c);
    }
  }
}

void Scene::RunCreate(Component* c) {
  c->_created = true;
  c->OnCreate();
  c->OnApplicationPause(false);
}

void Scene::RunEnable(Component* c) {
  if (c->_enableDelivered) return;
  c->_enableDelivered = true;
  c->OnEnable();
  if (!c->_started) RequestStart(c);
}

void Scene::RunDisable(Component* c) {
  if (!c->_enableDelivered) return;
  c->_enableDelivered = false;
  c->OnDisable();
}

void Scene::RequestStart(Component* c) {
  _pendingStarts.emplace_back(c);
}

Scene::ActivationLists& Scene::AcquireLists() {
  if (_listsDepth == _lists.size()) _lists.push_back(std::make_unique<ActivationLists>());
  ActivationLists& lists = *_lists[_listsDepth++];
  lists.on.clear();
  lists.off.clear();
  return lists;
}

void Scene::Activate(std::span<Component* const> components) {
  if (_buildDepth > 0) {
    _buildQueue.insert(_buildQueue.end(), components.begin(), components.end());
    return;
  }
  for (Component* c : components) {
    if (!c->_node->_activeInHierarchy) continue;
    if (!c->_created) RunCreate(c);
    if (c->_enabled && c->_node->_activeInHierarchy) RunEnable(c);
  }
}

void Scene::Deactivate(std::span<Component* const> components) {
  for (Component* c : components) {
    RunDisable(c);
    routine::Scheduler::Instance().StopOwnedBy(c->Id());
  }
}

void Scene::RunPendingStarts() {
  // Components that become due while this runs (made by a start step) are handled in the same pass.
  if (_pendingStarts.empty()) return;
  _pendingKeep.clear();
  for (size_t i = 0; i < _pendingStarts.size(); ++i) {
    Component* c = _pendingStarts[i].Get();
    if (!c || c->_started) continue;
    if (!c->IsActiveAndEnabled()) {
      // One switched off since it asked (a pooled copy waiting inactive) asks again when switched on:
      // only those still switched on wait here, so idle copies cost nothing frame after frame.
      if (c->_enableDelivered) _pendingKeep.push_back(_pendingStarts[i]);
      continue;
    }
    c->_started = true;
    RefreshDue(c);
    c->OnStart();
  }
  _pendingStarts.swap(_pendingKeep);
}

template <class F>
void Scene::ForEachActive(uint8_t step, F&& f) {
  auto due = [step](const Component* c) {
    return c && !(c->_unusedSteps & step) && c->_started && c->_enabled && c->_node->_activeInHierarchy;
  };
  const std::vector<uint64_t>& bits = _due[step == Component::UpdateStep       ? 0
                                           : step == Component::LateUpdateStep ? 1
                                                                               : 2];
  ++_iterating;
  // The bits are read again after each call, so a component switched on or off by an earlier one's step is
  // seen as it is now; components registered during the pass have not started and are not due.
  for (size_t w = 0; w < bits.size(); ++w) {
    uint64_t word = bits[w];
    while (word != 0) {
      const unsigned b = (unsigned)std::countr_zero(word);
      const size_t i = w * 64 + b;
      if (Component* c = _components[i]; due(c)) {
        f(c);
        // A default step marks itself unused the first time: its bit is cleared. (A component destroyed
        // by its own step has left the registry.)
        if (_components[i] == c && (c->_unusedSteps & step)) RefreshDue(c);
      }
      word = b == 63 ? 0 : bits[w] & (~uint64_t{0} << (b + 1));
    }
  }
  --_iterating;
}

void Scene::FixedUpdate() {
  ForEachActive(Component::FixedUpdateStep, [](Component* c) { c->OnFixedUpdate(); });
}
void Scene::Update() {
  ForEachActive(Component::UpdateStep, [](Component* c) { c->OnUpdate(); });
}
void Scene::LateUpdate() {
  ForEachActive(Component::LateUpdateStep, [](Component* c) { c->OnLateUpdate(); });
}

void Scene::Destroy(Node* node) {
  if (!node || node->_destroying) return;
  node->MarkDestroying();
  _destroyQueue.emplace_back(node);
}

void Scene::Destroy(Node* node, float delaySeconds) {
  if (!node) return;
  if (delaySeconds <= 0.f) {
    Destroy(node);
    return;
  }
  _delayed.push_back({Handle<Node>(node), time::Time::timeAsDouble() + (double)delaySeconds});
}

void Scene::Destroy(Component* component) {
  if (!component || component->_destroying) return;
  component->_destroying = true;
  _componentDestroyQueue.emplace_back(component);
}

void Scene::CollectSubtree(Node* node, std::vector<Component*>& out) {
  for (auto& c : node->_components) out.push_back(c.get());
  for (auto& child : node->_children) CollectSubtree(child.get(), out);
}

void Scene::DestroyNow(Node* node) {
  node->MarkDestroying();
  // The subtree's components in a reused list (one per nesting level: a destroy step may destroy more).
  std::vector<Component*>& comps = AcquireLists().off;
  CollectSubtree(node, comps);
  for (Component* c : comps) {
    RunDisable(c);
    routine::Scheduler::Instance().StopOwnedBy(c->Id());
  }
  for (Component* c : comps)
    if (c->_created) c->OnDestroy();
  auto& list = node->_parent ? node->_parent->_children : _roots;
  auto it =
      std::find_if(list.begin(), list.end(), [&](const std::unique_ptr<Node>& n) { return n.get() == node; });
  if (it != list.end()) {
    std::unique_ptr<Node> owned = std::move(*it);
    list.erase(it);
    owned.reset();
  }
  comps.clear();
  ReleaseLists();
}

void Scene::DestroyImmediate(Node* node) {
  if (node) DestroyNow(node);
}

void Scene::FlushDestroys() {
  if (!_delayed.empty()) {
    double now = time::Time::timeAsDouble();
    for (size_t i = 0; i < _delayed.size();) {
      if (!_delayed[i].node) {
        _delayed.erase(_delayed.begin() + (std::ptrdiff_t)i);
      } else if (_delayed[i].at <= now) {
        Node* n = _delayed[i].node.Get();
        _delayed.erase(_delayed.begin() + (std::ptrdiff_t)i);
        Destroy(n);
      } else {
        ++i;
      }
    }
  }
  while (!_destroyQueue.empty() || !_componentDestroyQueue.empty()) {
    // The queues are swapped with kept scratch lists, so a destroy pass allocates nothing once warmed up.
    std::vector<Handle<Component>>& comps = _componentDestroyScratch;
    comps.clear();
    comps.swap(_componentDestroyQueue);
    for (auto& h : comps) {
      Component* c = h.Get();
      if (!c) continue;
      RunDisable(c);
      routine::Scheduler::Instance().StopOwnedBy(c->Id());
      if (c->_created) c->OnDestroy();
      c->_node->DetachComponent(c);
    }
    std::vector<Handle<Node>>& nodes = _nodeDestroyScratch;
    nodes.clear();
    nodes.swap(_destroyQueue);
    for (auto& h : nodes)
      if (Node* n = h.Get()) DestroyNow(n);
    nodes.clear();
    comps.clear();
  }
  if (_iterating == 0 && _liveComponents * 2 < _components.size()) {
    _components.erase(std::remove(_components.begin(), _components.end(), nullptr), _components.end());
    for (std::vector<uint64_t>& bits : _due) bits.assign((_components.size() + 63) / 64, 0);
    for (size_t i = 0; i < _components.size(); ++i) {
      _components[i]->_registryIndex = i;
      RefreshDue(_components[i]);
    }
  }
}

void Scene::MarkPersistent(Node* node) {
  if (!node) return;
  node->Root()->_persistent = true;
}

bool Scene::IsPersistent(const Node* node) const {
  const Node* n = node;
  while (n && n->_parent) n = n->_parent;
  return n && n->_persistent;
}

Node* Scene::FindNode(std::string_view name) const {
  for (auto& r : _roots) {
    if (!r->_activeInHierarchy) continue;
    if (r->Name == name) return r.get();
    std::vector<Node*> stack{r.get()};
    while (!stack.empty()) {
      Node* n = stack.back();
      stack.pop_back();
      for (auto it = n->_children.rbegin(); it != n->_children.rend(); ++it) {
        if (!(*it)->_activeInHierarchy) continue;
        if ((*it)->Name == name) return it->get();
        stack.push_back(it->get());
      }
    }
  }
  return nullptr;
}

void Scene::BroadcastApplicationPause(bool paused) {
  ++_iterating;
  for (size_t i = 0; i < _components.size(); ++i)
    if (Component* c = _components[i]; c && c->_created) c->OnApplicationPause(paused);
  --_iterating;
}

void Scene::BroadcastApplicationQuit() {
  ++_iterating;
  for (size_t i = 0; i < _components.size(); ++i)
    if (Component* c = _components[i]; c && c->_created) c->OnApplicationQuit();
  --_iterating;
}

void Scene::UnloadNonPersistent() {
  std::vector<Node*> doomed;
  for (auto& r : _roots)
    if (!r->_persistent) doomed.push_back(r.get());
  for (Node* n : doomed) DestroyNow(n);
}

void Scene::Clear() {
  while (!_roots.empty()) DestroyNow(_roots.back().get());
  _pendingStarts.clear();
  _destroyQueue.clear();
  _componentDestroyQueue.clear();
  _delayed.clear();
  _buildQueue.clear();
  _components.clear();
  for (std::vector<uint64_t>& bits : _due) bits.clear();
  _liveComponents = 0;
  routine::Scheduler::Instance().Clear();
}

}  // namespace kelvorin::platform::core
