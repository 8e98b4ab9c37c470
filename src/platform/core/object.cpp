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
  }
  t.live[index] = 1;
  _id = ObjectId{index, t.generations[index]};
}

Object::~Object() {
  SlotTable& t = Slots();
  t.live[_id.index] = 0;
  ++t.generations[_id.index];
  t.freeSlots.push_back(_id.index);
}

bool Object::IsAlive(ObjectId id) {
  const SlotTable& t = Slots();
  return id.index != 0 && id.index < t.generations.size() && t.live[id.index] &&
         t.generations[id.index] == id.generation;
}

}  // namespace kelvorin::platform::core
