#include "presentation/blood_effect.hpp"

namespace kelvorin::presentation {

void BloodEffect::StartEffect(platform::core::Vec3, platform::core::Vec2, platform::core::Color) {}

}  // namespace kelvorin::presentation
