// Settings fixed when the game is built (see the CMake cache), readable at run time.
#pragma once

namespace tp::BuildSettings {
inline constexpr const char* kLevelKey = TP_LEVEL_KEY_DEFAULT;
inline constexpr const char* kLevelVector = TP_LEVEL_IV_DEFAULT;
inline constexpr const char* kTermsUrl = TP_TERMS_URL_DEFAULT;
inline constexpr const char* kPrivacyUrl = TP_PRIVACY_URL_DEFAULT;
inline constexpr const char* kSupportMail = TP_SUPPORT_MAIL_DEFAULT;
}  // namespace tp::BuildSettings
