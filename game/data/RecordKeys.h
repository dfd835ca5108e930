// The preference keys of the player's shared record, each spelled once: the record's accessors,
// the batched writes and the native bridge all name a key through these. A feature's own keys
// live in its record (game/features/<feature>/...Record.h).
//
// Saves on players' devices are read by these strings: a key is never renamed, only added.
#pragma once
#include <string>
#include <string_view>

#include "game/core/Types.h"

namespace game::keys {

// ---- Coins, items and the table ---------------------------------------------------------------
inline constexpr std::string_view kCoin = "Coin";
inline constexpr std::string_view kProps = "Props_";                   // + the item's name
inline constexpr std::string_view kSkillOpenState = "SkillOpenState";  // + the item's name
inline constexpr std::string_view kPlayArrowWarn = "PlayArrowWarn";    // + the item's number
inline constexpr std::string_view kSkillArrowWarn = "SkillArrowWarn";  // + the item's number
inline constexpr std::string_view kStreak = "Streak";
inline constexpr std::string_view kLastLevel = "LastLevel";
inline constexpr std::string_view kSameLevelContinuousFail = "SameLevelContinuousFail";
inline constexpr std::string_view kSameLevelBuyMoreCard = "SameLevelBuyMoreCard";
inline constexpr std::string_view kTotalBuyMoreCard = "TotalBuyMoreCard";
inline constexpr std::string_view kGetTotalWin = "GetTotalWin";
inline constexpr std::string_view kGetTotalPlay = "GetTotalPlay";
inline constexpr std::string_view kFreeGoBackCount = "FreeGoBackCount";
inline constexpr std::string_view kFreeBuyMoreCardCount = "FreeBuyMoreCardCount";
inline constexpr std::string_view kWinnableDeals = "WinnableDeals";
inline constexpr std::string_view kGameLevelType = "GameLevelType";

// ---- The player's options (PlayerOptions: the settings window writes them, the table reads them)
inline constexpr std::string_view kOptionFourColourSuits = "OptionFourColourSuits";
inline constexpr std::string_view kOptionLeftHanded = "OptionLeftHanded";
inline constexpr std::string_view kOptionAnimationSpeed = "OptionAnimationSpeed";

// ---- Progress on the lines --------------------------------------------------------------------
inline constexpr std::string_view kPassLevel = "PassLevel";
inline constexpr std::string_view kPassLevelUI1 = "PassLevelUI1_220";
inline constexpr std::string_view kPassLevelUI2 = "PassLevelUI2_150";
inline constexpr std::string_view kPassLevelUI3 = "PassLevelUI3_600";
inline constexpr std::string_view kMapLastLineIndex = "MapLastLineIndex";
inline constexpr std::string_view kOnePlayLevel = "OnePlayLevel";  // + the level
inline constexpr std::string_view kLevelStar = "LevelStar";        // + the level, per line
inline constexpr std::string_view kLevelStarUI1 = "LevelStarUI1_Star";
inline constexpr std::string_view kLevelStarUI2 = "LevelStarUI2_Star";
inline constexpr std::string_view kLevelStarUI3 = "LevelStarUI3_Star";
inline constexpr std::string_view kLevelRedStar = "LevelRedStar";  // + the level, lines a and b
inline constexpr std::string_view kLevelRedStarUI1 = "LevelRedStarUI1";
inline constexpr std::string_view kIsBuyMapLine = "IsBuyMapLine";  // + the line

// ---- The map ------------------------------------------------------------------------------------
inline constexpr std::string_view kMapNumber = "MapNumber";
inline constexpr std::string_view kMapPassNumber = "MapPassNumber";
inline constexpr std::string_view kMapSelectUINumber = "MapSelectUINumber";
inline constexpr std::string_view kMapLastQiQiuBtNumber = "MapLastQiQiuBtNumber";
inline constexpr std::string_view kHaoPing1 = "HaoPing1";

// ---- Days and starts ----------------------------------------------------------------------------
inline constexpr std::string_view kOneInGame = "OneInGame";
inline constexpr std::string_view kOneInGameDay = "OneInGameDay";
inline constexpr std::string_view kOneInGameTime = "OneInGameTime";
inline constexpr std::string_view kGameDayTime = "GameDayTime";
inline constexpr std::string_view kMessageNumber = "MessageNumber";
inline constexpr std::string_view kMessageGapDay = "MessageGapDay";
inline constexpr std::string_view kTestDay = "TestDay";

// ---- What the features share with the screens, the table or each other -----------------------
inline constexpr std::string_view kActive2 = "Active2";
inline constexpr std::string_view kReceiveWinActive = "ReceiveWinActive";  // + the day
inline constexpr std::string_view kActive = "Active";                      // + the event + kEndTime
inline constexpr std::string_view kEndTime = "EndTime";
inline constexpr std::string_view kWinActive4TargetCount = "WinActive4TargetCount";
inline constexpr std::string_view kWinActive5TargetCount = "WinActive5TargetCount";
inline constexpr std::string_view kPHBGetRewardCount = "PHBGetRewardCount";
inline constexpr std::string_view kPHBRedStarCount = "PHBRedStarCount";  // + the row
inline constexpr std::string_view kLanguageKey = "LanguageKey";
inline constexpr std::string_view kPendingRecordBatch = "PendingRecordBatch";

// ---- The walkthrough's marks --------------------------------------------------------------------
inline constexpr std::string_view kSongWild2_3 = "SongWild2_3";
inline constexpr std::string_view kSongVolcanic24 = "SongVolcanic24";
inline constexpr std::string_view kGoldenGuide = "GoldenGuide";
inline constexpr std::string_view kIsOneOpenAddCoinCard = "IsOneOpenAddCoinCard";
inline constexpr std::string_view kIsOneBack = "IsOneBack";
inline constexpr std::string_view kIsOneAdd3Card = "IsOneAdd3Card";
inline constexpr std::string_view kIsOneRed = "IsOneRed";
inline constexpr std::string_view kIsOneBlack = "IsOneBlack";
inline constexpr std::string_view kIsOneBuyMoreCard = "IsOneBuyMoreCard";
inline constexpr std::string_view kGuideMask = "GuideMask";  // + the level
inline constexpr std::string_view kGuideAnim = "GuideAnim";  // + the level

// ---- Sound, the editor --------------------------------------------------------------------------
inline constexpr std::string_view kMusic = "Music";
inline constexpr std::string_view kMusicEffect = "MusicEffect";
inline constexpr std::string_view kDefEditorLoadLevel = "DefEditorLoadLevel";

// ---- The native bridge --------------------------------------------------------------------------
inline constexpr std::string_view kPayRemember = "payremenber";  // any purchase: no interstitials
inline constexpr std::string_view kPaidOn = "payok_";            // day + this + the product
inline constexpr std::string_view kPendingPurchases = "PendingPurchases";
inline constexpr std::string_view kGrantedPurchaseOrders = "GrantedPurchaseOrders";
inline constexpr std::string_view kLastAdsInsTime = "LastAdsInsTime";
inline constexpr std::string_view kSdkFbId = "SDKFBFID";
inline constexpr std::string_view kSdkFbName = "SDKFBname";
inline constexpr std::string_view kSdkFbImage = "SDKFBFImage";
inline constexpr std::string_view kSdkFbLink = "SDKFBFlinnk";
inline constexpr std::string_view kRegTimeInt = "kapaiRegTimeint";
inline constexpr std::string_view kRegTime = "kapaiRegTime";
inline constexpr std::string_view kLogId = "logid";
inline constexpr std::string_view kGoogleEvent = "ggevent";  // + the level

// ---- Keys composed with a number or a name ------------------------------------------------------
inline std::string With(std::string_view prefix, std::string_view tail) {
  return std::string(prefix) + std::string(tail);
}
inline std::string With(std::string_view prefix, int n) { return std::string(prefix) + std::to_string(n); }

inline std::string Item(PropsType type) {
  return type == PropsType::Coins ? std::string(kCoin) : With(kProps, Name(type));
}
inline std::string SkillOpenState(PropsType type) { return With(kSkillOpenState, Name(type)); }
inline std::string IsBuyMapLine(int line) { return With(kIsBuyMapLine, line); }
inline std::string GuideMask(int level) { return With(kGuideMask, level); }
inline std::string WinActiveEndTime(int num) { return With(kActive, num) + std::string(kEndTime); }
inline std::string LevelRedStar(bool secondLine, int level) {
  return With(secondLine ? kLevelRedStarUI1 : kLevelRedStar, level);
}
// A product that sells once a day, bought on `day` ("yyyyMMdd").
inline std::string PaidOn(std::string_view day, std::string_view product) {
  return std::string(day) + std::string(kPaidOn) + std::string(product);
}

}  // namespace game::keys
