// The player's persistent record: the values the game's parts share (coins, items, progress,
// the guide's marks, the days) under their preference keys (RecordKeys.h), the few in-memory
// statics the record carries (level limits, map-page index, booster slots) and the clock
// functions every timed feature uses. A feature's own values are in its record, in its folder.
//
// Every accessor goes straight to tp::PreferenceStore::Current(): read on each get, written on
// each set, nothing cached here. A property is a getter/setter overload pair
// (`DB_Coin()` reads, `DB_Coin(v)` writes). A keyed operation stores its value first when its
// save flag is set and always returns the value read back.
//
// Sections: in-memory statics and set-up; scalar properties; per-day keys; keys composed with a
// number or a name; level progress; map-page index; booster slots; clock functions.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Math.h"
#include "game/core/Types.h"

namespace game {

class UserData {
 public:
  UserData() = delete;

  // ---- In-memory statics -------------------------------------------------------------------
  static inline int MaxMapNumber = 15;
  static inline int MaxLevel_A = 215;
  static inline int MaxLevel_B = 200;
  static inline int MaxLevel_C = 151;
  static inline int MaxLevel_D = 601;
  // Map page k -> number of level buttons on all pages before k.
  static inline std::map<int, int> startBtNumber_Dic;
  // The three booster slots of the level-start dialog.
  static inline std::vector<PropsType> list_Props{PropsType::Coin2, PropsType::Warn, PropsType::Times};
  // Boosters selected for the next game.
  static inline std::map<PropsType, bool> dic{{PropsType::Bomb, false},  {PropsType::Cobweb, false},
                                              {PropsType::Coin2, false}, {PropsType::Fish, false},
                                              {PropsType::Times, false}, {PropsType::Warn, false}};
  static inline int playId = -100;

  // Sets up the statics in their fixed order (limits, empty index and slots, playId, the current
  // family from DB_MapLastLineIndex, LoadMapData, InitPropsListObj). Call once after the store
  // and the data folder are installed. Throws when a map page template is missing.
  static void Setup();

  // ---- Scalar properties -------------------------------------------------------------------
  static int DB_Coin();
  static void DB_Coin(int value);
  static int DB_MapSelectNumber();
  static void DB_MapSelectNumber(int value);  // clamped to 1 ... MaxMapNumber
  static int DB_MapPassNumber();
  static void DB_MapPassNumber(int value);  // sets MaxMapNumber by family, then clamps
  static int DB_CurrentMapPages();
  static void DB_CurrentMapPages(int value);  // below 2 stored as 1
  static int DB_MapLastQiQiuBtNumber();
  static void DB_MapLastQiQiuBtNumber(int value);
  static int DB_Streak();
  static void DB_Streak(int value);
  static int DB_LastLevel();
  static void DB_LastLevel(int value);
  static int DB_SameLevelContinuousFail();
  static void DB_SameLevelContinuousFail(int value);
  static int DB_SameLevelBuyMoreCard();
  static void DB_SameLevelBuyMoreCard(int value);
  static int DB_TotalBuyMoreCard();
  static void DB_TotalBuyMoreCard(int value);
  static int DB_GetTotalWin();
  static void DB_GetTotalWin(int value);
  static int DB_GetTotalPlay();
  static void DB_GetTotalPlay(int value);
  static int DB_OneInGame();
  static void DB_OneInGame(int value);
  static std::string DB_OneInGameDay();
  static void DB_OneInGameDay(std::string_view value);
  static int DB_OneInGameTime();
  static void DB_OneInGameTime(int value);
  static int DB_GameDayTime();
  static void DB_GameDayTime(int value);
  static int DB_MessageNumber();  // default GetNowDay() - 1
  static void DB_MessageNumber(int value);
  static int DB_MessageGapDay();
  static void DB_MessageGapDay(int value);
  static bool DB_Active2();
  static void DB_Active2(bool value);
  static int DB_WinActive4TargetCount();
  static void DB_WinActive4TargetCount(int value);
  static int DB_WinActive5TargetCount();
  static void DB_WinActive5TargetCount(int value);
  static bool DB_HaoPing1();
  static void DB_HaoPing1(bool value);
  static int DB_SongWild2_3();
  static void DB_SongWild2_3(int value);
  // "Every deal can be won": random deals are checked by the solver and redrawn until winnable.
  static int DB_WinnableDeals();
  static void DB_WinnableDeals(int value);
  static int DB_SongVolcanic24();
  static void DB_SongVolcanic24(int value);
  static bool DB_GoldenGuide();
  static void DB_GoldenGuide(bool value);
  static bool DB_IsOneOpenAddCoinCard();
  static void DB_IsOneOpenAddCoinCard(bool value);
  static bool DB_IsOneBack();
  static void DB_IsOneBack(bool value);
  static bool DB_IsOneAdd3Card();
  static void DB_IsOneAdd3Card(bool value);
  static bool DB_IsOneRed();
  static void DB_IsOneRed(bool value);
  static bool DB_IsOneBlack();
  static void DB_IsOneBlack(bool value);
  static bool DB_IsOneBuyMoreCard();
  static void DB_IsOneBuyMoreCard(bool value);
  static int DB_FreeGoBackCount();
  static void DB_FreeGoBackCount(int value);
  static int DB_FreeBuyMoreCardCount();
  static void DB_FreeBuyMoreCardCount(int value);
  // A bar-terminated list text; its users append to and split it themselves (see ParseBarList).
  static std::string DB_PHBGetRewardCount();
  static void DB_PHBGetRewardCount(std::string_view value);
  static std::string DB_PlayName();  // read only: the social account's name, "Me" by default
  static int DB_LanguageKey();
  static void DB_LanguageKey(int value);
  static int DB_DefEditorLoadLevel();
  static void DB_DefEditorLoadLevel(int value);
  // Whole days added to now by the clock functions; the developer panel is its only writer.
  static int TestDay();
  static void TestDay(int value);

  // ---- Per-day keys (prefix + GetNowTime_Day()) -----------------------------------------------
  static std::string DayKey(std::string_view prefix);
  static bool DB_ReceiveWinActive(bool isSave = false, bool value = false);

  // ---- Keys composed with a number or a name ------------------------------------------------
  // Count of an item (not Coins): adds addCount when non-zero, returns the count. No bound.
  static int DB_Props(PropsType propsType, int addCount = 0);
  static bool DB_SkillOpenState(PropsType propsType, bool isSave = false, bool State = false);
  static bool DB_PlayArrowWarn(PropsType propsType, bool value = false, bool isSave = false);
  static bool DB_SkillArrowWarn(PropsType propsType, bool value = false, bool isSave = false);
  // Stars "f,f,f" of a level of the current family; stores starCount when it is not empty.
  static std::string DB_LevelStar(int level, std::string_view starCount = "");
  static std::string DB_LevelStar(LevelType levelType, int level, std::string_view starCount = "");
  static std::string DB_LevelRedStar(int level, std::string_view starCount = "");
  static int DB_GuideMask(int level, int value = 0, bool isSave = false);
  static int DB_GuideAnim(int level, int value = 0, bool isSave = false);
  static bool DB_IsBuyMapLine(int line, bool value = false, bool isSave = false);
  static int64_t DB_WinActiveEndTime(int num, bool isSave = false, int64_t value = 0);
  // True while GetCurrentSecond() is before the end of win event num.
  static bool WinActiveIsStart(int num);
  static int DB_PHBRedStarCountPlay(bool isSave = false, int value = 0);

  // Bar-terminated integer lists: {3, 7} <-> "3|7|". Parsing drops empty pieces and throws
  // std::invalid_argument on a piece that is not an integer.
  static std::string FormatBarList(const std::vector<int>& values);
  static std::vector<int> ParseBarList(std::string_view text);

  // ---- Level progress ------------------------------------------------------------------------
  // The current level family, kept so that the map and the card table agree. Entering a main
  // family (a or b) also remembers it as the one to resume in at the next start.
  static LevelType DB_LevelType();
  static void DB_LevelType(LevelType value);
  // The last level of `line` (MaxLevel_A ... MaxLevel_D).
  static int MaxLevel(LevelType line);
  // Family letter of DB_LevelType(): "b", "c", "d" for 1, 2, 3, else "a".
  static std::string GetabcdStr();
  // The current family's passed level. The getter reads family d for a family value outside
  // 0..2; the setter stores nothing for a value outside 0..3.
  static int DB_PassLevel();
  static void DB_PassLevel(int value);
  // Named families; setters clamp to 1 ... the family's limit.
  static int DB_PassLevelGame();
  static void DB_PassLevelGame(int value);
  static int DB_PassLevelUI1();
  static void DB_PassLevelUI1(int value);
  static int DB_PassLevelUI2();
  static void DB_PassLevelUI2(int value);
  static int DB_PassLevelUI3();
  static void DB_PassLevelUI3(int value);
  // Last main family used: 0 family a, 1 family b; values above 0 are stored as 1.
  static int DB_MapLastLineIndex();
  static void DB_MapLastLineIndex(int value);
  static bool DB_OnePlayLevel(int level, bool isSave = false, bool value = false);
  // DB_PassLevelUI1 in family b, else DB_PassLevelGame.
  static int GetPassLevelMap();
  // Families a, b: DB_PassLevel; c, d: the passed level of the last main family.
  static int GetLastPassLevel();

  // ---- Map-page index ------------------------------------------------------------------------
  // Counts the level buttons of map pages 1 ... MaxMapNumber ("Prefab/Map0/Map<k>"), then
  // InitMapNumber. Throws when a template is missing or malformed.
  static void LoadMapData();
  // Page k -> level buttons on pages 1 ... k - 1, for pages 1 ... pages. Throws like LoadMapData.
  static std::map<int, int> MapPageStarts(int pages);
  // The sprite of a page's first background tile, empty when it has none. Throws like LoadMapData.
  static std::string MapPageBackground(int page);
  static void InitMapNumber();
  // Levels on the pages before the shown page; the map numbers its buttons from here + 1.
  static int GetStartBtNumber();

  // ---- Booster slots -------------------------------------------------------------------------
  static void InitPropsListObj();
  // Fits the slots to the hazards of the chosen level's tableau.
  static void RestPropsList();
  // The slot scan on its own, for a tableau given as its cards' kinds.
  static void RestPropsList(const std::vector<CardType>& tableauKinds);
  static bool IsUseProps(PropsType type);

  // True when a canvas element is under the screen position (taps there are not for the world).
  static bool IsPointerOverUIObject(tp::Vec2 screenPosition);

  // ---- Clock functions (local time; "now" includes TestDay unless noted) ----------------------
  static int64_t GetCurrentSecond();                          // whole seconds since 0001-01-01 00:00
  static int GetNowDay();                                     // whole days since 1970-01-01 00:00
  static std::string GetTimeStamp();                          // seconds since 1970-01-01, rounded half to even
  static int GetNowTime();                                    // GetTimeStamp as an integer
  static std::string GetNowTime_Day();                        // "yyyyMMdd"
  static std::string GetNowTime_Hours();                      // "HH_mm_ss"
  static int GetNowTime_FF();                                 // "mmssfff" of the time without TestDay, as an integer
  static int64_t GetLongTicks(const tp::DateTime& dateTime);  // seconds since 0001-01-01
  static tp::DateTime GetDateTime(int64_t ticks);
  // A duration as "hh:mm:ss" below one day (either sign), else "dd:hh:mm:ss".
  static std::string FormatIntToStringDate(int64_t time);
};

}  // namespace game
