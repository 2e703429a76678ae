#pragma once
// What the show form holds while it is open.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

// The show form: a new show ("New show"), naming the untitled show ("Save show") or editing a
// saved one ("Edit show"). Never written to disk itself.
struct ShowForm {
    std::string name;
    std::vector<std::uint8_t> days;  // weekdays, 0 Sunday … 6 Saturday, ascending, no repeats
    std::optional<std::filesystem::path> editing;
    std::uint32_t hour = 10;  // 0..23
    std::uint32_t minute = 0;
    std::int32_t year = 2020;
    std::uint32_t month = 1;
    std::uint32_t day = 1;
    bool weekly = true;
    bool start_empty = true;
    bool save_mode = false;
    bool unscheduled = false;
    bool portrait = false;
    std::uint8_t color = 0;
    bool operator==(const ShowForm&) const = default;
};

}  // namespace app
