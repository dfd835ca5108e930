/*
 * Registers the daily features in one fixed sequence, after pending reward writes have been dealt
 * with.
 */
#include "game/features/DailyFeatures.h"

#include "game/data/RecordBatch.h"
#include "game/features/events/Events.h"
#include "game/features/freecoins/FreeCoins.h"
#include "game/features/lottery/LotteryManage.h"
#include "game/features/shop/BuyMapUI.h"
#include "game/features/shop/ShopOffers.h"
#include "game/features/signin/Qiandao_KaPaiUI.h"
#include "game/features/wheel/ZhuanPan.h"
#include "game/screens/ShopUI.h"

namespace game {

void RegisterDailyFeatures() {
  // Replays the journal of a batch that was saved but not fully applied; with no journal it
  // returns at once.
  RecordBatch::Recover();
  RegisterSignIn();
  RegisterWheelScene();
  RegisterFreeCoins();
  RegisterLotteryScene();
  RegisterEvents();
  RegisterShop();
  RegisterShopOffers();
  RegisterBuyMap();
}

}  // namespace game
