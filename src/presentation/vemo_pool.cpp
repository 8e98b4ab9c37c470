/*
 * Keeps one pool per template path in a shared map and routes objects between use and storage. A
 * spawn creates the pool if needed, then reuses a stored copy or instantiates a new one, tagging
 * it with its pool. That tag is how a despawn finds the way back without knowing the template.
 */
#include "presentation/vemo_pool.hpp"

#include <string>

#include "platform/core/scene.hpp"
#include "platform/tween/tween.hpp"

namespace kelvorin::presentation {

using platform::core::Handle;
using platform::core::Node;
using platform::core::Template;
using platform::core::Templates;

Pool::Pool(Template templateObject_, int32_t initialQty) : templateObject(std::move(templateObject_)) {
  // Only capacity is set aside here; no copy is made.
  inactive.reserve(initialQty > 0 ? (size_t)initialQty : 0);
}

Node* Pool::Spawn(Node* parent) {
  Node* copy = nullptr;
  // Takes the copy stored last and drops handles whose node is gone, until a live one turns up or
  // the stack is empty.
  while (!copy && !inactive.empty()) {
    copy = inactive.back().Get();
    inactive.pop_back();
  }
  if (!copy) {
    copy = Templates::Instantiate(templateObject.Path);
    if (!copy) return nullptr;
    copy->Name = copy->Name + " (" + std::to_string(nextId) + ")";
    ++nextId;
    copy->AddComponent<PoolMember>()->myPool = this;
  }
  copy->SetActive(true);
  copy->SetParent(parent, false);
  return copy;
}

void Pool::Despawn(Node* obj) {
  obj->SetActive(false);
  platform::tween::Tweens::Kill(*obj, false);
  inactive.emplace_back(obj);
}

std::map<std::string, std::unique_ptr<Pool>, std::less<>>& VemoPool::pools() {
  static std::map<std::string, std::unique_ptr<Pool>, std::less<>> map;
  return map;
}

void VemoPool::Init(const Template& templateObject, int32_t qty) {
  // An unknown template gets no pool, so a later Spawn returns null.
  if (!templateObject || !Templates::Has(templateObject.Path)) return;
  auto& map = pools();
  // The first call fixes the pool; a later quantity has no effect.
  if (map.find(templateObject.Path) != map.end()) return;
  map.emplace(templateObject.Path, std::make_unique<Pool>(templateObject, qty));
}

Pool* VemoPool::Find(const Template& templateObject) {
  auto& map = pools();
  auto it = map.find(templateObject.Path);
  return it == map.end() ? nullptr : it->second.get();
}

void VemoPool::Preload(const Template& templateObject, Node* parent, int32_t qty) {
  Init(templateObject, qty);
  if (qty <= 0) return;
  std::vector<Handle<Node>> copies;
  copies.reserve((size_t)qty);
  // All copies are taken out before any goes back. Returning each at once would hand out the same
  // copy again, and qty 3 would leave one copy instead of three.
  for (int32_t i = 0; i < qty; ++i) copies.emplace_back(Spawn(templateObject, parent));
  for (auto& copy : copies)
    if (Node* n = copy.Get()) Despawn(n);
}

Node* VemoPool::Spawn(const Template& templateObject, Node* parent) {
  Init(templateObject, DEFAULT_POOL_SIZE);
  Pool* pool = Find(templateObject);
  return pool ? pool->Spawn(parent) : nullptr;
}

void VemoPool::Despawn(Node* obj) {
  if (!obj) return;
  auto* member = obj->GetComponent<PoolMember>();
  if (!member || !member->myPool) {
    platform::core::Destroy(obj);
    return;
  }
  member->myPool->Despawn(obj);
}

void VemoPool::Clear() {
  pools().clear();
}

}  // namespace kelvorin::presentation
