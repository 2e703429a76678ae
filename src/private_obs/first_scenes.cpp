/*
 * Builds a minimal scene collection as JSON and writes it where OBS would otherwise start with no
 * scene, leaving alone what it can't read or parse.
 */
#include "private_obs/first_scenes.h"

#include "platform/files.h"
#include "private_obs/ini.h"
#include "private_obs/scene_names.h"

#include <nlohmann/json.hpp>

namespace private_obs {
namespace {

using nlohmann::json;

json scene_source(std::string_view name) {
    return {{"id", "scene"},
            {"versioned_id", "scene"},
            {"name", name},
            {"settings", {{"custom_size", false}, {"id_counter", 0}, {"items", json::array()}}}};
}

// A missing or non-array "sources" counts as no scene, so such a collection is replaced.
bool holds_a_scene(const json& collection) {
    auto sources = collection.find("sources");
    if (sources == collection.end() || !sources->is_array()) return false;
    for (const auto& source : *sources)
        if (source.is_object() && source.value("id", "") == "scene") return true;
    return false;
}

}  // namespace

std::string first_scene_collection() {
    json sources = json::array();
    json order = json::array();
    for (auto name : {obs::scene_a, obs::scene_b, obs::required_scene}) {
        sources.push_back(scene_source(name));
        order.push_back({{"name", name}});
    }
    json collection = {{"name", "Korvane"},
                       {"current_scene", obs::scene_a},
                       {"current_program_scene", obs::scene_a},
                       {"scene_order", std::move(order)},
                       {"sources", std::move(sources)}};
    return collection.dump();
}

korvane::Result<void> ensure_first_scenes(const std::filesystem::path& collection) {
    std::error_code ec;
    // symlink_status doesn't follow links, so a dangling link counts as present; reading it then
    // fails and it is left in place.
    if (std::filesystem::symlink_status(collection, ec).type() != std::filesystem::file_type::not_found) {
        auto text = files::read(collection);
        if (!text) return {};
        // With exceptions turned off, bad JSON comes back as a discarded value, which the next
        // line checks.
        auto read = json::parse(*text, nullptr, false);
        if (read.is_discarded() || !read.is_object() || holds_a_scene(read)) return {};
    }
    // Reached when there is no file or a valid object without a scene; the whole file is replaced,
    // including its other sources.
    return write_atomic(collection, first_scene_collection());
}

}  // namespace private_obs
