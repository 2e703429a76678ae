#pragma once
// What a travel-pack worker reports before each file: (files done, files in all, the file).
#include <cstdint>
#include <functional>
#include <string>

namespace travel_pack {

using Progress = std::function<void(std::uint64_t, std::uint64_t, const std::string&)>;

}  // namespace travel_pack
