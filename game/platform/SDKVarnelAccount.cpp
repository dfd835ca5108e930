// The bridge's rating page and social account: login, share, the account's fields from the host,
// and the loop that downloads the account's picture.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Sequence.h"
#include "engine/core/Log.h"
#include "engine/store/PreferenceStore.h"
#include "game/data/RecordKeys.h"
#include "game/platform/ImageDownloader.h"
#include "game/platform/PictureDecoder.h"
#include "game/platform/PlatformSettings.h"
#include "game/platform/SDKVarnel.h"
#include "game/platform/SDKVarnelShared.h"

namespace game {

namespace {

// Edits its own copy and resumes after the inserted text, so a replacement that contains the
// searched text cannot loop. The searched text must not be empty, since an empty one matches at
// every position.
std::string ReplaceAll(std::string text, std::string_view what, std::string_view with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

// Only web addresses are fetched: the stored address comes from outside.
bool IsWebAddress(const std::string& address) {
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test. It is case-sensitive.
  return address.rfind("https://", 0) == 0 || address.rfind("http://", 0) == 0;
}

}  // namespace

// ---- Rating and the social account ------------------------------------------------------------

void SDKVarnel::haoping1() {
  if (CanCallHost()) androidjava->Call("varnel_haoping", {});
}
void SDKVarnel::haoping2() {
  if (CanCallHost()) androidjava->Call("varnel_haoping2", {});
}
// Without a host the answer is true, so PictureLoop still tries a stored picture address there.
bool SDKVarnel::fbloginstates() { return CanCallHost() ? androidjava->CallBool("fbcheckloginstate", {}) : true; }
void SDKVarnel::ClickLogin() {
  if (CanCallHost()) androidjava->Call("fblogin", {});
}
void SDKVarnel::ClickOut() {
  if (CanCallHost()) androidjava->Call("fbloginout", {});
}
void SDKVarnel::clickfbshare() {
  if (CanCallHost()) androidjava->Call("fbshare", {});
}
void SDKVarnel::clickfbask() {
  if (CanCallHost()) androidjava->Call("fbask", {});
}
int SDKVarnel::GETDEBUG() {
  if (CanCallHost()) return androidjava->CallInt("DebugVarnel", {});
  // Without a host, iOS answers 0 until the iosdebug callback has set the field to 1; other
  // platforms answer 1.
  return PlatformSettings::IsIOS() ? iosdebugint : 1;
}

void SDKVarnel::SDKFBinfo(const std::string& str) {
  // A dash separates the fields, so a dash inside one travels as "Varnel" and is put back below:
  // "7-AVarnelB-x-y-z" stores the id "7" and the name "A-B". The third field is not stored.
  std::vector<std::string> f = bridge::Split(str, '-');
  // Checked before anything is written, so a short payload leaves the stored account as it was.
  // Fields beyond the fifth are ignored.
  if (f.size() < 5) {
    // The fields are account data: say how many came, not what they were.
    tp::Log::Warning("SDKVarnel: SDKFBinfo with " + std::to_string(f.size()) + " fields instead of 5 ignored");
    return;
  }
  bridge::Prefs().SetString(keys::kSdkFbId, f[0]);
  bridge::Prefs().SetString(keys::kSdkFbName, ReplaceAll(f[1], "Varnel", "-"));
  bridge::Prefs().SetString(keys::kSdkFbImage, ReplaceAll(f[3], "Varnel", "-"));
  bridge::Prefs().SetString(keys::kSdkFbLink, ReplaceAll(f[4], "Varnel", "-"));
}

// ---- The picture loop -------------------------------------------------------------------------

tp::Coroutine SDKVarnel::PictureLoop() {
  // A pass that asks for a download takes about 3 seconds (1+1+1); one with nothing to fetch takes
  // about 62 (1+60+1).
  for (;;) {
    co_await tp::Wait(1.0);
    std::string address;
    // Read afresh on each pass, so an address that SDKFBinfo stores later is picked up. It stays
    // empty when logged out or once the picture is there, which leads to the long wait.
    if (fbloginstates() && fbimage2dSprite.Empty()) address = bridge::Prefs().GetString(keys::kSdkFbImage, "");
    if (address.size() > 10) {
      StartPictureDownload(ReplaceAll(address, "@", ":"));
      co_await tp::Wait(1.0);
    } else {
      co_await tp::Wait(60.0);
    }
    co_await tp::Wait(1.0);
  }
}

void SDKVarnel::StartPictureDownload(const std::string& address) {
  if (downloading_) return;  // one at a time: the loop asks again every few seconds
  ImageDownloader* downloader = ImageDownloader::Current();
  if (!downloader) {
    // The flag keeps this to one line per bridge, since the loop comes back every few seconds.
    if (!noDownloaderLogged_) tp::Log::Info("SDKVarnel: this build cannot download the social picture");
    noDownloaderLogged_ = true;
    return;
  }
  if (!IsWebAddress(address)) {
    tp::Log::Warning("SDKVarnel: the social picture address is not a web address; not fetched");
    return;
  }
  // Set before the request: if the callback ran before Download returned, setting it afterwards
  // would leave it true and block later downloads.
  downloading_ = true;
  // The download may outlast the bridge, so the callback holds a reference it can test instead of
  // a bare this.
  tp::ComponentRef<SDKVarnel> self(this);
  downloader->Download(address, [self](std::optional<std::vector<uint8_t>> bytes) {
    if (!self.Alive()) return;
    SDKVarnel& bridge = *self.Get();
    // Cleared before the result is looked at, so a failed download or an undecodable picture still
    // lets the loop try again.
    bridge.downloading_ = false;
    if (!bytes) {
      tp::Log::Warning("SDKVarnel: the social picture download failed; trying again later");
      return;
    }
    // A picture that does not decode leaves the sprite empty, and that is what makes PictureLoop
    // ask again.
    if (auto texture = PictureDecoder::Decode(*bytes)) bridge.fbimage2dSprite = tp::Sprite::Whole(std::move(texture));
  });
}

}  // namespace game
