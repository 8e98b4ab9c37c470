#include "presentation/power_up_effect.hpp"

namespace kelvorin::presentation {

void PowerUpEffect::StartEffect(platform::core::Vec3) {}

}  // namespace kelvorin::presentation
