/*
 * Builds one shot in OBS and brings its settings in line. apply_shot_settings makes the inputs and
 * a scene item on each side, 0 for "Korvane A" and 1 for "Korvane B", then hands the item ids to
 * settings_pass, which sets sound, placement, look and playback. A main item that can't be made
 * ends the build with an error; most later failures are gathered as warnings in ShotItems, so one
 * refused request doesn't stop the rest. Shots that share a camera input take separate paths,
 * through a view input per side or through items remembered by id.
 */
#include "obs/shots/build.h"

#include "obs/hosted_pages.h"
#include "obs/shots/input_kinds.h"
#include "obs/shots/input_settings.h"
#include "obs/shots/look_filters.h"
#include "obs/shots/names.h"
#include "obs/shots/sound.h"
#include "obs/shots/stand_in_input.h"
#include "obsws/client.h"
#include "private_obs/discovery.h"
#include "private_obs/scene_names.h"
#include "show_records/sound_kinds.h"

namespace obs {
namespace {

namespace asio = boost::asio;
using json = nlohmann::json;
using show::SourceType;

// Keeps just success or failure, as the steps here don't need the payload; a default Outcome means
// success.
Outcome build_step(const obsws::Reply<json>& reply) {
    if (!reply) return obsws::failed(reply.error());
    return {};
}

template <class T>
Outcome as_outcome(const obsws::Reply<T>& reply) {
    if (!reply) return obsws::failed(reply.error());
    return {};
}

// Without an id, an item of that source is enough. With one, id and source must match on the same
// item, so an id that now belongs to something else doesn't count: if item 7 shows another source,
// asking for 7 gives false.
bool item_lists(const json& reply, std::optional<ItemId> id, const std::string& source) {
    auto it = reply.find("sceneItems");
    if (it == reply.end() || !it->is_array()) return false;
    for (const auto& item : *it) {
        if (!item.is_object()) continue;
        // The null default makes a missing id a mismatch instead of an exception.
        auto item_id = item.value("sceneItemId", json());
        if ((!id || (item_id.is_number_integer() && item_id.get<ItemId>() == *id)) &&
            item.value("sourceName", json()) == source)
            return true;
    }
    return false;
}

// The shared camera input's one hidden item in "Korvane Required", made under the lock.
asio::awaitable<Outcome> ensure_required_item(obsws::Client& client, const ObsShot& shot, const std::string& kind,
                                              CanvasSize canvas) {
    // The guard lives until the function returns, covering both the look and the creation.
    // Otherwise two shots on the same camera could each find the input missing and both try to
    // create it.
    auto guard = co_await connection_locks(client).input_creation.lock();
    if (!guard) co_return obsws::failed(obsws::Error::transport("the wait for the input-creation lock was given up"));
    std::string scene(required_scene);
    json list_data = {{"sceneName", scene}};
    auto list = co_await client.call("GetSceneItemList", std::move(list_data));
    if (!list) co_return obsws::failed(list.error());
    if (item_lists(*list, std::nullopt, shot.input_name)) co_return Outcome{};
    auto inputs = co_await client.call("GetInputList");
    if (!inputs) co_return obsws::failed(inputs.error());
    bool exists = false;
    for (const auto& input : inputs->value("inputs", json::array()))
        if (input.is_object() && input.value("inputName", json()) == shot.input_name) exists = true;
    // The input can exist in another scene while it has no item here. CreateInput would then be
    // refused for the taken name, so only an item is added, and the input keeps its present
    // settings.
    if (exists) {
        json data = {{"sceneName", scene}, {"sourceName", shot.input_name}, {"sceneItemEnabled", false}};
        co_return build_step(co_await client.call("CreateSceneItem", std::move(data)));
    }
    json data = {{"sceneName", scene}, {"inputName", shot.input_name}, {"inputKind", kind}, {"sceneItemEnabled", false}};
    if (auto settings = shot_input_settings(shot, kind, canvas)) data["inputSettings"] = *settings;
    co_return build_step(co_await client.call("CreateInput", std::move(data)));
}

// Items through which the shot once showed the shared input directly go, and with them the look
// that sat on the shared input itself. Every failure here is dropped.
asio::awaitable<void> remove_former_direct_items(obsws::Client& client, const ObsShot& shot) {
    bool removed = false;
    for (std::uint8_t side : {std::uint8_t{0}, std::uint8_t{1}}) {
        auto remembered = shot.own_item(side);
        if (!remembered) continue;
        json list_data = {{"sceneName", show_scene(side != 0)}};
        auto list = co_await client.call("GetSceneItemList", std::move(list_data));
        // Removes the item only if it still shows the shared input directly. A remembered id that
        // now stands for a view, or a list that can't be read, leaves the scene untouched.
        if (!list || !item_lists(*list, remembered, shot.input_name)) continue;
        json data = {{"sceneName", show_scene(side != 0)}, {"sceneItemId", *remembered}};
        co_await client.call("RemoveSceneItem", std::move(data));
        removed = true;
    }
    // The look is cleared only if a direct item was really taken out; otherwise the filters on the
    // shared input aren't this shot's to touch. No mask, no mask lines and opacity 1 stand for a
    // plain picture.
    if (!removed) co_return;
    co_await sync_mask_filter(client, shot.input_name, std::nullopt);
    co_await sync_mask_line_filters(client, shot.input_name, std::nullopt);
    co_await sync_opacity_filter(client, shot.input_name, 1.0f);
}

}  // namespace

// Titles and lower thirds count as having none here, just like sound, and place_args passes that
// on to the placement.
bool has_picture(SourceType type) {
    return type != SourceType::Audio && type != SourceType::Title && type != SourceType::LowerThird;
}

bool takes_mask(const ObsShot& shot) { return show::takes_mask(shot.source_type, shot.image_mode); }

// A page of the page host is shown by a screen capture, which has no sound: its sound, when its
// sink has one, is the shot's second input, as a camera's paired microphone is.
bool carries_sound(const ObsShot& shot) {
    if (is_hosted_page(shot)) return shot.mic_device.has_value();
    return show::carries_sound(shot.source_type, shot.mic_device.has_value());
}

// Names the input that settings_pass addresses for volume, monitoring, mute, mono and level. For
// other source types a microphone device doesn't redirect the sound: it stays on the shot's own
// input.
const std::string& sound_input(const ObsShot& shot) {
    // A camera's paired microphone; a hosted web page's own sink.
    const bool second = shot.source_type == SourceType::Camera || shot.source_type == SourceType::BrowserSource;
    if (second && shot.mic_device) return shot.second_input_name;
    return shot.input_name;
}

PlaceArgs place_args(const ObsShot& shot, std::uint8_t side) {
    PlaceArgs args;
    args.crop = shot.crop;
    // Zoom is kept per side, while crop and placement are the same for both, so the two sides of a
    // shot can differ in their zoom alone.
    const auto& zoom = shot.zoom_of(side);
    args.zoom = zoom.factor;
    args.zoom_centre_x = zoom.centre_x;
    args.zoom_centre_y = zoom.centre_y;
    args.placement = shot.placement;
    args.crop_fractions = shot.crop_fractions;
    // Explicit crop fractions win; the screen zoom is turned into fractions only for a screen
    // capture that has none.
    if (!args.crop_fractions && shot.source_type == SourceType::ScreenCapture)
        args.crop_fractions =
            screen_zoom_fractions(shot.screen_zoom.factor, shot.screen_zoom.centre_x, shot.screen_zoom.centre_y);
    args.has_picture = has_picture(shot.source_type);
    args.screen_capture = shot.source_type == SourceType::ScreenCapture;
    bool filled = shot.source_type == SourceType::Image || shot.source_type == SourceType::SlideShow;
    // Only images and slide shows can have a fill mode. A camera therefore gets true here, an
    // image set to None does too, and an image with another mode gets false.
    args.no_fill_mode = !filled || std::holds_alternative<show::FillMode::None>(shot.fill_mode.value);
    return args;
}

// Adds the picture size when the input's settings already determine it; otherwise the arguments
// stay as the shorter overload made them.
PlaceArgs place_args(const ObsShot& shot, std::uint8_t side, CanvasSize canvas) {
    auto args = place_args(shot, side);
    if (auto size = size_set_by_settings(shot, canvas)) args.size_answer = std::optional<SourceSize>(*size);
    return args;
}

// Order matters throughout: side A creates the input with its settings, side B then adds to it,
// and settings_pass runs last because it needs the item ids. With `existing_item_a` the caller has
// side A done already, so its creation is skipped, including the shared camera's item in "Korvane
// Required".
asio::awaitable<obsws::Reply<ShotItems>> apply_shot_settings(std::optional<ItemId> existing_item_a,
                                                             obsws::Client& client, const InputNames& existing,
                                                             const ObsShot& shot, std::string kind, CanvasSize canvas,
                                                             std::optional<std::string> audio_input_kind) {
    ShotItems items;
    // 1. A slide show's underlay starts as the same picture, fully transparent.
    if (shot.source_type == SourceType::SlideShow) {
        json settings = {{"file", shot.source_ref}};
        // A failure here gives no warning and leaves the second item empty, which settings_pass
        // takes as nothing to place. The filter waits until both items exist.
        auto a = co_await ensure_input(settings, shot.second_input_name, "image_source", client, existing, 0);
        if (a) {
            items.second_item_a = *a;
            if (auto b = co_await ensure_scene_item(client, shot.second_input_name, 1)) {
                items.second_item_b = *b;
                co_await sync_opacity_filter(client, shot.second_input_name, 0.0f);
            }
        }
    }

    // 2. The own input and its item in "Korvane A"; 3. its item in "Korvane B".
    bool shared_view = shot_uses_shared_view(shot);
    auto settings = shot_input_settings(shot, kind, canvas);
    if (existing_item_a) {
        items.item_a = *existing_item_a;
    } else if (shared_view) {
        // The view refers to the camera input by name, so that input has to exist before the view
        // is made.
        auto required = co_await ensure_required_item(client, shot, kind, canvas);
        if (!required) co_return obsws::failed(required.error());
        json view = {{"source", shot.input_name}};
        auto a = co_await ensure_input(view, shot_side_input_name(shot.id, 0), "korvane_view", client, existing, 0);
        if (!a) co_return obsws::failed(a.error());
        items.item_a = *a;
        // Runs only once side A's view exists, so a failure to make the view leaves the former
        // items in the scenes.
        co_await remove_former_direct_items(client, shot);
    } else if (shot.shares_input) {
        // Other shots can have items of the same input in this scene, so the name alone can't tell
        // which one is this shot's; the remembered id goes along for that.
        auto a = co_await ensure_own_scene_item(shot.item_a, settings, client, shot.input_name, kind, 0);
        if (!a) co_return obsws::failed(a.error());
        items.item_a = *a;
    } else {
        auto a = co_await ensure_input(settings, shot.input_name, kind, client, existing, 0);
        if (!a) co_return obsws::failed(a.error());
        items.item_a = *a;
    }

    obsws::Reply<ItemId> b;
    if (shared_view) {
        json view = {{"source", shot.input_name}};
        b = co_await ensure_input(view, shot_side_input_name(shot.id, 1), "korvane_view", client, existing, 1);
    } else if (shot.shares_input) {
        // No settings are passed for side B, as both items show one input that side A has already
        // dealt with.
        b = co_await ensure_own_scene_item(shot.item_b, std::nullopt, client, shot.input_name, kind, 1);
    } else {
        b = co_await ensure_scene_item(client, shot.input_name, 1);
    }
    if (!b) co_return obsws::failed(b.error());
    items.item_b = *b;

    // 4. The stand-in camera's aim crop.
    if (shot.source_type == SourceType::Camera && is_stand_in_ref(shot.source_ref) && ptz::stand_in_picture())
        co_await ensure_stand_in_aim(client, shot.input_name);

    // 5. The paired microphone.
    if (shot.mic_device) {
        // A camera without its microphone is still worth having, so trouble from here on becomes a
        // warning and the shot is built without that sound.
        if (!audio_input_kind) {
            items.warnings.push_back(paired_mic_kind_missing());
        } else {
            // The settings key that names the device depends on the input kind, so it is looked up
            // instead of being fixed here.
            json mic = {{private_obs::device_key_of_kind(*audio_input_kind), *shot.mic_device}};
            obsws::Reply<ItemId> a;
            if (shot.shares_input)
                a = co_await ensure_own_scene_item(shot.second_item_a, mic, client, shot.second_input_name,
                                                   *audio_input_kind, 0);
            else
                a = co_await ensure_input(mic, shot.second_input_name, *audio_input_kind, client, existing, 0);
            if (!a) {
                items.warnings.push_back("paired microphone: " + a.error().text());
            } else {
                // Side B is tried only after side A worked, because a plain second input is
                // created there and B merely adds an item of it.
                items.second_item_a = *a;
                obsws::Reply<ItemId> mb;
                if (shot.shares_input)
                    mb = co_await ensure_own_scene_item(shot.second_item_b, std::nullopt, client,
                                                        shot.second_input_name, *audio_input_kind, 1);
                else
                    mb = co_await ensure_scene_item(client, shot.second_input_name, 1);
                if (!mb)
                    items.warnings.push_back("paired microphone (B): " + mb.error().text());
                else
                    items.second_item_b = *mb;
            }
        }
    }

    // From here the reply is a success whatever happens: settings_pass can only add to the
    // warnings in `items`.
    co_await settings_pass(shot, client, canvas, items);
    co_return items;
}

// `done` names the work a batch has already carried out, placement per side and the look filters
// as a whole, so that it isn't requested twice. The remaining steps run regardless. `items` must
// already hold the main item ids, and its warnings are appended to in step order.
asio::awaitable<void> settings_pass(const ObsShot& shot, obsws::Client& client, CanvasSize canvas, ShotItems& items,
                                    DoneInBatch done) {
    auto& warnings = items.warnings;
    std::optional<std::string> mono_failure;

    // 1. Sound.
    if (carries_sound(shot)) {
        const auto& input = sound_input(shot);
        json volume = {{"inputName", input}, {"inputVolumeMul", shot.volume}};
        note_step_failure(warnings, "set volume", build_step(co_await client.call("SetInputVolume", std::move(volume))));
        note_step_failure(warnings, "set audio monitor",
                          as_outcome(co_await set_audio_monitor_if_needed(client, input, shot.audio_monitor)));
        json mute = {{"inputName", input}, {"inputMuted", shot.muted}};
        note_step_failure(warnings, "set muted", build_step(co_await client.call("SetInputMute", std::move(mute))));
        // The failure text is kept aside and not noted here, so its warning doesn't land among
        // those of the other sound steps.
        if (shot.mono) mono_failure = co_await request_mono(client, input);
        note_step_failure(warnings, "set level", co_await sync_level_filter(client, input, shot_level_gain(shot)));
    }

    // 2. NDI.
    if (shot.send_to_ndi) note_step_failure(warnings, "send to NDI", co_await sync_ndi_send_filters(client, shot));

    // 3. Placement; 4. a slide show's underlay placed alike.
    for (std::uint8_t side : {std::uint8_t{0}, std::uint8_t{1}}) {
        if (done.placement[side]) continue;
        auto item = side == 0 ? items.item_a : items.item_b;
        note_step_failure(warnings, "placement",
                          co_await place_item(client, item, side, canvas.width, canvas.height,
                                              place_args(shot, side, canvas)));
    }
    if (shot.source_type == SourceType::SlideShow) {
        for (std::uint8_t side : {std::uint8_t{0}, std::uint8_t{1}}) {
            auto item = side == 0 ? items.second_item_a : items.second_item_b;
            // A side whose underlay item couldn't be made is empty and is passed over.
            // `done.placement` speaks of the main items, so it isn't consulted here.
            if (!item) continue;
            note_step_failure(warnings, "slide underlay placement",
                              co_await place_item(client, *item, side, canvas.width, canvas.height, place_args(shot, side)));
        }
    }

    // 5. Opacity; 6. masks, on every source that shows the shot.
    std::uint8_t both[] = {0, 1};
    auto names = shot_source_names(shot, both);
    if (shot.source_type != SourceType::Audio && !done.look_filters) {
        Outcome first{};
        for (const auto& name : names) {
            auto outcome = co_await sync_opacity_filter(client, name, shot.opacity);
            // Every source is tried, but only the first failure is kept: if both sides are
            // refused, one "opacity" warning appears with the first error. The masks below note
            // each failure separately.
            if (!outcome && first) first = outcome;
        }
        note_step_failure(warnings, "opacity", first);
    }
    // Also runs for a shot that has no mask now, since syncing without a picture is how an earlier
    // mask is taken off.
    if (takes_mask(shot) && !done.look_filters) {
        for (const auto& name : names) {
            note_step_failure(warnings, "mask", co_await sync_mask_filter(client, name, shot.mask_picture));
            note_step_failure(warnings, "mask line",
                              co_await sync_mask_line_filters(client, name, shot.mask_line_pictures));
        }
    }

    // 7. Playback.
    if (!shot.sound_held) {
        // A shot whose sound isn't held goes back to its start position; a held one must keep
        // playing, so the other branch leaves the playhead alone.
        note_step_failure(warnings, "reset playhead", co_await reset_playhead(client, shot));
    } else {
        // Both items are switched on, not just the one on air, so that the sound is active in
        // either show scene.
        for (std::uint8_t side : {std::uint8_t{0}, std::uint8_t{1}}) {
            json data = {{"sceneName", show_scene(side != 0)},
                         {"sceneItemId", side == 0 ? items.item_a : items.item_b},
                         {"sceneItemEnabled", true}};
            note_step_failure(warnings, "sound on", build_step(co_await client.call("SetSceneItemEnabled", std::move(data))));
        }
        // Without this the media would start over whenever its scene becomes active, cutting the
        // held sound. Overlay merges the one key into the settings, leaving file and looping as
        // they are.
        json held = {{"inputName", shot.input_name}, {"inputSettings", {{"restart_on_activate", false}}}, {"overlay", true}};
        note_step_failure(warnings, "sound held", build_step(co_await client.call("SetInputSettings", std::move(held))));
    }

    // 8. A web page reloads without its cache.
    if (shot.source_type == SourceType::BrowserSource && !is_hosted_page(shot)) {
        // Presses the browser source's own refresh button. A hosted page is left out because a
        // screen capture shows it, and that input has no such button.
        json data = {{"inputName", shot.input_name}, {"propertyName", "refreshnocache"}};
        note_step_failure(warnings, "refresh browser source",
                          build_step(co_await client.call("PressInputPropertiesButton", std::move(data))));
    }

    // 9. The mono outcome comes last.
    if (mono_failure) warnings.push_back("set mono: " + *mono_failure);
}

}  // namespace obs
