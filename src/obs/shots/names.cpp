/*
 * Builds the names of a shot's OBS sources from its id and name, and decides whether the shot
 * shows under its stored input name or under one view source per side. The names are plain
 * functions of their arguments; the one shared state is the view_kind flag, which must be set
 * before shot_source_names can answer with view names.
 */
#include "obs/shots/names.h"

#include "obs/shots/stand_in_input.h"

#include "base/unicode_text.h"
#include "show_records/text_limits.h"

#include <algorithm>
#include <atomic>

namespace obs {
namespace {

// Atomic so that it can be set on one thread and read on another; until it is set, no shot uses
// view sources.
std::atomic<bool> view_kind{false};


// OBS names a source by the whole text and every request about it carries it: the shot's name
// goes in at most as long as a show keeps a name.
std::string with_name(std::string base, std::string_view name) {
    // Trimmed again after the cut, which can leave a space at the end. A name of blanks adds
    // nothing, not even the dash.
    auto clean = trimmed(unicode_text::head(trimmed(name), show::longest_name));
    if (!clean.empty()) {
        base += " \xE2\x80\x94 ";  // " — "
        base += clean;
    }
    return base;
}

}  // namespace

// Writes the high half of each byte first: bytes 0a 3f 00 c1 give "0a3f00c1".
std::string short_id(const ShotId& id) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < 4; ++i) {
        text += digits[id[i] >> 4];
        text += digits[id[i] & 0x0F];
    }
    return text;
}

bool short_id_collides(const ShotId& id, std::span<const ShotId> existing) {
    auto mine = short_id(id);
    // The id itself may be in the list; only a different id counts as a collision.
    return std::any_of(existing.begin(), existing.end(),
                       [&](const ShotId& other) { return other != id && short_id(other) == mine; });
}

std::string shot_input_name(const ShotId& id, std::string_view name) { return with_name("shot-" + short_id(id), name); }

std::string shot_background_input_name(const ShotId& id, std::string_view name) {
    return with_name("shot-" + short_id(id) + "-bg", name);
}

std::string shot_portrait_input_name(const ShotId& id) { return "shot-" + short_id(id) + " \xC2\xB7 9:16"; }

std::string shot_side_input_name(const ShotId& id, std::uint8_t side) {
    return "shot-" + short_id(id) + " view " + (side == 0 ? "A" : "B");
}

void set_view_kind_available(bool available) { view_kind.store(available); }
bool view_kind_available() { return view_kind.load(); }

bool shot_uses_shared_view(const ObsShot& shot) {
    if (!view_kind_available() || shot.input_name.empty() || shot.source_ref.empty()) return false;
    if (shot.source_type != show::SourceType::Camera) return false;  // guest pages need a browser source
    if (is_stand_in_ref(shot.source_ref)) return !ptz::stand_in_picture().has_value();
    return true;
}

std::vector<std::string> shot_source_names(const ObsShot& shot, std::span<const std::uint8_t> sides) {
    if (!shot_uses_shared_view(shot)) return {shot.input_name};
    std::vector<std::string> names;
    // Built from the shot's own id, so two shots sharing one input still have separate view
    // sources.
    for (auto side : sides) names.push_back(shot_side_input_name(shot.id, side));
    return names;
}

bool is_shot_input_name(std::string_view name) { return name.substr(0, 5) == "shot-"; }

}  // namespace obs
