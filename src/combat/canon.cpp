#include "combat/canon.hpp"

namespace kelvorin::combat {

void Canon::OnCreate() {}
void Canon::OnFixedUpdate() {}
void Canon::OnTriggerEnter(platform::core::Component&) {}
void Canon::OnDestroy() {}
void Canon::Reset() {}
void Canon::Shoot() {}
void Canon::SpawnBullet(platform::core::Vec3, int32_t) {}
void Canon::Movement() {}
void Canon::SetAnim(const std::string&) {}
void Canon::PowerUp() {}
float Canon::HorzExtent() const { return 0.f; }
gameplay::PlayController* Canon::Controller() { return PlayController.Get(); }
void Canon::ShowPlugin(bool) {}
void Canon::RegisterProvider() {}

}  // namespace kelvorin::combat
