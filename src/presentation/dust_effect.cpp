#include "presentation/dust_effect.hpp"

namespace kelvorin::presentation {

void DustEffect::StartEffect(platform::core::Vec3, float, float) {}

platform::routine::Routine DustEffect::DestroyAfter(float) { co_return; }

}  // namespace kelvorin::presentation
