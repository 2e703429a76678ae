#pragma once
// Shots' inputs written into OBS's saved scene collection while OBS is not running, so that it
// loads them at its next start: making thousands over the WebSocket takes OBS many minutes, as it
// saves the whole collection after every change. Each new shot copies what OBS itself saved for a
// shot the bench's bare client made with the same opacity (its source with its filters, and its
// items in every scene), under the new shot's input name, fresh identifiers and its own
// settings. Only for colour boxes that differ from their model in colour alone.
#include "base/uuid.h"
#include "obs/shots/input_settings.h"
#include "obs/shots/obs_shot.h"
#include "support/temp_dir.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench_support {

// Adds shots[made…] beside shots[0…made), which OBS holds in the collection already; answers how
// many were added.
inline std::size_t add_saved_shot_inputs(const std::filesystem::path& collection, const std::vector<obs::ObsShot>& shots,
                                         std::size_t made, obs::CanvasSize canvas) {
    using Json = nlohmann::json;
    Json document = Json::parse(test_support::read_file(collection));
    Json& sources = document.at("sources");
    std::map<std::string, const Json*> saved;  // made shots' sources by input name
    for (const auto& source : sources) saved[source.value("name", std::string())] = &source;

    auto model_of = [&](const obs::ObsShot& shot) -> std::size_t {
        for (std::size_t j = 0; j < made; ++j)
            if (shots[j].opacity == shot.opacity && saved.contains(shots[j].input_name)) return j;
        throw std::runtime_error("the saved collection holds no shot of opacity " + std::to_string(shot.opacity));
    };
    auto fresh = [](Json& object) {
        if (object.contains("uuid")) object["uuid"] = korvane::Uuid::new_v4().to_string();
    };

    std::vector<Json> added;
    std::vector<std::size_t> models;
    for (std::size_t i = made; i < shots.size(); ++i) {
        const auto& shot = shots[i];
        const std::size_t model = model_of(shot);
        Json source = *saved.at(shots[model].input_name);
        source["name"] = shot.input_name;
        fresh(source);
        if (auto settings = obs::shot_input_settings(shot, source.value("id", std::string()), canvas))
            source["settings"].update(*settings);
        if (auto filters = source.find("filters"); filters != source.end())
            for (auto& filter : *filters) fresh(filter);
        added.push_back(std::move(source));
        models.push_back(model);
    }

    // Each scene's items of the model shots, copied for the new shots in their order, on top.
    for (auto& scene : sources) {
        if (scene.value("id", std::string()) != "scene") continue;
        Json& settings = scene.at("settings");
        Json& items = settings.at("items");
        std::map<std::string, Json> model_items;
        for (const auto& item : items) model_items.emplace(item.value("name", std::string()), item);
        std::int64_t next_id = settings.value("id_counter", std::int64_t{0});
        for (const auto& item : items) next_id = std::max(next_id, item.value("id", std::int64_t{0}));
        for (std::size_t k = 0; k < added.size(); ++k) {
            const auto found = model_items.find(shots[models[k]].input_name);
            if (found == model_items.end()) continue;
            Json item = found->second;
            item["name"] = added[k]["name"];
            if (item.contains("source_uuid")) item["source_uuid"] = added[k]["uuid"];
            item["id"] = ++next_id;
            items.push_back(std::move(item));
        }
        if (settings.contains("id_counter")) settings["id_counter"] = next_id;
    }
    for (auto& source : added) sources.push_back(std::move(source));
    test_support::write_file(collection, document.dump(1));
    return added.size();
}

}  // namespace bench_support
