#pragma once
// What a show scene must show, and the arithmetic of reaching it: a restack that reaches the
// wanted order with as few SetSceneItemIndex moves as it can (the items that already stand in
// the right relative order stay where they are). Carrying a plan out in OBS is in
// obs/scene_plan_requests.h.
#include "obs/ui_event.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace obs {

// The scene check before a TAKE or a staging found OBS would not keep the wanted scenes.
inline constexpr const char* assignment_stuck_text = "Preview/Program scene assignment didn't stick — try Fix Scenes.";

struct ScenePlan {
    std::vector<ItemId> show{};   // made visible
    std::vector<ItemId> hide{};   // made invisible (before the shows)
    std::vector<ItemId> order{};  // stacking order, bottom first
};

// A media input to restart when its shot is staged, and where to start it (seconds).
struct MediaRestart {
    std::string input;
    float start_seconds = 0;
};

// One visibility change for one show scene.
struct SceneItemEntry {
    ItemId item = 0;
    bool scene_is_b = false;
    bool enabled = false;
};

// One SetSceneItemIndex of a restack: the item and the index it goes to (0 is the bottom).
struct StackMove {
    ItemId item = 0;
    int index = 0;
    bool operator==(const StackMove&) const = default;
};

// The moves that turn `current` (bottom first) into the wanted stack: the ids of `order` that
// the scene holds, at their first occurrence, then every other item in its current relative
// order. The longest run of items already in wanted relative order stays put.
std::vector<StackMove> restack_moves(const std::vector<ItemId>& current, const std::vector<ItemId>& order);

// The stack of a GetSceneItemList reply, bottom first (by sceneItemIndex, ties by id).
std::vector<ItemId> stack_of_item_list(const nlohmann::json& reply);



// A shot's wanted visibility on Program and in Preview as entries per show scene. Without
// `explicit_hide` only showing entries are made.
std::vector<SceneItemEntry> scene_item_entries(ItemId item_a, ItemId item_b, std::optional<ItemId> extra_a,
                                               std::optional<ItemId> extra_b, bool program_is_b, bool on_program,
                                               bool in_preview, bool explicit_hide);

}  // namespace obs
