#pragma once
// Standard Base64 (RFC 4648, with padding), as OBS sends pictures in its data addresses.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace base64 {

// The bytes, or none when the text is not standard Base64 (wrong length or a foreign character).
std::optional<std::vector<std::uint8_t>> decode(std::string_view text);

}  // namespace base64
