/*
 * Turns sound names into playing players. Play2DM and Play2DME look the name up in their map and,
 * on a miss, get the clip through GetClip, create a player and keep it for later requests;
 * Play3DME makes a new player each time. PlayM remembers the name, fades out other pieces if
 * asked, and tests the music switch before Play2DM. The carrier's component runs the fades, so
 * EnsureCarrier comes before any use of it.
 */
#include "game/audio/AudioManage.h"

#include <exception>

#include "engine/audio/AudioDevice.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PreferenceStore.h"
#include "game/data/RecordKeys.h"

namespace game {
namespace {
constexpr std::string_view kMusicKey = keys::kMusic;
constexpr std::string_view kMusicEffectKey = keys::kMusicEffect;
}  // namespace

tp::NodeRef AudioManage::musicGame;
tp::ComponentRef<AudioManageObj> AudioManage::musicGameObj;
std::map<std::string, std::shared_ptr<tp::AudioClip>, std::less<>> AudioManage::audioClip;
AudioManage::PlayerMap AudioManage::catAudioSourceMEP;
AudioManage::PlayerMap AudioManage::catAudioSMP;
std::string AudioManage::currentMg;
std::set<std::string, std::less<>> AudioManage::missingLogged_;

bool AudioManage::orMusic() { return tp::PreferenceStore::Current().GetInt(kMusicKey, 1) == 1; }
// Stores the switch and touches no player, so music already playing goes on. Set it before
// PlayCurrentMg, which goes through PlayM's test of it.
void AudioManage::orMusic(bool on) { tp::PreferenceStore::Current().SetInt(kMusicKey, on ? 1 : 0); }
bool AudioManage::orMusicEffect() { return tp::PreferenceStore::Current().GetInt(kMusicEffectKey, 1) == 1; }
void AudioManage::orMusicEffect(bool on) { tp::PreferenceStore::Current().SetInt(kMusicEffectKey, on ? 1 : 0); }

void AudioManage::EnsureCarrier() {
  if (musicGame.Alive() && musicGameObj.Alive()) return;
  tp::Node* carrier = tp::SceneManager::Global().PersistentRoot().AddChild("AudioManageObj");
  musicGame = carrier;
  musicGameObj = carrier->AddComponent<AudioManageObj>();
}

std::shared_ptr<tp::AudioClip> AudioManage::GetClip(std::string_view musicName) {
  if (auto it = audioClip.find(musicName); it != audioClip.end()) return it->second;
  std::string name(musicName);
  std::shared_ptr<tp::AudioClip> clip;
  try {
    // Music ships as Ogg Vorbis, effects (short, played at once) as WAV.
    for (const char* ext : {".ogg", ".wav"})
      if (!clip) clip = tp::AudioDevice::Current().LoadClip(tp::DataFolder::File("myMP3/" + name + ext), name);
  } catch (const std::exception& e) {
    // A broken file is treated like a missing one: the game goes on without the sound.
    if (missingLogged_.insert(name).second) tp::Log::Warning(std::string("audio: ") + e.what());
    return nullptr;
  }
  if (!clip) {
    if (missingLogged_.insert(name).second) tp::Log::Warning("audio: no clip \"" + name + "\" in myMP3/");
    return nullptr;
  }
  audioClip.emplace(name, clip);
  return clip;
}

void AudioManage::PlayME(std::string_view musicName) {
  EnsureCarrier();
  if (orMusicEffect()) Play2DME(musicName);
}

// Does not ask the effect switch; PlayME does that before calling.
void AudioManage::Play2DME(std::string_view musicName) {
  EnsureCarrier();
  auto it = catAudioSourceMEP.find(musicName);
  if (it == catAudioSourceMEP.end()) {
    auto clip = GetClip(musicName);
    // Leaving before the emplace keeps null players out of the map, so the loops over it need no
    // check.
    if (!clip) return;
    auto player = tp::AudioDevice::Current().CreatePlayer(clip, tp::AudioKind::Effect);
    player->SetLoop(false);
    it = catAudioSourceMEP.emplace(std::string(musicName), std::move(player)).first;
  }
  it->second->Play();
}

std::shared_ptr<tp::AudioPlayer> AudioManage::Play3DME(std::string_view musicName) {
  EnsureCarrier();
  if (!orMusicEffect()) return nullptr;
  auto clip = GetClip(musicName);
  if (!clip) return nullptr;
  auto player = tp::AudioDevice::Current().CreatePlayer(clip, tp::AudioKind::OneShot);
  player->SetLoop(false);
  player->Play();
  // The child's component shares the player, so the caller may drop the returned pointer. The
  // player is in neither map, so StopAllME does not reach it.
  musicGame->AddChild(std::string(musicName))->AddComponent<AudioOneShot>(player);
  return player;
}

void AudioManage::PlayM(std::string_view musicName, bool isStopLastBGM) {
  EnsureCarrier();
  // Kept before the switch is asked, so a piece requested with music off is the one PlayCurrentMg
  // starts later.
  currentMg = std::string(musicName);
  if (isStopLastBGM) StopAllM(musicName);
  if (orMusic()) Play2DM(musicName);
}

void AudioManage::Play2DM(std::string_view musicName) {
  EnsureCarrier();
  auto it = catAudioSMP.find(musicName);
  if (it == catAudioSMP.end()) {
    auto clip = GetClip(musicName);
    if (!clip) return;
    auto player = tp::AudioDevice::Current().CreatePlayer(clip, tp::AudioKind::Music);
    player->SetLoop(true);
    it = catAudioSMP.emplace(std::string(musicName), std::move(player)).first;
  }
  auto& player = it->second;
  // A piece still fading out counts as stopped: left alone, the fade would pause the very piece
  // that was just asked for.
  if (player->IsPlaying() && !musicGameObj->IsFadingOut(*player)) return;
  // A piece asked for again during its fade-out passes the test above, loses that fade here and
  // gets a fade-in from BG.
  musicGameObj->CancelFade(*player);
  player->Play();
  musicGameObj->BG(player);
}

void AudioManage::StopAllM(std::string_view musicName) {
  EnsureCarrier();
  for (auto& [name, player] : catAudioSMP) {
    // A piece already fading out is passed over, so repeated calls do not start its fade again.
    if (name == musicName || !player->IsPlaying() || musicGameObj->IsFadingOut(*player)) continue;
    musicGameObj->StopLerp(player);
  }
}

void AudioManage::StopAllMg() {
  EnsureCarrier();
  for (auto& [name, player] : catAudioSMP) {
    // A fade left running would go on working on a player that is already paused.
    musicGameObj->CancelFade(*player);
    player->Pause();
  }
}

void AudioManage::PlayCurrentMg() {
  EnsureCarrier();
  // The copy is needed because PlayM assigns currentMg: a view into it would dangle when StopAllM
  // and Play2DM read the name.
  if (!currentMg.empty()) PlayM(std::string(currentMg), true);
}

void AudioManage::StopAllME() {
  EnsureCarrier();
  for (auto& [name, player] : catAudioSourceMEP) player->Stop();
}

// Starts the piece whatever the music switch says, leaving currentMg and the other pieces alone.
void AudioManage::OpenAllM(std::string_view musicName) { Play2DM(musicName); }

void AudioManage::Reset() {
  // Stop comes before clear because a fade may share the player, and clearing the map alone would
  // not silence it.
  for (auto& [name, player] : catAudioSMP) player->Stop();
  for (auto& [name, player] : catAudioSourceMEP) player->Stop();
  catAudioSMP.clear();
  catAudioSourceMEP.clear();
  audioClip.clear();
  missingLogged_.clear();
  currentMg.clear();
  if (musicGame.Alive()) musicGame->Destroy();
  musicGame.Reset();
  musicGameObj.Reset();
}

}  // namespace game
