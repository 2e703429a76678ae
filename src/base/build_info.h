#pragma once
// Facts of this build that appear in texts the program writes.
#include <string_view>

namespace build_info {

inline constexpr std::string_view version = KORVANE_VERSION;
inline constexpr std::string_view product = "Korvane";
inline constexpr std::string_view os_name = "linux";
#if defined(__x86_64__)
inline constexpr std::string_view arch = "x86_64";
#elif defined(__aarch64__)
inline constexpr std::string_view arch = "aarch64";
#else
inline constexpr std::string_view arch = "unknown";
#endif
// Whether this build can monitor NDI (it loads the NDI runtime when one is installed).
inline constexpr bool ndi_monitoring = true;

}  // namespace build_info
