/*
 * Sets the scale filter of a scene's items in one pass on OBS's UI thread. The request handler
 * checks the scene name, parses the id list and fills a Work, which travels as the void pointer
 * through the UI thread call and the item enumeration and comes back with counts and outcome
 * flags. The handler turns those into the reply.
 */
#include "scale_filter.h"

#include "core.h"
#include "ffi_guard.h"
#include "host_fns.h"
#include "metering.h"
#include "obs_data.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace scale_filter {
namespace {

namespace scale_host {
KORVANE_HOST_FN(obs_get_source_by_name);
KORVANE_HOST_FN(obs_source_release);
KORVANE_HOST_FN(obs_scene_from_source);
KORVANE_HOST_FN(obs_scene_enum_items);
KORVANE_HOST_FN(obs_sceneitem_get_id);
KORVANE_HOST_FN(obs_sceneitem_get_scale_filter);
KORVANE_HOST_FN(obs_sceneitem_set_scale_filter);
}  // namespace scale_host

// Carries the input one way and the result the other. missing (libobs functions not found) and
// found (the name led to a scene) stay apart so that the handler can give each failure its own
// error.
struct Work {
    std::vector<std::int64_t> ids;
    std::string scene;
    std::int64_t items = 0;
    std::int64_t changed = 0;
    bool found = false;
    bool missing = false;
};

// Returns a view into the caller's text, so it lives no longer than that text. Text of whitespace
// alone gives an empty view; for " 12 " first is 1 and last is 2, so 2 characters are kept.
std::string_view trimmed(std::string_view text) {
    const char* space = " \t\n\r\f\v";
    auto first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    auto last = text.find_last_not_of(space);
    return text.substr(first, last - first + 1);
}

bool each_item(obs_scene_t*, obs_sceneitem_t* item, void* param) {
    return metering::ffi_guard("scale_filter::each_item", true, [&] {
        auto* work = static_cast<Work*>(param);
        auto get_id = scale_host::obs_sceneitem_get_id.get();
        auto get_filter = scale_host::obs_sceneitem_get_scale_filter.get();
        auto set_filter = scale_host::obs_sceneitem_set_scale_filter.get();
        if (!work || !get_id || !get_filter || !set_filter) return false;
        // obs_scene_enum_items does not go into groups, so a group counts as one item.
        work->items += 1;
        // With ids {2, 3} and scene items 2 and 5, item 2 gets Lanczos and item 5 none; id 3
        // matches nothing and is passed over.
        bool listed = std::find(work->ids.begin(), work->ids.end(), get_id(item)) != work->ids.end();
        obs_scale_type wanted = listed ? OBS_SCALE_LANCZOS : OBS_SCALE_DISABLE;
        // Writes only a real change, so repeating a request reports 0 changed and logs nothing.
        if (get_filter(item) != wanted) {
            set_filter(item, wanted);
            work->changed += 1;
        }
        return true;
    });
}

void set_on_ui_thread(void* param) {
    metering::ffi_guard("scale_filter::set_on_ui_thread", [&] {
        auto* work = static_cast<Work*>(param);
        if (!work) return;
        auto by_name = scale_host::obs_get_source_by_name.get();
        auto release = scale_host::obs_source_release.get();
        auto scene_of = scale_host::obs_scene_from_source.get();
        auto enum_items = scale_host::obs_scene_enum_items.get();
        // The three item functions are checked here as well, though only each_item calls them: a
        // lack is then reported as missing before any item has changed.
        if (!by_name || !release || !scene_of || !enum_items || !scale_host::obs_sceneitem_get_id.get() ||
            !scale_host::obs_sceneitem_get_scale_filter.get() || !scale_host::obs_sceneitem_set_scale_filter.get()) {
            work->missing = true;
            return;
        }
        obs_source_t* source = by_name(work->scene.c_str());
        if (!source) return;
        // A source that is no scene leaves found false, just as an unknown name does, and both are
        // answered with "no such scene".
        if (obs_scene_t* scene = scene_of(source)) {
            work->found = true;
            enum_items(scene, each_item, work);
        }
        // Gives back the reference that the lookup by name took, whether or not the source was a
        // scene.
        release(source);
    });
}

void handle_set_scale_filters_impl(obs_data_t* request, obs_data_t* reply) {
    Work work;
    work.scene = obsdata::get_string(request, "scene").value_or("");
    // The lookup takes a C string, which ends at the first NUL: "A\0B" would otherwise act on
    // scene "A".
    if (work.scene.find('\0') != std::string::npos) return obsdata::reply_error(reply, "invalid scene name");
    if (work.scene.empty()) return obsdata::reply_error(reply, "no scene named");
    // With the list absent or empty no id is listed, so every item of the scene goes back to no
    // scale filter.
    work.ids = parse_ids(obsdata::get_string(request, "lanczos").value_or(""));
    if (!metering::run_on_ui_thread(set_on_ui_thread, &work))
        return obsdata::reply_error(reply, metering::ui_thread_failure());
    if (work.missing) return obsdata::reply_error(reply, "required libobs symbols unavailable");
    if (!work.found) return obsdata::reply_error(reply, "no such scene");
    if (work.changed > 0)
        core::log_line("scale filters: " + std::to_string(work.changed) + " of " + std::to_string(work.items) +
                       " items changed in '" + work.scene + "'");
    obsdata::set_bool(reply, "ok", true);
    obsdata::set_int(reply, "items", work.items);
    obsdata::set_int(reply, "changed", work.changed);
}

}  // namespace

// Order and duplicates are kept, which does no harm as the list is only searched. "4, x,5," gives
// 4 and 5: "x" fails to parse and the piece after the last comma is empty.
std::vector<std::int64_t> parse_ids(std::string_view text) {
    std::vector<std::int64_t> ids;
    while (true) {
        auto comma = text.find(',');
        std::string_view piece = trimmed(text.substr(0, comma));
        bool plus = piece.starts_with('+');
        if (plus) piece.remove_prefix(1);
        std::int64_t id = 0;
        // std::from_chars accepts a leading minus but no plus, hence the plus taken off above.
        // Without the second test "+-5" would then be read as -5.
        if (!piece.empty() && !(plus && piece.starts_with('-'))) {
            auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), id);
            // The end check refuses a number with something behind it, such as "12a"; a number too
            // big for 64 bits comes back as an error and is skipped too.
            if (error == std::errc() && end == piece.data() + piece.size()) ids.push_back(id);
        }
        // Tested after the piece is handled, so that the last piece, which has no comma behind it,
        // is read as well.
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return ids;
}

void handle_set_scale_filters(obs_data_t* request, obs_data_t* reply, void*) {
    metering::ffi_guard("handle_set_scale_filters", [&] { handle_set_scale_filters_impl(request, reply); });
}

}  // namespace scale_filter
