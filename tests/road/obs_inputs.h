#pragma once
// What Korvane's own OBS holds, looked at by the roads beside the window: its inputs with their
// kinds and settings, and where its scenes draw them.
#include "road_steps.h"

#include "base/base64.h"
#include "obs/shots/names.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace road {

// Every input of OBS, as its input list and its scenes' items name them (a shot's input may be
// seen only in the scenes), with its kind and settings.
inline std::vector<nlohmann::json> all_inputs(Road& road) {
    // Each answer is kept in a variable: a range-for over a part of a temporary would read it freed.
    std::vector<std::string> names;
    const auto inputs = road.obs().call("GetInputList");
    for (const auto& input : inputs["inputs"]) names.push_back(input["inputName"]);
    const auto scenes = road.obs().call("GetSceneList");
    for (const auto& scene : scenes["scenes"]) {
        // A portrait scene that nothing needs any more can go between the two requests.
        const auto items = road.obs().request("GetSceneItemList", {{"sceneName", scene["sceneName"]}});
        if (!items["requestStatus"].value("result", false)) continue;
        for (const auto& item : items["responseData"]["sceneItems"])
            if (item.contains("inputKind") && item["inputKind"].is_string()) names.push_back(item["sourceName"]);
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    std::vector<nlohmann::json> found;
    for (const auto& name : names) {
        auto reply = road.obs().request("GetInputSettings", {{"inputName", name}});
        if (!reply["requestStatus"].value("result", false)) continue;
        found.push_back({{"name", name},
                         {"kind", reply["responseData"]["inputKind"]},
                         {"settings", reply["responseData"]["inputSettings"]}});
    }
    return found;
}

// The input one of whose settings names `file` (a media input's file, whatever its kind).
inline std::optional<nlohmann::json> input_playing(Road& road, const std::string& file) {
    for (auto& input : all_inputs(road))
        for (const auto& [key, value] : input["settings"].items())
            if (value.is_string() && value.get<std::string>().ends_with(file)) return input;
    return std::nullopt;
}

// Every input with its kind and settings, for a failure's message.
inline std::string described_inputs(Road& road) {
    std::string text;
    for (const auto& input : all_inputs(road))
        text += "\n  " + input["kind"].dump() + " " + input["name"].dump() + ": " + input["settings"].dump();
    return text;
}

// The transforms of every scene item that shows `source`, scene by scene.
inline nlohmann::json transforms_of(Road& road, const std::string& source) {
    nlohmann::json all = nlohmann::json::array();
    const auto scenes = road.obs().call("GetSceneList");
    for (const auto& scene : scenes["scenes"]) {
        const auto name = scene["sceneName"];
        const auto items = road.obs().request("GetSceneItemList", {{"sceneName", name}});
        if (!items["requestStatus"].value("result", false)) continue;  // gone since the list
        for (const auto& item : items["responseData"]["sceneItems"])
            if (item.value("sourceName", "") == source)
                all.push_back(road.obs().call("GetSceneItemTransform",
                                              {{"sceneName", name}, {"sceneItemId", item["sceneItemId"]}})["sceneItemTransform"]);
    }
    return all;
}

// ADD › a kind of part, in the layout's tile.
inline bool add_part(Road& road, const std::string& kind) {
    auto& w = road.window();
    return w.click(of_kind("ADD", "button", "Build")) && w.click(item(kind, "Popup"));
}


// The inputs of this kind (image_source, ffmpeg_source, text_ft2_source_v2, xshm_input, …).
inline std::vector<nlohmann::json> inputs_of_kind(Road& road, const std::string& kind) {
    std::vector<nlohmann::json> found;
    for (auto& input : all_inputs(road))
        if (input["kind"] == kind) found.push_back(input);
    return found;
}

// OBS's own picture of a source (a scene or an input), `width` wide, written as a PNG to `file`;
// The input of this kind one of whose settings ends with `text`.
inline std::optional<nlohmann::json> input_with(Road& road, const std::string& kind, const std::string& text) {
    for (auto& input : inputs_of_kind(road, kind))
        for (const auto& [key, value] : input["settings"].items())
            if (value.is_string() && value.get<std::string>().ends_with(text)) return input;
    return std::nullopt;
}

// false when OBS gave none.
inline bool source_picture(Road& road, const std::string& source, const fs::path& file, int width = 160) {
    try {
        const auto answer = road.obs().call("GetSourceScreenshot",
                                            {{"sourceName", source}, {"imageFormat", "png"}, {"imageWidth", width}});
        const auto data = answer.value("imageData", std::string());
        const auto comma = data.find(',');
        if (comma == std::string::npos) return false;
        const auto bytes = base64::decode(std::string_view(data).substr(comma + 1));
        if (!bytes) return false;
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// How much OBS's picture of a source varies, laid on black (0 to 1): 0 for nothing drawn or one
// flat colour, well above it for a picture or words.
inline double source_picture_spread(Road& road, const std::string& source) {
    const fs::path file = road.home() / "obs-source.png";
    if (!source_picture(road, source, file)) return 0;
    auto out = process::capture_output({"convert", file.string(), "-background", "black", "-alpha", "remove",
                                        "-colorspace", "gray", "-format", "%[fx:standard_deviation]", "info:"});
    try {
        return out ? std::stod(*out) : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

// Each shot's input in OBS as a reopened show must bring it back, by its kind and the name it
// was given (a reopened show's inputs are named by new ids): the file it plays or the words it
// draws, and the operator's crop of each scene item that shows it, by scene. Of the crop only its
// left and right count: a full box's picture is cut at the top and bottom to fill it only once OBS
// knows the video's size, and before that it overflows the box evenly, the same picture. Only the
// show's two scenes count (the portrait scene takes an edit later).
inline nlohmann::json shots_in_obs(Road& road) {
    nlohmann::json shots = nlohmann::json::object();
    std::map<std::string, std::string> keys;  // input name → the shot's key here
    for (auto& input : all_inputs(road)) {
        const std::string name = input["name"];
        if (!obs::is_shot_input_name(name)) continue;
        nlohmann::json shot = {{"crops", nlohmann::json::object()}};
        for (const char* key : {"local_file", "file", "text"})
            if (input["settings"].contains(key)) shot[key] = input["settings"][key];
        const auto named = name.find(" — ");
        keys[name] = input["kind"].get<std::string>() + (named == std::string::npos ? "" : name.substr(named));
        shots[keys[name]] = shot;
    }
    for (const std::string scene_name : {"Korvane A", "Korvane B"}) {
        const auto items = road.obs().call("GetSceneItemList", {{"sceneName", scene_name}});
        for (const auto& item : items["sceneItems"]) {
            const auto key = keys.find(item.value("sourceName", ""));
            if (key == keys.end()) continue;
            const auto placed = road.obs().call("GetSceneItemTransform", {{"sceneName", scene_name}, {"sceneItemId", item["sceneItemId"]}});
            const auto& t = placed["sceneItemTransform"];
            shots[key->second]["crops"][scene_name].push_back(nlohmann::json::array({t.value("cropLeft", 0), t.value("cropRight", 0)}));
        }
    }
    return shots;
}

// A picture as 64 × 36 pixels of RGB, scaled by ffmpeg (the same scaling for both pictures that
// are compared); empty when it can't be read.
inline std::string small_rgb(const fs::path& picture, const fs::path& out) {
    fs::remove(out);
    process::capture_output({"ffmpeg", "-v", "error", "-y", "-i", picture.string(), "-vf", "scale=64:36", "-f",
                             "rawvideo", "-pix_fmt", "rgb24", out.string()});
    return fs::exists(out) ? test_support::read_file(out) : std::string();
}

// How far OBS's picture of `source` is from the frame of `clip` that comes closest: the mean
// difference of their pixels' channels, 0 to 255 (255 when either can't be had). A playing video
// input shows one of its file's frames, a few units off for OBS's own colour conversion.
inline double distance_to_clip(Road& road, const std::string& source, const fs::path& clip) {
    const auto frame_size = std::size_t{64} * 36 * 3;
    const auto frames = small_rgb(clip, road.home() / "clip-frames.rgb");
    const fs::path shot = road.home() / "obs-source-of-clip.png";
    if (!source_picture(road, source, shot)) return 255;
    const auto seen = small_rgb(shot, road.home() / "obs-source-of-clip.rgb");
    if (seen.size() != frame_size || frames.size() < frame_size) return 255;
    double closest = 255;
    for (std::size_t at = 0; at + frame_size <= frames.size(); at += frame_size) {
        double sum = 0;
        for (std::size_t i = 0; i < frame_size; ++i)
            sum += std::abs(static_cast<int>(static_cast<unsigned char>(seen[i])) -
                            static_cast<int>(static_cast<unsigned char>(frames[at + i])));
        closest = std::min(closest, sum / static_cast<double>(frame_size));
    }
    return closest;
}

}  // namespace road

namespace road {

// The name a shot's own input carries after " — " ("shot-1a2b3c4d — Title"), or nothing for an
// input that is not a shot's own (its band, its views, its portrait copy).
inline std::optional<std::string> shot_of_input(const std::string& input) {
    constexpr std::size_t id_end = 5 + 8;  // "shot-" and the short id
    if (!obs::is_shot_input_name(input) || input.size() < id_end) return std::nullopt;
    if (input.size() == id_end) return std::string();
    const std::string dash = " — ";
    if (input.compare(id_end, dash.size(), dash) != 0) return std::nullopt;
    return input.substr(id_end + dash.size());
}

// Each cue of the show file, rundown by rundown, with the names of the shots it picks, sorted: a
// shot by its row and place, a layout group by the shots of its parts.
inline nlohmann::json cue_picks_on_disk(const nlohmann::json& show) {
    nlohmann::json cues = nlohmann::json::array();
    if (!show.is_object() || !show.contains("content")) return cues;
    const auto& content = show["content"];
    const auto layers = content.value("layers", nlohmann::json::array());
    const auto groups = content.value("layout_shots", nlohmann::json::array());
    const auto shot_at = [&](const nlohmann::json& ref) -> std::string {
        if (!ref.is_array() || ref.size() != 2) return "(no shot: " + ref.dump() + ")";
        const std::size_t row = ref[0], place = ref[1];
        if (row >= layers.size()) return "(no row " + ref.dump() + ")";
        const auto shots = layers[row].value("shots", nlohmann::json::array());
        return place < shots.size() ? shots[place].value("name", "") : "(no shot " + ref.dump() + ")";
    };
    for (const auto& list : content.value("cue_lists", nlohmann::json::array()))
        for (const auto& cue : list.value("cues", nlohmann::json::array())) {
            std::vector<std::string> picks;
            for (const auto& pick : cue.value("items", nlohmann::json::array())) {
                if (pick.contains("Shot")) picks.push_back(shot_at(pick["Shot"]));
                if (!pick.contains("Group")) continue;
                const std::size_t group = pick["Group"];
                if (group >= groups.size()) {
                    picks.push_back("(no group " + pick.dump() + ")");
                    continue;
                }
                for (const auto& part : groups[group].value("parts", nlohmann::json::array()))
                    if (part.contains("shot") && !part["shot"].is_null()) picks.push_back(shot_at(part["shot"]));
            }
            std::ranges::sort(picks);
            cues.push_back({{"rundown", list.value("name", "")}, {"cue", cue.value("name", "")}, {"shots", picks}});
        }
    return cues;
}

// The shots whose own inputs a scene of OBS shows (its enabled items), by name, sorted.
inline std::vector<std::string> shots_shown_in(Road& road, const std::string& scene) {
    std::vector<std::string> shown;
    const auto items = road.obs().call("GetSceneItemList", {{"sceneName", scene}});
    for (const auto& item : items["sceneItems"])
        if (item.value("sceneItemEnabled", false))
            if (auto shot = shot_of_input(item.value("sourceName", ""))) shown.push_back(*shot);
    std::ranges::sort(shown);
    shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
    return shown;
}

// The cue's card (its number and name), clicked, puts the cue in Preview, where OBS's Preview scene
// comes to show exactly these shots; `seen` says what it showed last. A click while a shot of the
// show is still being made in OBS (a show just opened) is refused and says to try again: the
// operator clicks again.
inline bool cue_stages(Road& road, const std::string& card, const std::vector<std::string>& shots, std::string& seen) {
    auto& w = road.window();
    const std::string refused = "That shot is still being created in OBS — try again in a moment.";
    auto clicked_at = road.log().size();
    if (!w.click(of_kind(card, "card"))) {
        seen = w.last_error();
        return false;
    }
    return test_support::eventually([&] {
        if (const auto log = road.log(); log.size() >= clicked_at && log.find(refused, clicked_at) != std::string::npos) {
            clicked_at = log.size();
            if (!w.click(of_kind(card, "card"))) return false;
        }
        try {
            const auto drawn = w.find(of_kind(card, "card"));
            const std::string scene = road.obs().call("GetCurrentPreviewScene")["currentPreviewSceneName"];
            const auto shown = shots_shown_in(road, scene);
            seen = fmt::format("the card says {}, Preview ({}) shows {}", drawn ? drawn->value : "nothing", scene,
                               nlohmann::json(shown).dump());
            // In Preview the card says PREVIEW, or EDITED for the cue Build edits, or ON AIR for
            // the cue Program shows too.
            const bool staged = drawn && (drawn->value == "PREVIEW" || drawn->value == "EDITED" || drawn->value == "ON AIR");
            return staged && shown == shots;
        } catch (const std::exception& e) {
            seen = e.what();
            return false;
        }
    }, 30s);
}

// The picks of each cue, keeping only the shots with an input of their own in these (as
// shots_in_obs gives them): a box left to choose has none.
inline nlohmann::json picks_with_inputs(nlohmann::json picks, const nlohmann::json& shots) {
    for (auto& cue : picks) {
        nlohmann::json kept = nlohmann::json::array();
        for (const auto& shot : cue["shots"])
            for (const auto& [key, held] : shots.items())
                if (key.ends_with(" — " + shot.get<std::string>())) {
                    kept.push_back(shot);
                    break;
                }
        cue["shots"] = kept;
    }
    return picks;
}

// Each cue of these picks (as cue_picks_on_disk reads them) staged from its card in turn, OBS's
// Preview showing what it picks. Cards are numbered in their rundown from 1.
inline void every_cue_stages(Road& road, const nlohmann::json& picks, const std::string& when) {
    std::map<std::string, int> numbers;
    for (const auto& cue : picks) {
        const std::string card = fmt::format("{} {}", ++numbers[cue["rundown"]], cue["cue"].get<std::string>());
        std::string seen;
        ROAD_STEP(road, card + " staged " + when, cue_stages(road, card, cue["shots"], seen),
                  card + " should put " + cue["shots"].dump() + " in Preview: " + seen);
    }
}

}  // namespace road
