#include "presentation/text_coin.hpp"

namespace kelvorin::presentation {

void TextCoin::StartEffect(int32_t, platform::core::Vec3, float, float) {}

}  // namespace kelvorin::presentation
