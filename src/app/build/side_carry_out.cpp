// The side panel's second phase: the frame's requests carried out after the side areas, in a
// fixed order, each once. A request naming a row or shot that no longer exists is dropped
// quietly; each refusal ends only its own request.
#include "app/build/band_look_carry.h"
#include "app/show/edited_copies.h"
#include "app/build/build_area.h"
#include "app/build/build_desk.h"
#include "app/show/shot_zoom.h"

#include <fmt/format.h>

namespace app {

namespace {

constexpr const char* connect_first = "Connect to OBS first.";

}  // namespace

// A draft placed by hand in the Build picture: its row gives it no place of its own, so a
// full-screen draft starts from a corner box, and a corner box becomes the rectangle it covers,
// which the picture's handles can then move and size.
void BuildDesk::place_draft_by_hand() {
    auto& model = *model_;
    if (!model.shot_draft()) return;
    const auto& draft = *model.shot_draft();
    if (draft.row < model.layers.size() && model.layers[draft.row].default_placement) return;
    const auto canvas = model.obs().canvas_size();
    const bool known = canvas.width > 0 && canvas.height > 0;
    const float w = known ? static_cast<float>(canvas.width) : 1920.0f;
    const float h = known ? static_cast<float>(canvas.height) : 1080.0f;
    app::edit_draft_copy(model, [&](ShotDraft& copy) {
        auto& placement = copy.shot.placement;
        if (std::holds_alternative<show::Placement::Fullscreen>(placement.value))
            placement = show::Placement::Corner{show::Corner::BottomRight, 0.25f, {20.0f, 20.0f}};
        if (std::holds_alternative<show::Placement::Corner>(placement.value)) {
            const auto rect = show::normalised_rect(placement, w, h);
            placement = show::Placement::Custom{rect.x, rect.y, rect.w, rect.h};
        }
    });
}

void BuildDesk::carry_out_side(SidePanelRequests& r, const SideAppSteps& app) {
    auto& model = *model_;
    const auto connected = [&] { return model.obs().is_connected(); };
    const auto held = [&](const std::optional<RowShot>& at) { return at && valid_shot(at->first, at->second); };

    if (r.commit_draft) model.commit_draft_shot();
    if (r.drop_draft) model.drop_draft();
    // The layout chooser's pick makes the group on the row; the draft, which has no kind yet,
    // gives way to it.
    if (r.new_shot_on_row && *r.new_shot_on_row < model.layers.size()) plain_row_request(*r.new_shot_on_row);
    if (r.kind_chosen) kind_chosen(*r.kind_chosen);
    if (r.device_list_refresh) {
        if (!connected())
            status(connect_first);
        else if (*r.device_list_refresh == 1)
            hooks_->refresh_device_list(obs::InputRole::Microphone);
        else if (*r.device_list_refresh == 2)
            hooks_->refresh_device_list(obs::InputRole::SystemAudio);
    }
    if (r.microphones_refresh_a || r.microphones_refresh_b) {
        if (connected())
            hooks_->refresh_device_list(obs::InputRole::Microphone);
        else
            status(connect_first);
    }
    if (held(r.camera_mic_remember)) {
        const auto [row, index] = *r.camera_mic_remember;
        model.share_camera_mic(model.layers[row].shots[index]);
        if (valid_shot(row, index)) {
            const auto& shot = model.layers[row].shots[index];
            hooks_->remember_camera_mic(shot.source_ref, shot.mic_device);
        }
    }
    if (r.camera_pick && held(r.camera_pick->first)) {
        const auto& [at, camera] = *r.camera_pick;
        model.set_slot_source(at.first, at.second, show::SourceType::Camera, camera.id, camera.name);
    }
    if (r.copy_into_media_folder) copy_into_media_folder(*r.copy_into_media_folder);
    if (r.open_live_audio_sources) state_.live_audio_sources_open = true;
    if (r.shot_volume && held(r.shot_volume->first) && app.shot_volume)
        app.shot_volume(r.shot_volume->first, r.shot_volume->second);
    if (r.microphone_action) {
        if (std::holds_alternative<mic_action::Measure>(*r.microphone_action)) {
            if (app.measure_level) app.measure_level(*r.microphone_action);
        } else {
            microphone_action(*r.microphone_action);
        }
    }
    if (r.words_for_title && app.words_for_title && (!*r.words_for_title || held(*r.words_for_title)))
        app.words_for_title(*r.words_for_title);
    if (app.browser_event)
        for (const auto& event : r.browser_events) app.browser_event(event);
    if (r.portrait_reset) reset_portrait(*r.portrait_reset);
    if (held(r.scroll_page)) {
        const auto [row, index] = *r.scroll_page;
        auto page = model.services().scroll_page_for(model.layers[row].shots[index]);
        edit_shot_copy(model, row, index, [&](Shot& shot) { shot.scroll_page = std::move(page); });
    }
    if (r.picture_or_colour && valid_shot(r.picture_or_colour->first.first, r.picture_or_colour->first.second))
        picture_or_colour(r.picture_or_colour->first.first, r.picture_or_colour->first.second, r.picture_or_colour->second);
    if (app.trim_header) {
        if (r.trim_header_draft && model.shot_draft()) app.trim_header(std::nullopt);
        if (held(r.trim_header_shot)) app.trim_header(*r.trim_header_shot);
    }
    if (r.media_details && app.media_details) app.media_details(*r.media_details);
    if (app.trim_previews) {
        if (r.trim_previews_draft && model.shot_draft()) app.trim_previews(std::nullopt);
        if (held(r.trim_previews_shot)) app.trim_previews(*r.trim_previews_shot);
    }
    if (r.picture_items_draft) {
        place_draft_by_hand();
        // A shot asked for in the same frame still opens; else the picture opens on the draft.
        if (app.picture_items) app.picture_items(held(r.picture_items) ? r.picture_items : std::nullopt);
    } else if (held(r.picture_items) && app.picture_items) {
        app.picture_items(*r.picture_items);
    }
    if (r.picture_items_none && app.picture_items_none) app.picture_items_none();
    if (r.slide_show_step && app.slide_show_step) app.slide_show_step(*r.slide_show_step);
    if (r.slides_tab_target && app.slides_tab_target && (!*r.slides_tab_target || held(*r.slides_tab_target)))
        app.slides_tab_target(*r.slides_tab_target);

    if (r.title_backing && held(r.title_backing->first))
        set_title_backing(r.title_backing->first.first, r.title_backing->first.second, r.title_backing->second);
    if (r.title_backing_picture && held(r.title_backing_picture->first)) {
        const auto& title = model.layers[r.title_backing_picture->first.first].shots[r.title_backing_picture->first.second];
        if (const auto backing = model.backing_shot_of(title.id))
            model.services().set_shot_media(backing->first, backing->second, r.title_backing_picture->second);
    }

    if (r.selection_tool) {
        const auto before = model.selection();
        arrange_selection(model, state_.multi_selection, *r.selection_tool);
        // Their name bands selected instead: the side panel follows to a band's tab.
        if (r.selection_tool->kind == 13 && model.selection() != before) set_tab_for_kind(show::SourceType::LowerThird);
    }

    // The shot edits.
    if (r.edit_commit && valid_shot(r.edit_commit->row, r.edit_commit->shot)) commit_edit(*r.edit_commit);
    if (r.band_look) carry_band_look(model, state_.multi_selection, *r.band_look);
    if (r.open_properties) hooks_->open_input_properties(*r.open_properties);
    if (r.window_probe) {
        state_.window_list_pending = true;
        hooks_->probe_window_capture();
    }
    if (r.display_list) {
        state_.display_list_pending = true;
        hooks_->list_displays();
    }
    if (r.camera_mic && valid_shot(r.camera_mic->row, r.camera_mic->shot)) change_camera_mic(*r.camera_mic);
    if (r.show_all_windows) state_.show_all_windows = *r.show_all_windows;
    // A zoom changed in Properties shows in Preview's scene; Program keeps its own until TAKE.
    if (r.capture_zoom)
        set_shot_zoom(*model_, r.capture_zoom->shot, !model_->obs().program_is_b(), r.capture_zoom->zoom,
                      r.capture_zoom->centre);
    if (r.capture_mode && valid_shot(r.capture_mode->row, r.capture_mode->shot))
        switch_capture_mode(r.capture_mode->row, r.capture_mode->shot, r.capture_mode->mode);
    if (r.capture_target_text) state_.capture_target_text = *r.capture_target_text;
    if (held(r.update_both_sides)) {
        const auto& shot = model.layers[r.update_both_sides->first].shots[r.update_both_sides->second];
        model.obs().update_shot_sources(model.shot_for_obs(shot), {scene_a, scene_b});
    }
    if (r.open_filters) hooks_->open_input_filters(*r.open_filters);
    if (r.reload_page) hooks_->reload_page(*r.reload_page);
    if (r.device_lists_wanted && !model.camera_devices() && !model.audio_inputs() && connected()) hooks_->refresh_obs_lists();
    if (held(r.remove_shot)) remove_shot_with_report(r.remove_shot->first, r.remove_shot->second);
}

void BuildDesk::kind_chosen(show::SourceType kind) {
    auto& model = *model_;
    // The draft's capture choice made through OBS's own dialog is forgotten.
    if (kind != show::SourceType::ScreenCapture) area_->cue_panel.chooser.capture_chosen = false;
    // A title drafted on a row with a place for new shots starts there.
    if (kind == show::SourceType::Title && model.shot_draft() && model.shot_draft()->row < model.layers.size())
        if (const auto& place = model.layers[model.shot_draft()->row].default_placement)
            app::edit_draft_copy(model, [&](ShotDraft& draft) { draft.shot.placement = *place; });
    set_tab_for_kind(kind);
}

void BuildDesk::copy_into_media_folder(const DraftOrShot& target) {
    auto& model = *model_;
    const Shot* shot = nullptr;
    if (!target)
        shot = model.shot_draft() ? &model.shot_draft()->shot : nullptr;
    else if (valid_shot(target->first, target->second))
        shot = &model.layers[target->first].shots[target->second];
    // Asked even without a file: the media folder is checked first.
    const auto copied = hooks_->copy_into_media_folder(shot ? shot->source_ref : std::string());
    if (!copied) return;
    // The hook may have changed the show (a rescan): find the shot again.
    if (!target) {
        app::edit_draft_copy(model, [&](ShotDraft& draft) { draft.shot.source_ref = *copied; });
        return;
    }
    if (!valid_shot(target->first, target->second)) return;
    Shot copy = model.layers[target->first].shots[target->second];
    copy.source_ref = *copied;
    model.update_shot(target->first, target->second, copy);
    model.mark_changed();
    // OBS plays the copy too: the shot and its input name the same file.
    model.apply_shot_change(copy, true);
}

void BuildDesk::microphone_action(const MicrophoneAction& action) {
    auto& model = *model_;
    if (const auto* check = std::get_if<mic_action::Check>(&action)) {
        if (const Shot* shot = model.shot_by_id(check->shot)) hooks_->check_shot_microphone(*shot);
        return;
    }
    const auto& mono = std::get<mic_action::Mono>(action);
    if (model.shot_by_id(mono.shot)) {
        edit_shot_copy(model, mono.shot, [&](Shot& shot) { shot.mono = mono.on; });
        model.mark_changed();
    }
    hooks_->set_mono(mono.input, mono.on);
}

void BuildDesk::reset_portrait(const ShotId& id) {
    auto& model = *model_;
    bool changed = false;
    for (const auto& group : model.layout_groups)
        for (const auto& part : group.parts)
            if (part.shot == id && part.portrait) {
                edit_group_copy(model, group.id, [&](LayoutGroup& edited) {
                    for (auto& held : edited.parts)
                        if (held.shot == id) held.portrait.reset();
                });
                changed = true;
                break;
            }
    if (const Shot* shot = model.shot_by_id(id); shot && shot->portrait) {
        edit_shot_copy(model, id, [](Shot& edited) { edited.portrait.reset(); });
        changed = true;
    }
    if (changed) model.mark_changed();
}

void BuildDesk::remove_shot_with_report(std::size_t row, std::size_t index) {
    auto& model = *model_;
    const auto name = model.layers[row].shots[index].name;
    const auto parts = model.remove_shot(row, index);
    if (parts.size() < 2) return;
    std::string joined;
    for (const auto& part : parts) joined += (joined.empty() ? "" : ", ") + part;
    status(fmt::format("Deleted “{}”. It was in {}: that part is empty in each now.", name, joined));
}

}  // namespace app
