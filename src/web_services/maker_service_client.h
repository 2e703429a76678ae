#pragma once
// The maker's web service as the program ships it. The origin has this default; tests and
// private builds point it elsewhere with KORVANE_API_ORIGIN (an empty origin sends nothing).
#include <string>
#include <string_view>

namespace maker_service {

inline constexpr std::string_view default_api_origin = "https://api.korvane.app";
// Where the operator can mail a saved diagnostics report when sending fails.
inline constexpr std::string_view support_email = "support@korvane.app";

// The origin of this run: KORVANE_API_ORIGIN when it is set (even empty), else the default.
std::string api_origin();

}  // namespace maker_service
