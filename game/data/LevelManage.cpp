/*
 * Loads enciphered level files from the data folder and keeps the last decoded one. GetLevelData
 * settles the letter and number, and GeneralDeserialize then reads the bytes and passes them to
 * LevelFile::Decode. templeveldata, chooseLevel and lastPath form one cache entry and must change
 * together. SetCipher leaves that entry alone, so ClearCache must follow it if a cached level is
 * to be read with the new strings.
 */
#include "game/data/LevelManage.h"

#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "game/data/LevelFile.h"
#include "game/data/UserData.h"

namespace game {

std::shared_ptr<const MyGameData> LevelManage::GetLevelData(int levelID) {
  const std::string letter = UserData::GetabcdStr();
  if (levelID == -1) levelID = UserData::DB_PassLevel();
  if (levelID != chooseLevel || !templeveldata || letter != lastPath) {
    const std::string previousPath = lastPath;
    const int previousLevel = chooseLevel;
    // Set before the load because GeneralDeserialize reads lastPath; the catch restores both
    // fields, so they still describe the level held.
    lastPath = letter;
    chooseLevel = levelID;
    try {
      templeveldata = std::make_shared<const MyGameData>(GeneralDeserialize(levelID));
    } catch (...) {
      lastPath = previousPath;
      chooseLevel = previousLevel;
      throw;
    }
  }
  return templeveldata;
}

// The argument is ignored: the level held is returned, whichever it is.
std::shared_ptr<const MyGameData> LevelManage::GetNowLevelData(int /*levelID*/) {
  if (!templeveldata) return GetLevelData(-1);
  return templeveldata;
}

MyGameData LevelManage::GeneralDeserialize(int levelid) {
  const std::string name = LevelFile::FileName(lastPath, levelid);
  // substr drops the letter, so "a007" is logged as "007".
  tp::Log::Debug("________" + lastPath + "________" + name.substr(lastPath.size()));
  const std::string bytes = loadDataFromAndroid(lastPath, name);
  return LevelFile::Decode(bytes, lastPath + "/" + name, getkey(), getv());
}

std::string LevelManage::loadDataFromAndroid(std::string_view str, std::string_view name) {
  const std::string relative = std::string(str) + "/" + std::string(name);
  auto bytes = tp::DataFolder::ReadBytes(tp::DataFolder::File(relative));
  if (!bytes) throw LevelFileError(relative + ": cannot read the file");
  return std::move(*bytes);
}

std::string LevelManage::loadDataFromLocal(std::string_view name) {
  auto bytes = tp::DataFolder::ReadBytes(tp::DataFolder::File(name));
  if (!bytes) throw LevelFileError(std::string(name) + ": cannot read the file");
  return std::move(*bytes);
}

std::string LevelManage::loadDataFromAssetsios(std::string_view name) {
  tp::Log::Debug("__________loadDataFromAssetsios______" + std::string(name));
  return loadDataFromLocal(name);
}

// nullopt brings back the default string.
void LevelManage::SetCipher(std::optional<std::string> key, std::optional<std::string> vector) {
  keyOverride = std::move(key);
  vectorOverride = std::move(vector);
}

void LevelManage::ClearCache() {
  templeveldata.reset();
  chooseLevel = -1;
  lastPath = "a";
}

std::string LevelManage::getkey() { return keyOverride ? *keyOverride : LevelFile::DefaultKey(); }
std::string LevelManage::getv() { return vectorOverride ? *vectorOverride : LevelFile::DefaultVector(); }

}  // namespace game
