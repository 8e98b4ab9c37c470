/*
 * Slides and fades a panel's parts between a rest layout and a closed one. OnStart records the
 * rest positions and then moves the parts out; Open and Close stop the running tweens and animate
 * towards one layout or the other from wherever the parts stand. The play controller is cached in
 * a static handle that the panels share.
 */
#include "base/game_state.hpp"

#include "base/data_resources.hpp"
#include "base/one_shot_audio.hpp"
#include "base/play_controller_lookup.hpp"
#include "base/provided.hpp"
#include "platform/core/node.hpp"
#include "platform/ui/ui_tweens.hpp"

namespace kelvorin::base {

namespace tween = platform::tween;
using platform::core::Node;
using platform::core::Vec3;
using platform::ui::CanvasGroup;
using platform::ui::RectTransform;

platform::core::Handle<gameplay::PlayController> GameState::_playController;

namespace {

tween::Tween MoveLocalY(Node* node, float y, float duration) {
  // The getter supplies the start value, and axis index 1 limits the change to y.
  return tween::ToAxis([node] { return node->LocalPosition(); },
                       [node](Vec3 p) { node->SetLocalPosition(p); }, y, 1, duration)
      .SetTarget(*node)
      .SetEase(tween::Ease::OutQuad);
}

}  // namespace

gameplay::PlayController* GameState::PlayController() {
  if (!_playController)
    if (const PlayControllerLookup* lookup = Provided<PlayControllerLookup>::Get())
      _playController = lookup->Find();
  return _playController.Get();
}

CanvasGroup* GameState::CenterGroup() const {
  RectTransform* center = Center.Get();
  return center ? center->GetNode()->GetComponent<CanvasGroup>() : nullptr;
}

void GameState::StopTweens() {
  _tweenTop.Kill();
  _tweenBot.Kill();
  _tweenCenter.Kill();
}

void GameState::OnStart() {
  if (RectTransform* top = Top.Get()) {
    // The rest position has to be stored before the move: with y 500 and height 120, the strip
    // keeps 500 as its target and waits at 620.
    Vec3 p = top->GetNode()->LocalPosition();
    _topPos = p.xy();
    top->GetNode()->SetLocalPosition({p.x, p.y + top->Height(), p.z});
  }
  if (RectTransform* bottom = Bottom.Get()) {
    Vec3 p = bottom->GetNode()->LocalPosition();
    _bottomPos = p.xy();
    bottom->GetNode()->SetLocalPosition({p.x, p.y - bottom->Height(), p.z});
  }
  if (CanvasGroup* group = CenterGroup()) group->Alpha = 0.f;
}

void GameState::Open() {
  if (const OneShotAudio* audio = Provided<OneShotAudio>::Get())
    audio->PlayOneShot(DATA_RESOURCES::AUDIO::APPEAR);
  // Stops a pending Close before its completion can deactivate the panel that is now opening.
  StopTweens();
  GetNode()->SetActive(true);
  if (RectTransform* top = Top.Get()) _tweenTop = MoveLocalY(top->GetNode(), _topPos.y, _timeM);
  if (RectTransform* bottom = Bottom.Get()) _tweenBot = MoveLocalY(bottom->GetNode(), _bottomPos.y, _timeM);
  if (CanvasGroup* group = CenterGroup()) _tweenCenter = platform::ui::FadeGroup(group, 1.f, _timeM);
}

void GameState::Close() {
  StopTweens();
  platform::core::Handle<Node> self(GetNode());
  // Only the top strip's tween deactivates the panel; without Top it stays active, with its other
  // parts moved out or faded.
  if (RectTransform* top = Top.Get())
    _tweenTop = MoveLocalY(top->GetNode(), _topPos.y + top->Height(), _timeM).OnComplete([self] {
      if (Node* node = self.Get()) node->SetActive(false);
    });
  if (RectTransform* bottom = Bottom.Get())
    _tweenBot = MoveLocalY(bottom->GetNode(), _bottomPos.y - bottom->Height(), _timeM);
  if (CanvasGroup* group = CenterGroup()) _tweenCenter = platform::ui::FadeGroup(group, 0.f, _timeM);
}

}  // namespace kelvorin::base
