#pragma once
// Cues made in Build as the operator makes them: a new cue, Full screen, and what its Main shows.
#include "road_steps.h"

#include "support/eventually.h"

namespace road {

// The Preflight window opens by itself once the show's checks have run; the operator closes it.
inline void close_preflight_if_up(Road& road) {
    if (road.window().find(item("close window", "Preflight Checklist"))) road.window().click(item("close window", "Preflight Checklist"));
}

// In Show: the cue of this card put in Preview and taken, until its card says it is on air.
inline void take_cue(Road& road, const std::string& card) {
    auto& w = road.window();
    ROAD_STEP(road, card + " to Preview", w.click(of_kind(card, "card")), w.last_error());
    ROAD_STEP(road, "take " + card, w.click(of_kind("⏺ TAKE", "button")), w.last_error());
    ROAD_STEP(road, card + " on air", test_support::eventually([&] {
                  const auto drawn = w.find(of_kind(card, "card"));
                  return drawn && drawn->value == "ON AIR";
              }, 30s),
              card + "'s card never said ON AIR");
}

// A cue made in Build: a new cue (all but the first), Full screen, and what goes in its Main.
inline void make_cue(Road& road, int number, const std::string& kind, const std::string& media) {
    auto& w = road.window();
    const std::string name = fmt::format("cue {}", number);
    close_preflight_if_up(road);
    if (number > 1) ROAD_STEP(road, name + ": a new cue", w.click(hovering("+", "A new cue")), w.last_error());
    // The new cue is the one Build edits, in Preview, before its layout is chosen.
    auto card = of_kind(fmt::format("{} Cue {}", number, number), "card");
    ROAD_STEP(road, name + ": its card", test_support::eventually([&] {
                  const auto drawn = w.find(card);
                  return drawn && drawn->value == "PREVIEW";
              }, 20s),
              "no card for the new cue in Preview");
    ROAD_STEP(road, name + ": full screen", w.click(of_kind("Full screen", "tile")), w.last_error());
    if (kind.empty()) {
        // Left as its grey "+ Main" box.
        ROAD_STEP(road, name + ": an empty box", w.wait_for(of_kind("Choose… ▾", "chip", "Build"), 30s), "no empty Main");
        w.key("Escape");
        return;
    }
    ROAD_STEP(road, name + ": " + kind, w.click(of_kind(kind, "selectable", "Popup")), w.last_error());
    ROAD_STEP(road, name + ": " + media, w.click(of_kind(media, "row")), w.last_error());
    auto shown_in_build = [&] {
        for (const auto& widget : w.widgets())
            if (widget.window.find("Build") != std::string::npos && widget.label.find(media) != std::string::npos) return true;
        return false;
    };
    ROAD_STEP(road, name + ": filled", test_support::eventually(shown_in_build, 30s), "the box never showed " + media);
    // OBS has made its input and shows it in one of the show's scenes. A new cue made before that
    // gets the shot staged into it instead.
    auto made_in_obs = [&] {
        for (const char* scene : {"Korvane A", "Korvane B"}) {
            nlohmann::json items;
            try {
                items = road.obs().call("GetSceneItemList", {{"sceneName", scene}})["sceneItems"];
            } catch (const std::exception&) {
                return false;
            }
            for (const auto& i : items) {
                if (!i.value("sceneItemEnabled", false)) continue;
                try {
                    const auto settings = road.obs().call("GetInputSettings", {{"inputName", i["sourceName"]}});
                    if (settings.dump().find(media) != std::string::npos) return true;
                } catch (const std::exception&) {
                }
            }
        }
        return false;
    };
    // A machine short of processor time keeps OBS making inputs for a while.
    ROAD_STEP(road, name + ": made in OBS", test_support::eventually(made_in_obs, 60s), "OBS never showed " + media);
}

}  // namespace road
