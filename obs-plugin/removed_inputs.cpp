/*
 * Connects a handler to OBS's source_remove signal that clears a removed input out of the scenes
 * in two passes. The first pass lists the scenes and the input's items in them, taking a reference
 * on each; the second removes the items and gives the references back. The enumeration callbacks
 * hand their results over through the param pointer. watch and unwatch must pass the same signal
 * name, handler and null param, since libobs finds a connection by these.
 */
#include "removed_inputs.h"

#include "core.h"
#include "ffi_guard.h"
#include "host_fns.h"

#include <vector>

namespace removed_inputs {
namespace {

constexpr const char* signal_name = "source_remove";

bool keep_scene(void* param, obs_source_t* scene) {
    return metering::ffi_guard("removed_inputs::keep_scene", false, [&] {
        auto get_ref = host::obs_source_get_ref.get();
        // obs_source_get_ref gives null for a source already being destroyed, so such a scene is
        // left out of the list.
        if (obs_source_t* kept = get_ref ? get_ref(scene) : nullptr)
            static_cast<std::vector<obs_source_t*>*>(param)->push_back(kept);
        return true;
    });
}

// The input is only compared by address and carries no reference of its own; each entry in items
// holds one, which on_source_remove gives back.
struct ItemsOf {
    obs_source_t* input;
    std::vector<obs_sceneitem_t*> items;
};

bool keep_item_of_input(obs_scene_t*, obs_sceneitem_t* item, void* param) {
    return metering::ffi_guard("removed_inputs::keep_item_of_input", false, [&] {
        auto* wanted = static_cast<ItemsOf*>(param);
        auto source_of = host::obs_sceneitem_get_source.get();
        auto add_ref = host::obs_sceneitem_addref.get();
        if (source_of && add_ref && source_of(item) == wanted->input) {
            // The listing only lends the item for the length of this call; the reference keeps the
            // pointer good until the removal pass.
            add_ref(item);
            wanted->items.push_back(item);
        }
        // Goes on after a match, as one scene can show the same input several times.
        return true;
    });
}

obs_scene_t* scene_or_group(obs_source_t* source) {
    auto scene_from = host::obs_scene_from_source.get();
    auto group_from = host::obs_group_from_source.get();
    obs_scene_t* scene = scene_from ? scene_from(source) : nullptr;
    // Reads as (scene || !group_from) ? scene : group_from(source): the group lookup runs only
    // when the source is no plain scene.
    return scene || !group_from ? scene : group_from(source);
}

// OBS's own signal handler, or null when this OBS does not give it.
signal_handler_t* obs_signals() {
    auto handler_of_obs = host::obs_get_signal_handler.get();
    return handler_of_obs ? handler_of_obs() : nullptr;
}

}  // namespace

void watch() {
    auto connect = host::signal_handler_connect.get();
    signal_handler_t* handler = obs_signals();
    if (!handler || !connect) {
        core::log_line("OBS's source_remove signal unavailable: removed inputs leave scenes only when drawn");
        return;
    }
    connect(handler, signal_name, on_source_remove, nullptr);
}

void unwatch() {
    auto disconnect = host::signal_handler_disconnect.get();
    signal_handler_t* handler = obs_signals();
    if (handler && disconnect) disconnect(handler, signal_name, on_source_remove, nullptr);
}

void on_source_remove(void*, calldata_t* data) {
    metering::ffi_guard("removed_inputs::on_source_remove", [&] {
        auto get_data = host::calldata_get_data.get();
        auto type_of = host::obs_source_get_type.get();
        auto enum_scenes = host::obs_enum_scenes.get();
        auto enum_items = host::obs_scene_enum_items.get();
        auto remove_item = host::obs_sceneitem_remove.get();
        auto release_item = host::obs_sceneitem_release.get();
        auto release = host::obs_source_release.get();
        // Every function is looked up before the first reference is taken, so no reference can be
        // left over for want of its release.
        if (!get_data || !type_of || !enum_scenes || !enum_items || !remove_item || !release_item || !release) return;
        obs_source_t* input = nullptr;
        // The signal also comes for scenes, filters and transitions; only inputs go further.
        if (!get_data(data, "source", &input, sizeof input) || !input || type_of(input) != OBS_SOURCE_TYPE_INPUT)
            return;

        // Scenes are gathered first and their items removed after each listing, so no OBS lock
        // is held while an item goes.
        std::vector<obs_source_t*> scenes;
        enum_scenes(keep_scene, &scenes);
        ItemsOf found{input, {}};
        for (obs_source_t* scene : scenes)
            if (obs_scene_t* items = scene_or_group(scene)) enum_items(items, keep_item_of_input, &found);
        for (obs_sceneitem_t* item : found.items) {
            // Removal comes first, while the handler's own reference still keeps the item alive;
            // after the release the pointer must not be used.
            remove_item(item);
            release_item(item);
        }
        for (obs_source_t* scene : scenes) release(scene);
    });
}

}  // namespace removed_inputs
