#pragma once
// The maker's web service as the program ships it. The origin is a setting with this default;
// tests and private builds point it elsewhere (an empty origin sends nothing).
#include <string_view>

namespace maker_service {

inline constexpr std::string_view default_api_origin = "https://api.korvane.app";
// Where the operator can mail a saved diagnostics report when sending fails.
inline constexpr std::string_view support_email = "support@korvane.app";

}  // namespace maker_service
