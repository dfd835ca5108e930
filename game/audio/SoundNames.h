// Every sound the game plays, by the name its clip carries in the data folder ("myMP3/<name>.wav").
// Game code plays these constants, and the content test checks each one has a clip.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace game::Sound {

inline constexpr std::string_view kButton = "按钮";
inline constexpr std::string_view kMismatch = "切换牌失败";
inline constexpr std::string_view kStockFlip = "翻牌";
inline constexpr std::string_view kUndo = "回退一张牌";
inline constexpr std::string_view kWildBoughtUsed = "切牌-------第1";
inline constexpr std::string_view kDeal = "连续发牌音效";
inline constexpr std::string_view kLevelStart = "进入游戏 加载牌";
inline constexpr std::string_view kAddCards = "加三张和5张牌的时候";
inline constexpr std::string_view kSkillRemove = "技能牌消除的时候";
inline constexpr std::string_view kWildSkill = "万能卡技能";
inline constexpr std::string_view kWildAny = "通配任意牌";
inline constexpr std::string_view kBreakWeb = "飞牌打破网子";
inline constexpr std::string_view kCardSpinFly = "扑克牌飞行声音旋转";
inline constexpr std::string_view kBombBeep = "爆炸前的提示";
inline constexpr std::string_view kBombExplode = "炸弹爆炸失败了";
inline constexpr std::string_view kBombExplodeAlt = "炸弹爆炸失败了 备选";
inline constexpr std::string_view kLose = "失败";
inline constexpr std::string_view kWinNear = "胜利预备";
inline constexpr std::string_view kWin = "胜利音效";
inline constexpr std::string_view kCoinsPop = "金币弹出得到金币";
inline constexpr std::string_view kCoinFly = "胜利弹金币";
inline constexpr std::string_view kCoinArrive = "加金币到左上角的时候";
inline constexpr std::string_view kReward = "领取奖励声音";
inline constexpr std::string_view kCoinCardCollect = "金币类型卡牌收集音效";

// "切牌combo (n)": the streak sounds, rising with n.
inline constexpr int kComboCount = 17;
std::string Combo(int n);
// "翻牌翻不动的时候n", n = 1 or 2: the refusal sounds.
inline constexpr int kRefusalCount = 2;
std::string Refusal(int n);
// "胜利面板星星n", n = 1 to 3: a star shown on the win or lose screen.
inline constexpr int kWinStarCount = 3;
std::string WinStar(int n);

inline constexpr std::string_view kMusicMap = "地图界面";
inline constexpr std::string_view kMusicTable = "游戏中";
inline constexpr std::string_view kMusicLottery = "抽奖音乐";

std::vector<std::string> AllEffects();
std::vector<std::string> AllMusic();

}  // namespace game::Sound
