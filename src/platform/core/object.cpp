/*
 * Gives each Object a slot and generation on construction and retires them on destruction, in one
 * table that IsAlive reads through g_liveView.
 */
#include "platform/core/object.hpp"

#include <vector>

namespace kelvorin::platform::core {
namespace {

struct SlotTable {
  std::vector<uint32_t> generations{0};  // slot 0 is never used, so a default id is never alive
  std::vector<uint8_t> live{0};
  std::vector<uint32_t> freeSlots;
};

SlotTable& Slots() {
  static SlotTable table;
  return table;
}

}  // namespace

Object::Object() {
  SlotTable& t = Slots();
  uint32_t index;
  if (!t.freeSlots.empty()) {
    index = t.freeSlots.back();
    t.freeSlots.pop_back();
  } else {
    index = (uint32_t)t.generations.size();
    t.generations.push_back(1);
    t.live.push_back(0);
    // push_back may move the arrays, so the view's pointers must be renewed; reusing a slot moves
    // nothing.
    detail::g_liveView = {t.generations.data(), t.live.data(), t.generations.size()};
  }
  t.live[index] = 1;
  _id = ObjectId{index, t.generations[index]};
}

Object::~Object() {
  SlotTable& t = Slots();
  t.live[_id.index] = 0;
  // The slot's next owner takes this new generation, so older ids no longer match.
  ++t.generations[_id.index];
  t.freeSlots.push_back(_id.index);
}

}  // namespace kelvorin::platform::core
