#pragma once

#include "combat/boss.hpp"

namespace kelvorin::combat {

/// The passive boss: it neither fires, throws balls nor moves; it takes hits, sheds coins, reports progress
/// and dies like every boss.
class Boss2 : public combat::Boss {
 public:
  void OnCreate() override {}
  void OnUpdate() override {}
};

}  // namespace kelvorin::combat
