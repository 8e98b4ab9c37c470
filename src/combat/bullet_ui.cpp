#include "combat/bullet_ui.hpp"

namespace kelvorin::combat {

void BulletUI::OnFixedUpdate() {}

}  // namespace kelvorin::combat
