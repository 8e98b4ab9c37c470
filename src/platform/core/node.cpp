/*
 * Implements the scene tree: ownership, sibling order, activation and transforms. A node owns its
 * components and children, and the scene owns the roots, so reparenting moves a unique_ptr from
 * one list to another. Changes of activity first update the flags of the whole subtree and collect
 * the affected components, then hand them to the scene. World transforms are not stored but worked
 * out along the parent chain on each request.
 */
#include "platform/core/node.hpp"

#include <algorithm>
#include <cassert>

#include "platform/core/component.hpp"
#include "platform/core/scene.hpp"
#include "platform/log/log.hpp"
#include "platform/math/mathf.hpp"

namespace kelvorin::platform::core {
namespace {

Vec2 Rotate(Vec2 v, float degrees) {
  if (degrees == 0.f) return v;
  double r = (double)degrees * (double)Mathf::Deg2Rad;
  float c = (float)std::cos(r), s = (float)std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// An axis scaled to zero cannot be undone; it yields 0 instead of an infinity or NaN.
float SafeDivide(float a, float b) {
  return b != 0.f ? a / b : 0.f;
}

}  // namespace

Node::~Node() {
  // Children first, then components, so a component's destructor never sees a half-deleted subtree.
  _children.clear();
  _components.clear();
  --Scene::Instance()._nodeCount;
}

void Node::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->_node = this;
  _components.push_back(std::move(component));
  Scene& scene = Scene::Instance();
  scene.Register(c);
  // On an inactive node the component is only registered; it is activated when
  // UpdateActiveInHierarchy later collects it.
  if (_activeInHierarchy && !_destroying) {
    Component* one[1] = {c};
    scene.Activate(one);
  }
}

void Node::DetachComponent(Component* component) {
  auto it = std::find_if(_components.begin(), _components.end(),
                         [&](const std::unique_ptr<Component>& c) { return c.get() == component; });
  // Erasing destroys the component, so the caller's pointer is dead afterwards. A component of
  // another node is ignored.
  if (it != _components.end()) _components.erase(it);
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
  if (parent == _parent) return;
  for (Node* p = parent; p; p = p->_parent) {
    if (p == this) {
      log::Error("Node::SetParent: a node cannot become a child of itself or of its own descendant");
      return;
    }
  }
  // Read before the move, because these values depend on the old parent chain.
  Vec3 worldPos = Position();
  Vec3 worldEuler = EulerAngles();
  Vec3 worldScale = LossyScale();

  Scene& scene = Scene::Instance();
  std::vector<std::unique_ptr<Node>>& from = _parent ? _parent->_children : scene._roots;
  auto it =
      std::find_if(from.begin(), from.end(), [&](const std::unique_ptr<Node>& n) { return n.get() == this; });
  assert(it != from.end() && "node missing from its parent's children");
  // Ownership is taken out first; erasing a filled entry would delete this very node.
  std::unique_ptr<Node> self = std::move(*it);
  from.erase(it);
  std::vector<std::unique_ptr<Node>>& to = parent ? parent->_children : scene._roots;
  to.push_back(std::move(self));
  _parent = parent;
  // Gaining a parent clears the flag; moving to the roots leaves it alone.
  if (parent) _persistent = false;
  ++_version;

  // The setters convert against the new parent, so `_parent` must already be changed. A world
  // scale of 2 under a parent scale of 4 becomes a local 0.5.
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetEulerAngles(worldEuler);
    Vec3 parentScale = _parent ? _parent->LossyScale() : Vec3::One();
    SetLocalScale({SafeDivide(worldScale.x, parentScale.x), SafeDivide(worldScale.y, parentScale.y),
                   SafeDivide(worldScale.z, parentScale.z)});
  }

  Scene::ActivationLists& lists = scene.AcquireLists();
  // The walk ends before the scene acts on the lists, so whatever Deactivate and Activate set off
  // meets a subtree with up-to-date flags.
  UpdateActiveInHierarchy(_parent ? _parent->_activeInHierarchy : true, lists.on, lists.off);
  scene.Deactivate(lists.off);
  scene.Activate(lists.on);
  scene.ReleaseLists();
}

void Node::SetAsLastSibling() {
  SetSiblingIndex(SIZE_MAX);
}
void Node::SetAsFirstSibling() {
  SetSiblingIndex(0);
}

// The index counts the siblings without this node: in A, B, C, moving A to 1 gives B, A, C. Larger
// values are clamped to the end, which SetAsLastSibling relies on.
void Node::SetSiblingIndex(size_t index) {
  auto& list = _parent ? _parent->_children : Scene::Instance()._roots;
  auto it =
      std::find_if(list.begin(), list.end(), [&](const std::unique_ptr<Node>& n) { return n.get() == this; });
  if (it == list.end()) return;
  std::unique_ptr<Node> self = std::move(*it);
  list.erase(it);
  index = std::min(index, list.size());
  list.insert(list.begin() + (std::ptrdiff_t)index, std::move(self));
}

size_t Node::SiblingIndex() const {
  const auto& list = _parent ? _parent->_children : Scene::Instance()._roots;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return i;
  return 0;
}

// Takes one name per level, the first match among equal names, and returns null once a level has
// none. An empty path gives this node, and "a/" the same as "a". Inactive nodes are found too.
Node* Node::Find(std::string_view path) const {
  const Node* cur = this;
  while (!path.empty() && cur) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Node* next = nullptr;
    for (auto& c : cur->_children)
      if (c->Name == part) {
        next = c.get();
        break;
      }
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Node*>(cur);
}

// Searches depth first, so a match deep below the first child wins over a direct second child.
Node* Node::FindDeep(std::string_view name) const {
  for (auto& c : _children) {
    if (c->Name == name) return c.get();
    if (Node* n = c->FindDeep(name)) return n;
  }
  return nullptr;
}

std::string Node::Path() const {
  if (!_parent) return Name;
  return _parent->Path() + "/" + Name;
}

Node* Node::Root() {
  Node* n = this;
  while (n->_parent) n = n->_parent;
  return n;
}

// A node counts as a child of itself; a null ancestor gives false.
bool Node::IsChildOf(const Node* ancestor) const {
  for (const Node* p = this; p; p = p->_parent)
    if (p == ancestor) return true;
  return false;
}

void Node::SetActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  Scene& scene = Scene::Instance();
  Scene::ActivationLists& lists = scene.AcquireLists();
  UpdateActiveInHierarchy(_parent ? _parent->_activeInHierarchy : true, lists.on, lists.off);
  scene.Deactivate(lists.off);
  scene.Activate(lists.on);
  scene.ReleaseLists();
}

void Node::UpdateActiveInHierarchy(bool parentActive, std::vector<Component*>& becameActive,
                                   std::vector<Component*>& becameInactive) {
  bool now = parentActive && _activeSelf;
  // Descendants depend only on this result and their own flags, so an unchanged node ends the walk
  // for its whole subtree.
  if (now == _activeInHierarchy) return;
  _activeInHierarchy = now;
  Scene& scene = Scene::Instance();
  for (auto& c : _components) {
    scene.RefreshDue(c.get());
    (now ? becameActive : becameInactive).push_back(c.get());
  }
  for (auto& child : _children) child->UpdateActiveInHierarchy(now, becameActive, becameInactive);
}

// Only sets flags on the subtree and its components; nothing is deleted here.
void Node::MarkDestroying() {
  _destroying = true;
  for (auto& c : _components) c->_destroying = true;
  for (auto& child : _children) child->MarkDestroying();
}

void Node::SetLocalPosition(Vec3 p) {
  _localPosition = p;
  ++_version;
}

Vec3 Node::Position() const {
  if (!_parent) return _localPosition;
  return _parent->TransformPoint(_localPosition);
}

void Node::SetPosition(Vec3 p) {
  SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p);
}

void Node::SetLocalEulerAngles(Vec3 e) {
  _localEuler = e;
  ++_version;
}

// Only z is accumulated over the parents; x and y are the local values.
Vec3 Node::EulerAngles() const {
  return {_localEuler.x, _localEuler.y, Angle()};
}

namespace {
// A parent mirrored along one axis turns its children the other way round.
bool Mirrors(const Node* node) {
  if (!node) return false;
  Vec3 s = node->LossyScale();
  // Two negative axes amount to a half turn, which keeps the turning direction, so only a single
  // one counts.
  return (s.x < 0.f) != (s.y < 0.f);
}
}  // namespace

void Node::SetEulerAngles(Vec3 e) {
  float parentAngle = _parent ? _parent->Angle() : 0.f;
  float local = e.z - parentAngle;
  // Inverse of Angle: with the parent at 30, a target of 90 gives a local 60, or -60 under a
  // mirrored parent, where Angle computes 30 + 60 again.
  SetLocalEulerAngles({e.x, e.y, Mirrors(_parent) ? -local : local});
}

float Node::Angle() const {
  if (!_parent) return _localEuler.z;
  return _parent->Angle() + (Mirrors(_parent) ? -_localEuler.z : _localEuler.z);
}

void Node::SetLocalScale(Vec3 s) {
  _localScale = s;
  ++_version;
}

// Multiplies the scales axis by axis and leaves rotations between the levels out of account.
Vec3 Node::LossyScale() const {
  return _parent ? _parent->LossyScale().Scale(_localScale) : _localScale;
}

// Each node's own position, rotation and scale, applied in turn up the chain: exact for any mix of
// rotations and non-uniform or negative scales.
Vec3 Node::TransformPoint(Vec3 local) const {
  Vec3 p = local;
  for (const Node* n = this; n; n = n->_parent) {
    // Scale, then rotation, then position: with scale 2, 90 degrees and position (10, 0), the
    // point (1, 0) goes to (2, 0), (0, 2) and finally (10, 2).
    Vec2 r = Rotate({p.x * n->_localScale.x, p.y * n->_localScale.y}, n->_localEuler.z);
    p = {n->_localPosition.x + r.x, n->_localPosition.y + r.y, n->_localPosition.z + p.z * n->_localScale.z};
  }
  return p;
}

Vec3 Node::InverseTransformPoint(Vec3 world) const {
  // Undoes the outermost node first, then this one in reverse order: position, rotation, scale.
  // The result is 0 on an axis whose scale is 0.
  Vec3 p = _parent ? _parent->InverseTransformPoint(world) : world;
  Vec2 r = Rotate({p.x - _localPosition.x, p.y - _localPosition.y}, -_localEuler.z);
  return {SafeDivide(r.x, _localScale.x), SafeDivide(r.y, _localScale.y),
          SafeDivide(p.z - _localPosition.z, _localScale.z)};
}

// Sums the counters up the chain, so moving an ancestor shows here without visiting its
// descendants.
uint64_t Node::TransformVersion() const {
  uint64_t v = 0;
  for (const Node* n = this; n; n = n->_parent) v += n->_version;
  return v;
}

}  // namespace kelvorin::platform::core
