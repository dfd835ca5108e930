// The bridge's advertisements: interstitials at named placements, rewarded videos and the
// callback that pays a watched one.
#include <string>

#include "engine/core/Log.h"
#include "engine/store/PreferenceStore.h"
#include "game/data/RecordKeys.h"
#include "game/data/UserData.h"
#include "game/platform/PlatformSettings.h"
#include "game/platform/SDKVarnel.h"
#include "game/platform/SDKVarnelShared.h"

namespace game {

namespace {

constexpr int kInterstitialGapSeconds = 300;
constexpr int kInterstitialFromLevel = 50;

}  // namespace

// ---- Advertisements ---------------------------------------------------------------------------

bool SDKVarnel::showinsads(const std::string& name) {
  // Level 49 gets no interstitial, level 50 may. These limits apply only here: a direct call to
  // ShowInterstitialAd skips them.
  if (UserData::DB_PassLevel() < kInterstitialFromLevel) return false;
  if (bridge::Prefs().GetInt(keys::kPayRemember, 0) == 1) return false;
  const int now = GetNowTime();
  // With the last time at 1000, a call at 1299 is refused and one at 1300 passes. With nothing
  // stored the last time is 0, so the first call passes.
  if (now - bridge::Prefs().GetInt(keys::kLastAdsInsTime, 0) < kInterstitialGapSeconds) return false;
  // Stored before it is known whether an advertisement is ready, so an attempt that finds none
  // also starts the 300 seconds.
  bridge::Prefs().SetInt(keys::kLastAdsInsTime, now);
  if (!PlatformSettings::IsAndroid()) return false;
  return ShowInterstitialAd(name);
}

bool SDKVarnel::ShowInterstitialAd(const std::string& insname) {
  // Decided before the host is asked: a test that expects ShowInsADVarnel must turn
  // developmentBuild off as well as set Android.
  if (PlatformSettings::IsDevelopmentBuild() || PlatformSettings::IsIOS()) return true;
  if (!SDK_isloaded_Ins_My_Trelvex_Android()) {
    Upmylog("chaping2", insname);
    return false;
  }
  Upmylog("chaping", insname);
  if (CanCallHost()) androidjava->Call("ShowInsADVarnel", {});
  return true;
}

void SDKVarnel::ShowVideoAd(const std::string& zoneId) {
  Upmylog("showvideo1", zoneId);
  // VideoAdCallBack ignores its payload and pays the placement named here, so this must be set
  // before the host can report a watched video.
  lastid = zoneId;
  if (!HasVideos()) {
    Notice(kAdsNotAvailable);
    return;
  }
  // Past the check above, a build that is not Android can only be a development build, the very
  // case in which VideoWatchedAtOnce answers true. Nothing is played or paid here.
  if (!PlatformSettings::IsAndroid()) return;
  if (SDK_isloadedVideo_My_Trelvex_Android()) {
    // The log names tell the outcomes apart: showvideo1 for each request, then showvideo2 when a
    // video was ready or showvideo0 when it was not.
    Upmylog("showvideo2", zoneId);
    if (CanCallHost()) androidjava->Call("ShowVideoVarnel", {});
  } else {
    Upmylog("showvideo0", zoneId);
    Notice("Ad loading...");
  }
}

bool SDKVarnel::checkVideoad() { return SDK_isloadedVideo_My_Trelvex_Android(); }

// Without a host only a development build has something to show: a player's desktop offers no
// video, so no window offers one or pays for one.
bool SDKVarnel::SDK_isloaded_Ins_My_Trelvex_Android() {
  return CanCallHost() ? androidjava->CallBool("isloaded_Ins_My__Varnel", {}) : PlatformSettings::IsDevelopmentBuild();
}

bool SDKVarnel::SDK_isloadedVideo_My_Trelvex_Android() {
  return CanCallHost() ? androidjava->CallBool("isloadedVideo_Varnel", {}) : PlatformSettings::IsDevelopmentBuild();
}

// Says nothing about readiness: with a host this is true while a video is still loading, and
// ShowVideoAd then shows the loading notice.
bool SDKVarnel::HasVideos() const { return CanCallHost() || PlatformSettings::IsDevelopmentBuild(); }

bool SDKVarnel::VideoWatchedAtOnce() {
  return PlatformSettings::IsDevelopmentBuild() && !PlatformSettings::IsAndroid();
}

void SDKVarnel::sdkadmob() {
  if (CanCallHost()) androidjava->Call("admobTestVarnel", {});
}

// ---- The watched video ------------------------------------------------------------------------

void SDKVarnel::VideoAdCallBack(const std::string& payload) {
  (void)payload;
  // Looking up with find adds no entry for an unknown placement. A found entry stays in the map,
  // so the placement pays again for the next video until SetVideoReward removes it.
  auto it = bridge::VideoRewards().find(lastid);
  if (it == bridge::VideoRewards().end()) {
    tp::Log::Warning("SDKVarnel: watched video for placement \"" + lastid + "\" pays nothing here");
    return;
  }
  // A copy: the reward may change the hooks while it runs.
  VideoReward reward = it->second;
  if (!reward()) tp::Log::Warning("SDKVarnel: watched video for " + lastid + ", but its window is gone");
}

void SDKVarnel::VideoAdCallBackTest(const std::string& placement) {
  // Sets the placement itself, so a reward can be tried without ShowVideoAd having run.
  lastid = placement;
  VideoAdCallBack(placement);
}

}  // namespace game
