// What kind of build this is, as explicit settings (not compile-time switches), so the tests can
// run the Android paths of the bridge on a desktop against a fake host.
#pragma once

namespace game {

enum class PlatformKind { Android, IOS, Other };

struct PlatformSettings {
  PlatformKind platform = PlatformKind::Other;
  // A desktop build for development (`--developer` without a host): a rewarded video counts as
  // watched and a purchase succeeds at once. Without it and without a host there are neither.
  bool developmentBuild = true;

  static PlatformSettings& Current() {
    static PlatformSettings settings;
    return settings;
  }
  static bool IsAndroid() { return Current().platform == PlatformKind::Android; }
  static bool IsIOS() { return Current().platform == PlatformKind::IOS; }
  static bool IsDevelopmentBuild() { return Current().developmentBuild; }
};

}  // namespace game
