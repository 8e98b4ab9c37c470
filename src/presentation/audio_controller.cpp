/*
 * Plays music and effects on one lazily found audio source and limits how closely effects follow
 * each other. PlayOneShot checks the sound switch and the clip cache, then sorts by path: a click
 * waits for a short step before it sounds, a hit is dropped while haveOtherSoundPlay is set, and
 * other effects start at once and set that flag until ReleaseStep clears it. Music is started by
 * PlayLoop and faded out through _tween. Counters record what was started or dropped, and state
 * providers publish them.
 */
#include "presentation/audio_controller.hpp"

#include "base/one_shot_audio.hpp"
#include "base/provided.hpp"
#include "base/shared_controllers.hpp"
#include "platform/app/json.hpp"
#include "platform/app/state_providers.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/time/game_time.hpp"
#include "record/preference.hpp"

namespace kelvorin::presentation {

using platform::audio::AudioClip;
using platform::audio::AudioClips;
using platform::audio::AudioSource;

namespace {
constexpr std::string_view kClick = "Audios/Effect/button_click_04";
constexpr std::string_view kHit = "Audios/Effect/ball_break_02";

// Looked up at each call, so a switch the player flips counts from the next sound on.
record::DataGame& Data() {
  return record::Preference::Instance().DataGame;
}

/// The panels' sounds, through the root's audio controller.
class OneShotAudio final : public base::OneShotAudio {
 public:
  void PlayOneShot(std::string_view resource) const override {
    if (AudioController* audio = base::SharedControllers::AudioController.Get()) audio->PlayOneShot(resource);
  }
};
const OneShotAudio kOneShotAudio;
// The flag exists for its initialiser, which registers the object during static initialisation;
// kOneShotAudio stands above it so that it is constructed first.
[[maybe_unused]] const bool kOneShotAudioProvided =
    base::Provided<base::OneShotAudio>::Provide(kOneShotAudio);

}  // namespace

namespace {
platform::core::Handle<AudioController> g_states;
}  // namespace

void AudioController::OnCreate() {
  using platform::app::Json;
  using platform::app::StateProviders;
  g_states = this;
  // The providers capture nothing and go through the global handle, so they answer null, not a
  // stale pointer, once the controller is gone.
  StateProviders::Register("audio.played", [] { return g_states ? Json(g_states->PlayedCount()) : Json(); });
  StateProviders::Register("audio.lastPlayed",
                           [] { return g_states ? Json(g_states->LastPlayed()) : Json(); });
  StateProviders::Register("audio.last", [] {
    if (!g_states || g_states->PlayedCount() == 0) return Json();
    Json last = Json::MakeObject();
    last.Set("path", g_states->LastPlayed());
    last.Set("time", g_states->LastPlayedTime());
    return last;
  });
  StateProviders::Register("audio.dropped",
                           [] { return g_states ? Json(g_states->DroppedCount()) : Json(); });
  StateProviders::Register("audio.music", [] {
    AudioController* audio = g_states.Get();
    AudioSource* player = audio ? audio->_audioSource.Get() : nullptr;
    if (!player || !player->Clip || !player->Loop || !player->IsPlaying()) return Json();
    return Json(player->Clip->Name());
  });
  StateProviders::Register("audio.vibrations",
                           [] { return g_states ? Json(g_states->VibrateCount()) : Json(); });
}

void AudioController::OnDestroy() {
  // A newer controller has taken over the names by registering them again; removing them here
  // would take away its states.
  if (g_states != this) return;
  for (const char* name :
       {"audio.played", "audio.lastPlayed", "audio.last", "audio.dropped", "audio.music", "audio.vibrations"})
    platform::app::StateProviders::Unregister(name);
}

AudioSource* AudioController::AudioPlayer() {
  if (!_audioSource) {
    AudioSource* source = GetComponent<AudioSource>();
    if (!source) source = GetNode()->AddComponent<AudioSource>();
    _audioSource = source;
  }
  return _audioSource.Get();
}

// True also means that the path is now a key of AudioClips, which PlayOneShot and PlayLoop rely on
// when they use the result of find unchecked.
bool AudioController::CheckClipExist(std::string_view audioName) {
  if (AudioClips.find(audioName) != AudioClips.end()) return true;
  // A path with no clip is silent and tried again next time, so nothing is cached for it.
  if (!platform::audio::AudioClips::Has(audioName)) return false;
  // The full name is needed because the member map AudioClips hides the class of the same name.
  const AudioClip* clip = platform::audio::AudioClips::Get(audioName);
  if (!clip) return false;
  AudioClips.emplace(std::string(audioName), clip);
  return true;
}

void AudioController::PlayOneShot(std::string_view audioName) {
  if (!Data().IsSound || !CheckClipExist(audioName)) return;
  auto entry = AudioClips.find(audioName);
  const AudioClip* clip = entry->second;
  // The cache's keys are never removed, so the last path played can point at one.
  std::string_view path = entry->first;
  if (audioName == kClick) {
    if (haveOtherSoundPlay) {
      ++_droppedCount;
      return;
    }
    // A second click replaces the waiting one: with a wait of 0.07 s, clicks at 0 and 0.05 s give
    // one sound at about 0.12 s and one drop.
    CancelSteps();
    StartRoutine(ClickStep(clip, path));
    return;
  }
  if (audioName == kHit && haveOtherSoundPlay) {
    ++_droppedCount;
    return;
  }
  haveOtherSoundPlay = true;
  Play(clip, path);
  // The old release step must end before the new one starts, or it would close the window early:
  // effects at 0 and 0.05 s keep it open until about 0.12 s. Cancelling after StartRoutine would
  // stop the new step too.
  CancelSteps();
  StartRoutine(ReleaseStep());
}

// Stops all routines of this component, so a routine added for another purpose would be ended by
// the next click or effect as well.
void AudioController::CancelSteps() {
  // A click still waiting is dropped with its step.
  if (_clickPending) ++_droppedCount;
  _clickPending = false;
  StopAllRoutines();
}

// `path` is read after the wait, when the caller's string may be gone; it must therefore view the
// cache's key, as PlayOneShot arranges.
platform::routine::Routine AudioController::ClickStep(const AudioClip* clip, std::string_view path) {
  haveOtherSoundPlay = false;
  _clickPending = true;
  co_await platform::routine::Wait(timeWaitClickButton);
  _clickPending = false;
  if (!haveOtherSoundPlay)
    Play(clip, path);
  else
    ++_droppedCount;
}

void AudioController::Play(const AudioClip* clip, std::string_view path) {
  ++_playedCount;
  _lastPlayed = path;
  _lastPlayedTime = platform::time::Time::unscaledTime();
  if (AudioSource* player = AudioPlayer()) player->PlayOneShot(clip);
}

platform::routine::Routine AudioController::ReleaseStep() {
  co_await platform::routine::Wait(timeWaitClickButton);
  haveOtherSoundPlay = false;
}

void AudioController::StopFade() {
  _tween.Kill(false);
  _tween = {};
}

void AudioController::PlayLoop(std::string_view audioName) {
  // A fade left running would go on lowering the volume and then stop the music started here.
  StopFade();
  AudioSource* player = AudioPlayer();
  if (player) player->SetVolume(1.f);
  if (!Data().IsMusic || !CheckClipExist(audioName) || !player) return;
  player->Clip = AudioClips.find(audioName)->second;
  player->Loop = true;
  player->Play();
}

void AudioController::StopBackgroundMusic(std::string_view audioName) {
  (void)audioName;
  StopFade();
  // The level runs from 100 to 0 and is divided by 100 for the volume: 0.25 s into the linear fade
  // it is 50, so the volume is 0.5.
  _fadeLevel = 100.f;
  _tween = platform::tween::To([this] { return _fadeLevel; },
                               [this](float level) {
                                 _fadeLevel = level;
                                 if (AudioSource* player = AudioPlayer()) player->SetVolume(level / 100.f);
                               },
                               0.f, 0.5f)
               .SetEase(platform::tween::Ease::Linear)
               .SetTarget(*this)
               .OnComplete([this] {
                 if (AudioSource* player = AudioPlayer()) {
                   // Stopped before the volume goes back up, so the music is not heard again at
                   // full level; the volume is restored because effects use the same player.
                   player->Stop();
                   player->SetVolume(1.f);
                 }
               });
}

void AudioController::PlayVibrate() {
  if (Data().IsVibrate) ++_vibrateCount;
}

void AudioController::PlayDeadVibrate() {
  if (Data().IsVibrate) ++_vibrateCount;
}

}  // namespace kelvorin::presentation
