/*
 * Builds the names of a shot's OBS inputs from the start of its identifier and, for the main and
 * background inputs, its own name. fresh_id keeps those starts apart among the identifiers it is
 * given.
 */
#include "show_records/live/shot_names.h"

#include "base/unicode_text.h"

#include <algorithm>

namespace shot {

// Two hex digits for each of the first four bytes, high half first: 1f a0 03 c4 gives "1fa003c4".
std::string short_id(const app::ShotId& id) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < 4; ++i) {
        text += digits[id.bytes[i] >> 4];
        text += digits[id.bytes[i] & 0x0f];
    }
    return text;
}

namespace {
std::string name_with_suffix(std::string base, std::string_view name) {
    const auto trimmed = unicode_text::trim(name);
    // A blank name adds nothing, so no dash is left dangling.
    if (!trimmed.empty()) {
        base += " \u2014 ";
        base += trimmed;
    }
    return base;
}
}  // namespace

std::string input_name(const app::ShotId& id, std::string_view name) { return name_with_suffix("shot-" + short_id(id), name); }

std::string background_input_name(const app::ShotId& id, std::string_view name) {
    return name_with_suffix("shot-" + short_id(id) + "-bg", name);
}

std::string portrait_input_name(const app::ShotId& id) { return "shot-" + short_id(id) + " \u00b7 9:16"; }

app::ShotId fresh_id(std::span<const app::ShotId> taken) {
    for (;;) {
        auto id = app::ShotId::new_v4();
        const auto prefix = short_id(id);
        // Compares the short forms, not whole identifiers, because only those eight digits reach
        // the input names.
        if (std::none_of(taken.begin(), taken.end(), [&](const app::ShotId& other) { return short_id(other) == prefix; }))
            return id;
    }
}

}  // namespace shot
