/*
 * Launches a dropped coin and pays it out on contact with the cannon. InitCoin fixes the value,
 * scale and first push; OnTriggerEnter later adds that value to the run's coins, shows it as
 * floating text, and removes the coin from the scene and from the field's list.
 */
#include "gameplay/coin.hpp"

#include <algorithm>
#include <string>

#include "base/data_resources.hpp"
#include "base/shared_controllers.hpp"
#include "gameplay/frame_game.hpp"
#include "gameplay/play_controller.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/templates.hpp"
#include "platform/math/mathf.hpp"
#include "platform/random/random.hpp"
#include "platform/render/sprite.hpp"
#include "presentation/audio_controller.hpp"
#include "presentation/text_coin.hpp"
#include "presentation/vemo_pool.hpp"

namespace kelvorin::gameplay {

namespace core = platform::core;
namespace Mathf = platform::core::Mathf;
using base::DATA_RESOURCES;
using platform::random::Random;

void Coin::InitCoin(int32_t value, core::Vec3 position, float size, FrameGame* frameGame) {
  core::Node* node = GetNode();
  node->SetPosition(position);
  _coinValue = value;
  _size = size;
  _frameGame = frameGame;
  const float radius = CircleShape ? CircleShape->Radius() : 0.5f;
  // Turns the wanted world radius into a node scale: size 0.15 with a collider radius of 0.5 gives
  // 0.3.
  const float s = size / radius;
  node->SetLocalScale(core::Vec3::One() * s);
  const float fx = (float)Random::Range(-200, 200);
  const float fy = (float)Random::Range(0, 200);
  if (Body) Body->AddForce({fx, fy});
  std::string path = "Images/GamePlay/";
  path += _sprite[(size_t)Random::Range(0, 4)];
  if (Picture) Picture->Sprite = platform::render::Sprites::Get(path);
}

void Coin::OnTriggerEnter(core::Component& other) {
  core::Node* otherNode = other.GetNode();
  // The flag makes the payout happen once, even if another trigger event arrives for the same
  // coin.
  if (_collected || !otherNode || otherNode->Tag != "canon") return;
  _collected = true;
  core::Node* node = GetNode();
  FrameGame* frame = _frameGame.Get();
  if (PlayController* play = frame ? frame->PlayController.Get() : nullptr)
    play->CurrentCoin = Mathf::AddSaturated(play->CurrentCoin, _coinValue);

  static const core::Template kTextCoin(DATA_RESOURCES::PREFAB::TEXT_COIN);
  // The text hangs on the coin's parent, not on the coin, so destroying the coin does not take it
  // along.
  core::Node* effect = presentation::VemoPool::Spawn(kTextCoin, node->Parent());
  if (auto* text = effect ? effect->GetComponent<presentation::TextCoin>() : nullptr)
    text->StartEffect(_coinValue, node->Position(), _size, node->LocalScale().x);

  core::Destroy(node);
  if (frame) {
    auto& coins = frame->Coins;
    // Matches a handle that already reads as empty as well as one that still points here, so the
    // entry goes in either case, along with other dead handles.
    coins.erase(std::remove_if(coins.begin(), coins.end(),
                               [this](const core::Handle<Coin>& h) { return !h || h.Get() == this; }),
                coins.end());
  }
  if (presentation::AudioController* audio = base::SharedControllers::AudioController.Get())
    audio->PlayOneShot(DATA_RESOURCES::AUDIO::COIN_COLLECT);
}

}  // namespace kelvorin::gameplay
