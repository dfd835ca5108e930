// The bridge's analytics and log lines: the level, resource and named log lines, the fields every
// line ends with, and the times they carry.
#include <cstdio>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/store/PreferenceStore.h"
#include "game/data/RecordKeys.h"
#include "game/data/UserData.h"
#include "game/platform/PlatformSettings.h"
#include "game/platform/SDKVarnel.h"
#include "game/platform/SDKVarnelShared.h"

namespace game {

// ---- Analytics and log lines ------------------------------------------------------------------

int SDKVarnel::DisplayLevel(int level, LevelType type) { return level + LineOffset(type); }

std::string SDKVarnel::CurrencyName(PropsType type) {
  return type == PropsType::Coins ? std::string("金币") : std::string(Name(type));
}

int SDKVarnel::GetNowTime() {
  const int64_t ms = tp::Clock::UtcNowMs();
  // Rounds down on both sides of zero, where plain division would round towards it: 1999 ms gives
  // 1, and -1 ms gives -((1 + 999) / 1000) = -1.
  return static_cast<int>(ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000));
}

std::string SDKVarnel::GetTimeStamp() {
  const int64_t ms = tp::Clock::UtcNowMs();
  int64_t s = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
  // Since s was rounded down, the rest lies between 0 and 999 even for a negative time.
  const int64_t rest = ms - s * 1000;
  // Rounds to the nearest second and an exact half to the even one: 1500 ms gives 2, and so does
  // 2500. The result can be one more than GetNowTime, which gives 1 for 1600 ms where this gives
  // 2.
  if (rest > 500 || (rest == 500 && s % 2 != 0)) ++s;
  return std::to_string(s);
}

std::string SDKVarnel::GetNowTime_Day() {
  const tp::DateTime t = tp::Clock::LocalNow();
  char buf[16];
  // Zero padding keeps the local day at eight digits for a four-digit year, so such days sort
  // correctly as text.
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", t.year, t.month, t.day);
  return buf;
}

int SDKVarnel::RegTime() {
  // 0 means not known yet. The field is tried first, then the record, and only when both are 0 is
  // the present time taken and stored, so later runs report the same value.
  if (nowregtimeint == 0) {
    nowregtimeint = bridge::Prefs().GetInt(keys::kRegTimeInt, 0);
    if (nowregtimeint == 0) {
      nowregtimeint = GetNowTime();
      bridge::Prefs().SetInt(keys::kRegTimeInt, nowregtimeint);
    }
  }
  return nowregtimeint;
}

const std::string& SDKVarnel::RegDay() {
  // Works as RegTime does, with the empty string for not known. It has its own key and holds the
  // local day, while RegTime holds UTC seconds.
  if (nowregtime.empty()) {
    nowregtime = bridge::Prefs().GetString(keys::kRegTime, "");
    if (nowregtime.empty()) {
      nowregtime = GetNowTime_Day();
      bridge::Prefs().SetString(keys::kRegTime, nowregtime);
    }
  }
  return nowregtime;
}

std::string SDKVarnel::NextLogId() {
  // 0 means not loaded yet. The record holds the next number to use, starting at 1.
  if (loadlogid == 0) loadlogid = bridge::Prefs().GetInt(keys::kLogId, 1);
  // With UIDDEVID "ab", time 1000 and number 7 the id is "ab1000-7", and 8 is stored. Until the
  // host has sent the device id, the id starts with the time.
  std::string id = UIDDEVID + std::to_string(UserData::GetNowTime()) + "-" + std::to_string(loadlogid);
  ++loadlogid;
  // Stored after each id, so the numbers carry on after a restart instead of repeating.
  bridge::Prefs().SetInt(keys::kLogId, loadlogid);
  return id;
}

// Not a plain getter: each call uses up a log id, and the first may store the registration time
// and day. Call it once per line. The text ends with "|", so Upmylog can add a field after it.
std::string SDKVarnel::getBasedatas() {
  std::string tail = "maxid:" + std::to_string(UserData::DB_PassLevel()) + "|";
  tail += "nowgold:" + std::to_string(UserData::DB_Coin()) + "|";
  tail += "regtime:" + std::to_string(RegTime()) + "|";
  tail += "regday:" + RegDay() + "|";
  tail += "LOGID:" + NextLogId() + "|";
  return tail;
}

void SDKVarnel::UpdataALY(const std::string& str) {
  if (!PlatformSettings::IsAndroid()) {
    tp::Log::Info(str);
    return;
  }
  // On Android without a host the line is dropped; it does not go to the diagnostic log.
  if (androidjava) androidjava->Call("upaliyun_sdk", {str});
}

void SDKVarnel::SendLoginLine() { UpdataALY("ALIType:login|lognames:" + GetNode()->Name() + "|" + getBasedatas()); }

void SDKVarnel::AaddResourceEventWithFlowType(int index, const std::string& currencys, int amount,
                                              const std::string& itemType, const std::string& itemid) {
  if (CanCallHost()) androidjava->Call("AaddResourceEventWithFlowType", {index, currencys, amount, itemType, itemid});
  std::string line = "ALIType:ResourceData|";
  // Only index 1 counts as a gain; any other value is logged as spending.
  line += std::string("thisState:") + (index == 1 ? "获得" : "消耗") + "|";
  line += "currencys:" + currencys + "|";
  line += "amount:" + std::to_string(amount) + "|";
  line += "currencys:" + currencys + "|";
  line += "itemType:" + itemType + "|";
  line += "itemid:" + itemid + "|";
  UpdataALY(line + getBasedatas());
}

void SDKVarnel::Upmylog(const std::string& name, const std::string& value) {
  // These two exact values are not logged. Returning before getBasedatas means no log id is used
  // up for them.
  if (value == "Yes" || value == "No") return;
  UpdataALY("ALIType:VarnelLog|lognames:" + name + "|" + getBasedatas() + "logvalue:" + value + "|");
}

void SDKVarnel::GAengterlevel(int level, int ingamegold, LevelType type) {
  // The host and the log line both get this number, so the two records agree on the level.
  const int across = DisplayLevel(level, type);
  if (CanCallHost()) androidjava->Call("engterlevel", {across});
  std::string line = "ALIType:LevelDataA|";
  line += PlatformSettings::IsAndroid() ? "thisState:Enter|" : "thisState:进入|";
  line += "level:" + std::to_string(across) + "|";
  line += "score:0 | ";
  line += "thislevelusegold:0|";
  line += "shengyucard:0|";
  line += "ingamegold:" + std::to_string(ingamegold) + "|";
  UpdataALY(line + getBasedatas());
}

// The level must already have been through DisplayLevel, as both callers ensure; converting it
// here would add the line's offset twice.
void SDKVarnel::LevelLine(const char* family, const char* androidState, const char* otherState, int level, int score,
                          int usegold, int shengyucard, int ingamegold) {
  std::string line = std::string("ALIType:") + family + "|";
  line += std::string("thisState:") + (PlatformSettings::IsAndroid() ? androidState : otherState) + "|";
  line += "level:" + std::to_string(level) + "|";
  line += "score:" + std::to_string(score) + "|";
  line += "thislevelusegold:" + std::to_string(usegold) + "|";
  line += "shengyucard:" + std::to_string(shengyucard) + "|";
  line += "ingamegold:" + std::to_string(ingamegold) + "|";
  UpdataALY(line + getBasedatas());
}

namespace {
const char* FamilyLog(LevelType type) {
  // Without a default case, a compiler can warn when a new level type is not handled. Gamel leaves
  // the switch and shares the final return with any value not listed.
  switch (type) {
    case LevelType::UI1: return "LevelDataB";
    case LevelType::UI2: return "LevelDataC";
    case LevelType::UI3: return "LevelDataD";
    case LevelType::Gamel: break;
  }
  return "LevelDataA";
}
}  // namespace

void SDKVarnel::GACompletelevel(int level, int chengji, int usegold, int shengyucard, int ingamegold, LevelType type) {
  // Tests the level before the line's offset is added and ignores the type, so level 3 of any line
  // counts, and all lines share one stored flag per number.
  if (level == 1 || level == 3 || level == 11) {
    const std::string key = keys::With(keys::kGoogleEvent, level);
    if (bridge::Prefs().GetInt(key, 0) != 1) {
      // Stored before the event is sent, so winning the level again does not repeat it. It is
      // stored even when there is no host to take the event.
      bridge::Prefs().SetInt(key, 1);
      wingoogleevent(level);
    }
  }
  const int across = DisplayLevel(level, type);
  if (CanCallHost()) androidjava->Call("Completelevel", {across, chengji});
  LevelLine(FamilyLog(type), "Win", "过关", across, chengji, usegold, shengyucard, ingamegold);
}

// The same steps as GACompletelevel without the one-time events, which belong to wins only.
void SDKVarnel::GAFaillevel(int level, int chengji, int usegold, int shengyucard, int ingamegold, LevelType type) {
  const int across = DisplayLevel(level, type);
  if (CanCallHost()) androidjava->Call("Faillevel", {across, chengji});
  LevelLine(FamilyLog(type), "Fail", "失败", across, chengji, usegold, shengyucard, ingamegold);
}

void SDKVarnel::wingoogleevent(int indexlevel) {
  // Checked again because this can be called directly: the name is built from the number, and only
  // ggevent1, ggevent3 and ggevent11 may reach the host. The once-only flag is kept by
  // GACompletelevel, not here.
  if (indexlevel != 1 && indexlevel != 3 && indexlevel != 11) return;
  if (CanCallHost()) androidjava->Call("ggevent" + std::to_string(indexlevel), {});
}

}  // namespace game
