// Several record writes that must land together: a claim's reward and the mark that it was
// claimed, a spin's price and its prize. The preference store writes one key at a time, so the
// batch is first written whole under one key (one atomic write), then applied key by key, then
// dropped. A process killed in between leaves the batch behind, and Recover applies it again at
// the next start; every entry is an absolute value, so applying twice changes nothing.
//
// A batch the store cannot take (a full disk) changes nothing: Commit answers false, the player
// is told that progress cannot be saved, and the caller shows nothing as done, so the claim,
// the prize or the purchase is still there to take once the store writes again.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/Types.h"
#include "game/data/RecordKeys.h"

namespace game {

class RecordBatch {
 public:
  static constexpr std::string_view kJournalKey = keys::kPendingRecordBatch;

  // Keys come from the records' named keys (RecordKeys.h, a feature's ...Record.h).
  RecordBatch& Int(std::string_view key, int value);
  RecordBatch& Time(std::string_view key, int64_t value);
  RecordBatch& Str(std::string_view key, std::string value);
  // Adds `amount` of an item (coins included) to what the record holds now, or to what an
  // earlier entry of this batch already set.
  RecordBatch& Credit(PropsType type, int amount);
  // True when the batch is in the record (applied, or kept whole for the next start to finish).
  [[nodiscard]] bool Commit();
  // Told when a batch could not be saved; by default nothing (the game opens its notice).
  static void SetSaveFailedNotice(std::function<void()> notice);
  static constexpr const char* kSaveFailedKey = "Progress cannot be saved";

  // While one lives, every write of the record goes into `batch` instead of the store, and reads
  // see those writes: code that writes through the record's own accessors (which know their
  // keys) fills a batch that way. Commit the batch after the capture has ended.
  class Capture {
   public:
    explicit Capture(RecordBatch& batch);
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
  };

  // Finishes a batch left half-written by a killed process; nothing when there is none.
  static void Recover();
  // The record key of an item's count.
  static std::string ItemKey(PropsType type);

 private:
  struct Entry {
    std::string key;
    bool isString;
    int value;
    std::string text;
  };
  Entry* Find(std::string_view key);
  std::vector<Entry> entries_;
  friend class CapturingStore;
};

}  // namespace game
