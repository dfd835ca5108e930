// Plays every sound of the game by name: looping music that fades in and out, one player per
// effect name, and overlapping one-shot effects. Static: any code calls it directly. Clips come
// from "myMP3/<name>.wav" of the data folder on first use and stay cached; a name without a clip
// plays nothing. The music and effect switches live in the preference store ("Music",
// "MusicEffect", on unless stored as something other than 1).
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/scene/NodeRef.h"
#include "game/audio/AudioManageObj.h"

namespace game {

class AudioManage {
 public:
  using PlayerMap = std::map<std::string, std::shared_ptr<tp::AudioPlayer>, std::less<>>;

  // The carrier node "AudioManageObj" under the persistent root, made on the first play; the
  // one-shot plays are its children. Made again if something destroyed it.
  static tp::NodeRef musicGame;
  static tp::ComponentRef<AudioManageObj> musicGameObj;
  static std::map<std::string, std::shared_ptr<tp::AudioClip>, std::less<>> audioClip;
  static PlayerMap catAudioSourceMEP;  // effect players, one per name
  static PlayerMap catAudioSMP;        // music players, one per piece, looping
  static std::string currentMg;        // the music last asked for

  static void PlayME(std::string_view musicName);
  static void Play2DME(std::string_view musicName);
  // One-shot play that may overlap others of the same name; none when effects are off or the
  // clip is missing. The player is let go when its clip's length has passed.
  static std::shared_ptr<tp::AudioPlayer> Play3DME(std::string_view musicName);
  static void PlayM(std::string_view musicName, bool isStopLastBGM);
  static void Play2DM(std::string_view musicName);
  static void StopAllM(std::string_view musicName);
  static void StopAllMg();
  static void PlayCurrentMg();
  static void StopAllME();
  static void OpenAllM(std::string_view musicName);

  static bool orMusic();
  static void orMusic(bool on);
  static bool orMusicEffect();
  static void orMusicEffect(bool on);

  // The clip of a name, from the cache or the data folder; none when there is none (logged once
  // per name, and looked for again on the next request).
  static std::shared_ptr<tp::AudioClip> GetClip(std::string_view musicName);

  // Forgets the carrier, every player and clip and the current music (tests, a new device).
  static void Reset();

 private:
  static void EnsureCarrier();
  static std::set<std::string, std::less<>> missingLogged_;
};

}  // namespace game
