#pragma once

namespace kelvorin::platform::core {
class Node;
}

namespace kelvorin::presentation {

/// A boss as the effects read it (combat::Boss, which sits above them, implements it).
class EffectBoss {
 public:
  /// The boss's node (its local scale sizes the damage numbers).
  virtual platform::core::Node* EffectNode() const = 0;
  /// Its hit zone's node, where the damage numbers rise (nullptr: none).
  virtual platform::core::Node* EffectHitNode() const = 0;

 protected:
  ~EffectBoss() = default;
};

}  // namespace kelvorin::presentation
