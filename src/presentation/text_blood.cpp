#include "presentation/text_blood.hpp"

namespace kelvorin::presentation {

void TextBlood::StartEffect(int32_t, platform::core::Vec3, float) {}

}  // namespace kelvorin::presentation
