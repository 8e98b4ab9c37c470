#include "presentation/explosive_effect.hpp"

namespace kelvorin::presentation {

void ExplosiveEffect::StartEffect(platform::core::Vec3, float, int colorIndex, bool) { _colorIndex = colorIndex; }

}  // namespace kelvorin::presentation
