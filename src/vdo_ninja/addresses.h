#pragma once
// The guest services' built-in addresses. They are build settings: a build for another guest
// service defines the macros below on the compiler's command line.
#include <string_view>

#ifndef KORVANE_GUEST_SERVICE_HOST
#define KORVANE_GUEST_SERVICE_HOST "guests.korvane.app"
#endif
#ifndef KORVANE_PUBLIC_VDO_NINJA_HOST
#define KORVANE_PUBLIC_VDO_NINJA_HOST "vdo.ninja"
#endif
#ifndef KORVANE_PUBLIC_VDO_NINJA_API_BASE
#define KORVANE_PUBLIC_VDO_NINJA_API_BASE "https://api.vdo.ninja"
#endif

namespace vdo_ninja::addresses {

inline constexpr std::string_view own_host = KORVANE_GUEST_SERVICE_HOST;
inline constexpr std::string_view own_link_base = "https://" KORVANE_GUEST_SERVICE_HOST "/?";
inline constexpr std::string_view own_api_base = "https://" KORVANE_GUEST_SERVICE_HOST "/api";
inline constexpr std::string_view public_host = KORVANE_PUBLIC_VDO_NINJA_HOST;
inline constexpr std::string_view public_link_base = "https://" KORVANE_PUBLIC_VDO_NINJA_HOST "/?";
inline constexpr std::string_view public_api_base = KORVANE_PUBLIC_VDO_NINJA_API_BASE;

}  // namespace vdo_ninja::addresses
