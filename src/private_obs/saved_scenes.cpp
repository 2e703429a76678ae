/*
 * Edits OBS's saved scene collection as JSON and empties the sentinel folder. tidy_saved_scenes
 * first sorts the sources into kept and leftover, noting the names and uuids of the leftovers,
 * then has drop_items remove the scene and group items that point at them. The file is replaced
 * only at the end, once the new text is complete, so a failure before that leaves it as it was.
 */
#include "private_obs/saved_scenes.h"

#include "platform/files.h"
#include "private_obs/folders.h"
#include "private_obs/ini.h"
#include "private_obs/obs_log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

namespace private_obs {
namespace {

using nlohmann::json;

bool text_is(const json& object, const char* key, const std::set<std::string>& values) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() && values.contains(it->get<std::string>());
}

// An item goes when either its name or its source_uuid matches, so one that carries only one of
// the two is still found. Holders without an "items" array in their settings are passed over
// unchanged.
void drop_items(json& holders, const std::set<std::string>& names, const std::set<std::string>& uuids) {
    if (!holders.is_array()) return;
    for (auto& holder : holders) {
        if (!holder.is_object()) continue;
        auto settings = holder.find("settings");
        if (settings == holder.end() || !settings->is_object()) continue;
        auto items = settings->find("items");
        if (items == settings->end() || !items->is_array()) continue;
        json kept = json::array();
        for (auto& item : *items) {
            bool refers = item.is_object() && (text_is(item, "name", names) || text_is(item, "source_uuid", uuids));
            if (!refers) kept.push_back(std::move(item));
        }
        *items = std::move(kept);
    }
}

}  // namespace

void clear_sentinels() {
    auto folder = sentinel_dir();
    if (!folder) return;
    std::error_code ec;
    for (fs::directory_iterator it(*folder, ec), end; !ec && it != end; it.increment(ec)) {
        // The checks inside the loop have error codes of their own: the loop stops on `ec`, so
        // sharing it would let one file that can't be removed end the clean-up.
        std::error_code type_error;
        if (it->is_directory(type_error)) continue;
        std::error_code remove_error;
        fs::remove(it->path(), remove_error);
    }
}

korvane::Result<std::size_t> tidy_saved_scenes(const std::vector<std::string>& keep) {
    auto collection = scene_collection_path();
    if (!collection) return std::size_t{0};
    return tidy_saved_scenes(*collection, keep);
}

korvane::Result<std::size_t> tidy_saved_scenes(const fs::path& collection, const std::vector<std::string>& keep) {
    auto text = files::read(collection);
    // A collection that can't be read means nothing to tidy and answers 0, while one that reads
    // but doesn't parse is a failure.
    if (!text) return std::size_t{0};
    json document;
    try {
        document = json::parse(*text);
    } catch (const json::exception& e) {
        return korvane::fail(collection.string() + " isn't valid JSON: " + e.what());
    }
    if (!document.is_object()) return std::size_t{0};
    auto sources = document.find("sources");
    if (sources == document.end() || !sources->is_array()) return std::size_t{0};

    std::set<std::string> keep_set(keep.begin(), keep.end());
    // A list beside the set of names: two leftovers with the same name count twice in the answer
    // and in the log.
    std::vector<std::string> removed_names;
    std::set<std::string> names, uuids;
    json kept = json::array();
    for (auto& source : *sources) {
        bool leftover = false;
        if (source.is_object()) {
            auto name = source.find("name");
            auto id = source.find("id");
            bool is_scene = id != source.end() && id->is_string() && id->get<std::string>() == "scene";
            // With `keep` holding "shot-1", the inputs "shot-1", "shot-2" and "Mic" and a scene
            // "shot-3" lose only "shot-2", and the answer is 1.
            leftover = name != source.end() && name->is_string() && name->get<std::string>().starts_with("shot-") &&
                       !is_scene && !keep_set.contains(name->get<std::string>());
            if (leftover) {
                removed_names.push_back(name->get<std::string>());
                names.insert(name->get<std::string>());
                if (auto uuid = source.find("uuid"); uuid != source.end() && uuid->is_string())
                    uuids.insert(uuid->get<std::string>());
            }
        }
        // Moved only after its name, id and uuid have been read, since the move empties the
        // source.
        if (!leftover) kept.push_back(std::move(source));
    }
    // By now the kept sources have been moved out of `document`, which is simply dropped here; the
    // file still has them.
    if (removed_names.empty()) return std::size_t{0};
    *sources = std::move(kept);
    // Scenes are entries of "sources" themselves, so their items are cleaned in the list just
    // kept; groups stand in an array of their own.
    drop_items(*sources, names, uuids);
    if (auto groups = document.find("groups"); groups != document.end()) drop_items(*groups, names, uuids);

    std::string out;
    // dump throws on text that isn't valid UTF-8; caught here, it becomes a failure before the
    // file is touched.
    try {
        out = document.dump(2);
    } catch (const json::exception& e) {
        return korvane::fail(e.what());
    }
    if (auto written = write_atomic(collection, out); !written) return korvane::fail(written.error());
    std::string list;
    for (const auto& name : removed_names) list += (list.empty() ? "" : ", ") + name;
    log("took " + std::to_string(removed_names.size()) + " leftover shot" + (removed_names.size() == 1 ? "" : "s") +
        " out of its saved scenes before it started: " + list);
    return removed_names.size();
}

}  // namespace private_obs
