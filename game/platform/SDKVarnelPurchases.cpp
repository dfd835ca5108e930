// The bridge's purchases: the catalogue and its prices, asking the store, the purchases waiting,
// and the store's callbacks that grant a delivery once or end a request.
#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/PreferenceStore.h"
#include "game/data/DataShop.h"
#include "game/data/RecordBatch.h"
#include "game/data/RecordKeys.h"
#include "game/data/UserData.h"
#include "game/platform/PlatformSettings.h"
#include "game/platform/SDKVarnel.h"
#include "game/platform/SDKVarnelShared.h"

namespace game {

// ---- Catalogue --------------------------------------------------------------------------------

const std::array<std::pair<const char*, const char*>, 34> SDKVarnel::kCatalogue{{
    {"varnel.tripeaks.1", "$3.99"},
    {"varnel.tripeaks.2", "$18.99"},
    {"varnel.tripeaks.3", "$35.99"},
    {"varnel.tripeaks.coins.1", "$1.99"},
    {"varnel.tripeaks.coins.2", "$3.99"},
    {"varnel.tripeaks.coins.3", "$8.99"},
    {"varnel.tripeaks.coins.4", "$17.99"},
    {"varnel.tripeaks.coins.5", "$29.99"},
    {"varnel.tripeaks.coins.6", "$48.99"},
    {"varnel.tripeaks.coins.7", "$74.99"},
    {"varnel.tripeaks.coins.8", "$94.99"},
    {"varnel.tripeaks.wild.1", "$1.99"},
    {"varnel.tripeaks.wild.2", "$4.99"},
    {"varnel.tripeaks.times.1", "$0.99"},
    {"varnel.tripeaks.times.2", "$2.99"},
    {"varnel.tripeaks.christmas.1", "$9.99"},
    {"varnel.tripeaks.christmas.2", "$19.99"},
    {"varnel.tripeaks.wild.3", "$9.99"},
    {"varnel.tripeaks.wild.4", "$19.99"},
    {"varnel.tripeaks.wild.5", "$29.99"},
    {"varnel.tripeaks.wild.6", "$49.99"},
    {"varnel.tripeaks.wild.7", "$74.99"},
    {"varnel.tripeaks.wild.8", "$94.99"},
    {"varnel.tripeaks.joker.1", "$3.99"},
    {"varnel.tripeaks.joker.2", "$9.99"},
    {"varnel.tripeaks.joker.3", "$19.99"},
    {"varnel.tripeaks.joker.4", "$29.99"},
    {"varnel.tripeaks.joker.5", "$49.99"},
    {"varnel.tripeaks.joker.6", "$59.99"},
    {"varnel.tripeaks.joker.7", "$74.99"},
    {"varnel.tripeaks.joker.8", "$94.99"},
    {"varnel.tripeaks.open.1", "$0.99"},
    {"varnel.tripeaks.open.2", "$1.99"},
    {"varnel.tripeaks.open.3", "$2.99"},
}};

namespace {

// A table cell as a whole number; anything else counts as nothing granted.
int CellInt(const std::string& cell) {
  int value = 0;
  auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
  return ec == std::errc() && end == cell.data() + cell.size() ? value : 0;
}

std::string JoinPending(const std::vector<std::string>& ids) {
  std::string text;
  for (const std::string& id : ids) text += id + "|";
  return text;
}

}  // namespace

void SDKVarnel::FillCatalogue() {
  for (const auto& [id, price] : kCatalogue) payPrice[id] = price;
}

// ---- Purchases and prices ---------------------------------------------------------------------

bool SDKVarnel::HasStore() const {
  if (PlatformSettings::IsAndroid()) return CanCallHost();
  return !PlatformSettings::IsIOS() && PlatformSettings::IsDevelopmentBuild();
}

void SDKVarnel::Pay(const std::string& skuID) {
  if (!IsCatalogueProduct(skuID)) {
    tp::Log::Warning("SDKVarnel: purchase of a product outside the catalogue refused");
    return;
  }
  if (PlatformSettings::IsAndroid()) {
    if (!CanCallHost()) {
      Notice(kPurchasesNotAvailable);
      return;
    }
    Upmylog("clickpay", skuID);
    if (!AddPendingPurchase(skuID)) return;
    androidjava->Call("varnel_Pay", {skuID});
  } else if (PlatformSettings::IsIOS()) {
    // No store of this platform is wired in: nothing to ask.
  } else if (PlatformSettings::IsDevelopmentBuild()) {
    // A desktop build for development has no store: the purchase succeeds at once.
    if (AddPendingPurchase(skuID)) VarnelPaySuccessCallBack(skuID);
  } else {
    Notice(kNoStoreInThisBuild);
  }
}

std::vector<std::string> SDKVarnel::PendingPurchases() {
  std::vector<std::string> ids;
  for (std::string& id : bridge::Split(bridge::Prefs().GetString(kPendingKey, ""), '|'))
    if (!id.empty()) ids.push_back(std::move(id));
  return ids;
}

bool SDKVarnel::AddPendingPurchase(const std::string& skuID) {
  std::vector<std::string> ids = PendingPurchases();
  ids.push_back(skuID);
  const size_t failed = bridge::Prefs().FailedWrites();
  bridge::Prefs().SetString(kPendingKey, JoinPending(ids));
  if (bridge::Prefs().FailedWrites() == failed) return true;
  // No payment is asked for while the record cannot say that one is coming.
  Instance->Notice(RecordBatch::kSaveFailedKey);
  return false;
}

std::string SDKVarnel::GetPayPrice(const std::string& paykeys) {
  std::string label = bridge::Prefs().GetString(paykeys, "");
  return label.empty() ? "$..." : label;
}

bool SDKVarnel::IsCatalogueProduct(std::string_view productId) {
  for (const auto& entry : kCatalogue)
    if (productId == entry.first) return true;
  return false;
}

std::vector<std::string> SDKVarnel::GrantedOrders() {
  std::vector<std::string> ids;
  for (std::string& id : bridge::Split(bridge::Prefs().GetString(kGrantedOrdersKey, ""), '|'))
    if (!id.empty()) ids.push_back(std::move(id));
  return ids;
}

void SDKVarnel::VarnelPaySuccessCallBack(const std::string& payload) {
  // "productId" or "productId#orderId". Every payment the store delivers is granted once: by its
  // order id when the store names one (so a delivery after a failure, a cancel, a restart or with
  // nothing asked is paid, and a repeat is not), else against a purchase the player asked for.
  const size_t hash = payload.find('#');
  const std::string skuID = payload.substr(0, hash);
  const std::string order = hash == std::string::npos ? std::string() : payload.substr(hash + 1);
  if (!IsCatalogueProduct(skuID)) {
    tp::Log::Warning("SDKVarnel: purchase success for a product outside the catalogue ignored");
    return;
  }
  if (hash != std::string::npos && (order.empty() || order.find('|') != std::string::npos)) {
    tp::Log::Warning("SDKVarnel: purchase success with a malformed order id ignored");
    return;
  }
  RecordBatch::Recover();
  std::vector<std::string> pending = PendingPurchases();
  auto asked = std::find(pending.begin(), pending.end(), skuID);
  std::vector<std::string> granted = GrantedOrders();
  if (!order.empty()) {
    if (std::find(granted.begin(), granted.end(), order) != granted.end()) {
      tp::Log::Warning("SDKVarnel: purchase " + skuID + " of an order granted already ignored");
      return;
    }
    granted.push_back(order);
  } else if (asked == pending.end()) {
    tp::Log::Warning("SDKVarnel: purchase success for " + skuID +
                     " without an order id that is not waiting (not asked for, or paid already) ignored");
    return;
  }
  if (asked != pending.end()) pending.erase(asked);
  const DataShop& shop = DataShop::Instance();
  int row = shop.GetKeyAndType(std::string_view(skuID));
  if (!PlatformSettings::IsIOS()) {
    if (skuID == "varnel.tripeaks.christmas.1") row = 29;
    if (skuID == "varnel.tripeaks.christmas.2") row = 30;
  }
  // The grant, the line it opens and the end of the wait land together, so a kill pays once.
  RecordBatch batch;
  batch.Int(keys::kPayRemember, 1);
  RewardMap reward;
  for (int n = 0; n <= 10; ++n) {
    auto column = static_cast<DataShopType>(static_cast<int>(DataShopType::RewardIndex0) + n);
    int amount = CellInt(shop.GetKeyAndType(row, column));
    if (amount <= 0) continue;
    auto type = static_cast<PropsType>(n);
    reward[type] = amount;
    batch.Credit(type, amount);
  }
  const int line = row >= 31 && row <= 33 ? row - 30 : 0;
  if (line) batch.Int(keys::IsBuyMapLine(line), 1);
  // The limited-time offer sells its first product once a day.
  if (skuID == "varnel.tripeaks.times.1") batch.Int(keys::PaidOn(UserData::GetNowTime_Day(), skuID), 1);
  batch.Str(kPendingKey, JoinPending(pending));
  if (!order.empty()) batch.Str(kGrantedOrdersKey, JoinPending(granted));
  // Not saved: nothing is granted or shown, the purchase stays waiting and its order unpaid, so
  // the store's next delivery of it pays.
  if (!batch.Commit()) return;
  Upmylog("payok", skuID);
  for (const auto& [type, amount] : reward) AaddResourceEventWithFlowType(1, CurrencyName(type), amount, "内购", skuID);
  if (line && bridge::MapLineBought()) bridge::MapLineBought()(line);
  if (reward.empty()) {
    tp::Log::Warning("SDKVarnel: shop row " + std::to_string(row) + " grants nothing");
    return;
  }
  bridge::RewardOpener()(reward);
}

void SDKVarnel::VarnelPayFailureCallBack(const std::string& skuID) {
  // The request is over: a success reported for it afterwards pays nothing.
  std::vector<std::string> pending = PendingPurchases();
  auto asked = std::find(pending.begin(), pending.end(), skuID);
  if (asked == pending.end()) return;
  pending.erase(asked);
  bridge::Prefs().SetString(kPendingKey, JoinPending(pending));
}

void SDKVarnel::SDK_SetPrices(const std::string& key) {
  for (const std::string& entry : bridge::Split(key, '|')) {
    if (entry.size() <= 4) continue;
    std::vector<std::string> pieces = bridge::Split(entry, '#');
    if (pieces.size() < 2) {
      tp::Log::Warning("SDKVarnel: SDK_SetPrices entry without \"#\" ignored");
      continue;
    }
    // Only our own products: the entry names a preference key, which must not be any other.
    if (!IsCatalogueProduct(pieces[0])) {
      tp::Log::Warning("SDKVarnel: SDK_SetPrices entry for an unknown product ignored");
      continue;
    }
    bridge::Prefs().SetString(pieces[0], pieces[1]);
  }
}

}  // namespace game
