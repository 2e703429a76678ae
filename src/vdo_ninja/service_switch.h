#pragma once
// The emergency switch to plain VDO.Ninja: KORVANE_GUEST_SERVICE set to "vdoninja" or the
// public site's domain name (any case, spaces around ignored) asks for it.
#include <optional>
#include <string_view>

namespace vdo_ninja {

bool plain_vdo_ninja_requested();
// The same rule for a given value of the variable (none: not set).
bool plain_vdo_ninja_requested_by(std::optional<std::string_view> value);

}  // namespace vdo_ninja
