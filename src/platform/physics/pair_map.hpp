#pragma once

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <vector>

namespace kelvorin::platform::physics {

/// An open-addressing map from a nonzero 64-bit key to a 32-bit value (linear probing, backward-shift
/// erase, no tombstones). It allocates only when it grows past half full, so steady steps that add and
/// remove contact pairs allocate nothing.
class PairMap {
 public:
  static constexpr uint32_t kMissing = UINT32_MAX;

  explicit PairMap(size_t capacity = 256) { Rehash(RoundUp(capacity)); }

  uint32_t Find(uint64_t key) const {
    assert(key != 0 && "PairMap keys must be nonzero");
    for (size_t i = Slot(key);; i = (i + 1) & _mask) {
      if (_keys[i] == key) return _values[i];
      if (_keys[i] == 0) return kMissing;
    }
  }

  void Insert(uint64_t key, uint32_t value) {
    assert(key != 0 && "PairMap keys must be nonzero");
    if ((_size + 1) * 2 > _keys.size()) Rehash(_keys.size() * 2);
    for (size_t i = Slot(key);; i = (i + 1) & _mask) {
      if (_keys[i] == key) {
        _values[i] = value;
        return;
      }
      if (_keys[i] == 0) {
        _keys[i] = key;
        _values[i] = value;
        ++_size;
        return;
      }
    }
  }

  void Erase(uint64_t key) {
    size_t i = Slot(key);
    while (_keys[i] != key) {
      if (_keys[i] == 0) return;
      i = (i + 1) & _mask;
    }
    // Shift later members of the probe run back so that lookups never stop early.
    size_t hole = i;
    for (size_t j = (i + 1) & _mask; _keys[j] != 0; j = (j + 1) & _mask) {
      size_t home = Slot(_keys[j]);
      bool between = hole <= j ? (home > hole && home <= j) : (home > hole || home <= j);
      if (between) continue;
      _keys[hole] = _keys[j];
      _values[hole] = _values[j];
      hole = j;
    }
    _keys[hole] = 0;
    --_size;
  }

  void Clear() {
    std::fill(_keys.begin(), _keys.end(), 0);
    _size = 0;
  }
  size_t Size() const { return _size; }

 private:
  static size_t RoundUp(size_t n) {
    size_t c = 16;
    while (c < n) c *= 2;
    return c;
  }
  size_t Slot(uint64_t key) const {
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdULL;
    key ^= key >> 33;
    return (size_t)key & _mask;
  }
  void Rehash(size_t capacity) {
    std::vector<uint64_t> oldKeys;
    std::vector<uint32_t> oldValues;
    oldKeys.swap(_keys);
    oldValues.swap(_values);
    _keys.assign(capacity, 0);
    _values.assign(capacity, 0);
    _mask = capacity - 1;
    _size = 0;
    for (size_t i = 0; i < oldKeys.size(); ++i)
      if (oldKeys[i] != 0) Insert(oldKeys[i], oldValues[i]);
  }

  std::vector<uint64_t> _keys;
  std::vector<uint32_t> _values;
  size_t _mask = 0;
  size_t _size = 0;
};

}  // namespace kelvorin::platform::physics
