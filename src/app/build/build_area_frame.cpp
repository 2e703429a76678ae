// The Build area in the window: the rows panel docked in Build or floating from Show, its pop-up
// windows, the cue properties card under the rows and the cue Build panel in the side panel.
#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/desk_hooks/obs_connection_port.h"
#include "app/desk_hooks/onboarding_port.h"
#include "app/ui/picture_editors.h"
#include "settings/app_settings.h"
#include "app/desk_hooks/title_port.h"
#include "app/show/edited_copies.h"
#include "app/desk_hooks/library_port.h"
#include "app/desk_hooks/main_windows_port.h"
#include "app/desk_hooks/show_file_port.h"
#include "app/desk_hooks/media_host.h"
#include "app/show/show_model.h"
#include "library/path_keys.h"
#include "app/desk_hooks/guest_port.h"

#include "app/desk_hooks/audio_port.h"
#include "app/build/arrangement_rows.h"
#include "app/build/build_area.h"
#include "app/build/build_prep.h"
#include "app/build/build_screen.h"
#include "app/build/group_chooser.h"
#include "app/build/new_group_popup.h"
#include "app/build/part_header_row.h"
#include "app/build/placeholder_picks.h"
#include "app/build/properties_tab_bodies.h"
#include "app/build/rows_header_requests.h"
#include "app/build/rows_list_rules.h"
#include "app/build/rows_panel.h"
#include "app/desk_hooks/cue_port.h"
#include "app/desk_hooks/live_guests.h"
#include "app/desk_hooks/media_library_state.h"
#include "app/not_available.h"
#include "app/show/ptz_inheritance.h"
#include "app/show/sound_badge_slots.h"
#include "app/ui/slide_editor.h"
#include "app/ui/cue_properties_row.h"
#include "app/build/layer_delete_dialog.h"
#include "app/ui/widgets.h"
#include "guests/guest_row.h"
#include "library/library_action.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace app {

namespace {

// The guest rows "📐 Apply Layout…" offers to tick: guest rows that hold a shot.
std::vector<app::ui::GuestRowChoice> guest_rows_to_tick(const app::ShowModel& show) {
    std::vector<app::ui::GuestRowChoice> guests;
    for (const auto& layer : show.layers)
        if (layer.role && !layer.shots.empty())
            if (const auto* guest = std::get_if<show::LayerRole::Guest>(&layer.role->value))
                guests.push_back({guest->number, std::string(layer.name_text())});
    return guests;
}

}  // namespace

// A new sound, badge or shot on a row: the pending new shot opens on the row that takes it, with
// the filter panels closed; a sound is picked in the Library.
void BuildDesk::add_sound_or_badge_slot(std::size_t row) {
    auto& model = *model_;
    if (row >= model.layers.size()) return;
    auto taken = app::row_for_new_slot(model, row);
    if (auto* refusal = std::get_if<std::string>(&taken)) {
        context().say(*refusal);
        return;
    }
    const auto at = std::get<std::size_t>(taken);
    if (audio_) audio_->close_filter_panels();
    app::ShotDraft draft;
    draft.shot = app::new_slot_shot(model.layers[at]);
    draft.row = at;
    model.start_draft(std::move(draft));
    if (model.layers[at].audio) hooks_->set_side_tab(SideTab::Library);
}

void BuildDesk::draw_build_area() {
    auto& area = *area_;
    // Before the areas: the open-file dialogs' answers, and a draft complete on its own joins the show.
    for (const auto& error : {app::take_draft_browse_answer(area, *model_), app::take_shot_browse_answer(area, *model_)})
        if (error) context().set_status(*error, true);
    app::settle_draft_readiness(area, *model_, draft_words_being_typed());
    // A show in Build gets its first rundown once OBS is connected; the new rundown alone is no
    // unsaved change.
    if (context().mode() == AppMode::Build && (!onboarding_desk().tour_running() || show_file_desk().show_file().tour_current_screens) && model_->rundowns.empty() &&
        context().obs_control().is_connected()) {
        const bool unsaved = hooks_->has_unsaved_changes();
        cues().new_rundown();
        if (!unsaved) show_file_desk().keep_saved_show_text();
    }
    // In Build the rows dock in the framed area under the monitors; Show holds them in the side
    // panel's Build tab (its own rows list comes later), or in a window once pulled out.
    if (context().mode() == AppMode::Build) {
        app::RowsWindowFacts facts;
        facts.build_mode = true;
        facts.build_floats = state_.build_floats;
        facts.tour_current_screens = show_file_desk().show_file().tour_current_screens;
        facts.build_dock = area.dock ? &*area.dock : nullptr;
        const auto place = app::rows_window_place(facts);
        if (place.kind == app::RowsWindowPlace::Kind::Docked) {
            const auto& r = place.rect;
            ImGui::SetNextWindowPos(ImVec2(r.x0, r.y0));
            ImGui::SetNextWindowSize(ImVec2(r.width(), r.height()));
            ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
            ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
            ImGui::Begin("🔨 Build###rows_docked", nullptr,
                         ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                             ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBackground);
            ImGui::PopStyleVar(2);
            rows_panel_body();
            ImGui::End();
        }
    } else if (state_.build_floats && (!cue_parts_mode() || guest_desk().live_guests_mode_on())) {
        // Pulled out of the side panel's Build tab: a window of its own until docked or closed,
        // while Show offers that tab (a tour's own screens, the live stage).
        const ImGuiViewport* viewport = ImGui::GetMainViewport();
        ImGui::SetNextWindowPos(ImVec2(viewport->Pos.x + 300, viewport->Pos.y + viewport->Size.y - 440), ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowSize(ImVec2(std::max(200.0f, viewport->Size.x - 310), 406), ImGuiCond_FirstUseEver);
        bool open = true;
        if (ImGui::Begin("🔨 Build###rows_panel", &open, ImGuiWindowFlags_NoCollapse)) rows_panel_body();
        ImGui::End();
        if (!open) dock_into_build_tab();
    }
    if (std::exchange(state_.structure_open, false)) main_windows_desk().open_show_structure();
    take_layout_choice();
    // The pop-up windows: Live Audio Sources comes before the layer and layout dialogs.
    audio_->live_audio_sources();
    app::ui::group_chooser_window(*this);
    app::new_group_popup_frame(*this);
    app::ui::rename_group_window(*this);
    app::ui::delete_layer_dialog(*this);
    if (model_->guest_layout().apply_layout_open) {
        bool open = true;
        app::ui::note_window("📐 Apply Layout…");
        ImGui::SetNextWindowSize(ImVec2(420, 0), ImGuiCond_Appearing);
        if (ImGui::Begin("📐 Apply Layout…##apply_layout", &open, ImGuiWindowFlags_NoSavedSettings)) {
            const auto guests = guest_rows_to_tick(*model_);
            // The window ticks guests and picks the PiP side on a copy; the model takes both.
            auto layouts = model_->guest_layout();
            const auto answer = app::ui::apply_layout_window(layouts, guests);
            model_->set_pip_orientation(layouts.pip_orientation);
            model_->tick_layout_guests(layouts.picked_guests);
            if (answer.apply && layouts.pending) {
                const auto index = *layouts.pending;
                model_->drop_layout_question();
                model_->apply_chosen_guest_layout(index, layouts.picked_guests);
                model_->close_apply_layout();
                // A layout picked for a new group makes it now that the layout is the show's.
                finish_layout_pick();
            } else if (answer.cancel) {
                model_->drop_layout_question();
                state_.layout_pick_target.reset();
            }
        }
        ImGui::End();
        if (!open) {
            model_->drop_layout_question();
            model_->close_apply_layout();
            state_.layout_pick_target.reset();
        }
    }
    // The boxes' lists of kinds as this frame leaves them; a guest chosen in it is held to that.
    area.box_chooser_open = std::exchange(area.box_chooser_seen, false);
    if (area.guest_seen && !area.guest_chooser_open_with) area.guest_chooser_open_with = area.box_chooser_open;
}

bool BuildDesk::cue_parts_mode() const {
    return !onboarding_desk().tour_running() || show_file_desk().show_file().tour_current_screens;
}

void BuildDesk::rows_panel_body() {
    app::ui::RowsPanelInputs inputs;
    inputs.no_browser_source = title_desk().obs_lacks_browser_source();
    inputs.cue_building = context().mode() == AppMode::Build && cue_parts_mode();
    if (inputs.cue_building && cues().build_cue())
        if (const auto at = cues().cue_position(cues().build_cue())) {
            inputs.first_cue = *at == 0;
            if (const auto* cue = cues().cue_in_view(cues().build_cue())) {
                inputs.cue_has_picture = app::cue_has_picture(*model_, cue->picks);
                if (!cue->live_guests) inputs.cue_card = [this] { cue_properties_card(); };
            }
            // The cue before's first group still in the show, for "Same as cue {}".
            if (*at > 0 && model_->active_rundown() < model_->rundowns.size()) {
                const auto& earlier = model_->rundowns[model_->active_rundown()].cues;
                if (*at - 1 < earlier.size())
                    for (const auto& pick : earlier[*at - 1].picks)
                        if (pick.kind == app::CuePick::Kind::Group && model_->group_by_id(pick.id)) {
                            inputs.cue_before_group = {{pick.id, *at}};
                            break;
                        }
            }
        }
    // The tall picture's colour, as its row under the layout card sets it.
    auto portrait_background = show_file_desk().show_file().portrait_background;
    inputs.portrait_background = &portrait_background;
    inputs.tall_monitor_open = hooks_->portrait_monitor_open();
    const auto canvas = model_->obs().canvas_size();
    inputs.header.landscape = canvas.width >= canvas.height;
    inputs.header.build_mode = context().mode() == AppMode::Build;
    inputs.header.build_floats = state_.build_floats;
    inputs.header.unsaved = show_file_desk().show_unsaved_for_header();
    inputs.header.show_name = show_file_desk().show_name();
    if (show_file_desk().show_file().last_save) inputs.header.saved_at = show_file_desk().show_file().last_save->second;
    const auto header = app::ui::rows_panel(*this, inputs);
    if (portrait_background != show_file_desk().show_file().portrait_background)
        show_file_desk().set_portrait_background(portrait_background);
    if (header.make_16x9) onboarding_desk().make_show_16x9();
}

void BuildDesk::cue_properties_card() {
    const auto at = cues().cue_position(cues().build_cue());
    if (!at || model_->active_rundown() >= model_->rundowns.size()) return;
    // The row edits a copy of the cue, handed back to the show afterwards.
    app::Cue cue = model_->rundowns[model_->active_rundown()].cues[*at];
    auto& buffers = area_->cue_card_row;
    // An edit left unfinished on another cue is dropped.
    if (!buffers || buffers->cue != cue.id) buffers = app::ui::cue_row_buffers(cue);
    const bool audio_row_filled =
        std::ranges::any_of(model_->layers, [](const app::Layer& layer) { return layer.audio && !layer.shots.empty(); });
    const std::string name_before = cue.name;
    app::ui::cue_properties_row(cue, *buffers, audio_row_filled);
    if (cue.name != name_before) cues().note_cue_renamed();
    if (cue != model_->rundowns[model_->active_rundown()].cues[*at])
        app::edit_rundown_copy(*model_, model_->active_rundown(), [&](app::Rundown& rundown) { rundown.cues[*at] = std::move(cue); });
}

void BuildDesk::draw_cue_build_panel() {
    // Shots of one USB camera share its presets and names from the next frame on.
    if (const auto& sel = model_->selection();
        sel.is_shot() && sel.row < model_->layers.size() && sel.shot < model_->layers[sel.row].shots.size()) {
        const auto id = model_->layers[sel.row].shots[sel.shot].id;
        auto& area = *area_;
        // The devices are looked up once per selection, not every frame.
        if (area.usb_cameras_for != id) {
            area.usb_cameras.clear();
            area.usb_cameras_for = id;
        }
        app::inherit_ptz_settings(*model_, id, [&area](std::string_view device) {
            const std::string key(device);
            auto found = area.usb_cameras.find(key);
            if (found == area.usb_cameras.end()) found = area.usb_cameras.emplace(key, ptz::usb_camera_id(device)).first;
            return found->second;
        });
    }
    draft_editors_upkeep();
    app::ui::CueBuildInputs inputs;
    inputs.build_mode = context().mode() == AppMode::Build;
    inputs.cue_parts_mode = cue_parts_mode();
    inputs.private_obs_mode = true;
    inputs.trim_reason = [this](const std::string& path, bool sound) {
        return library_desk().media_trim_reason(path, sound);
    };
    const auto& sel = model_->selection();
    if (model_->shot_draft() && model_->shot_draft()->row < model_->layers.size()) {
        const auto& layer = model_->layers[model_->shot_draft()->row];
        inputs.chooser.layer_name = std::string(layer.name_text());
        inputs.chooser.audio_row = layer.audio;
        inputs.chooser.layer_auto_advances = layer.auto_advance;
        inputs.chooser.layer_default_placement = layer.default_placement;
        // An empty picture row may take a whole layout instead of one shot.
        inputs.chooser.whole_layout = layer.is_plain() && !app::is_live_guests_layer(layer) && layer.shots.empty();
        inputs.chooser.privacy = context().settings().mask_private_info;
        inputs.chooser.media_folder_set = context().settings().media_folder && !context().settings().media_folder->empty();
        inputs.chooser.show_media_folder = show_file_desk().show_media_folder();
        const auto canvas = model_->obs().canvas_size();
        inputs.chooser.portrait_show = canvas.height > canvas.width;
        const auto& drafted = model_->shot_draft()->shot;
        inputs.chooser.crop_context.reset();
        if (const auto size = model_->known_source_sizes().find(drafted.id); size != model_->known_source_sizes().end())
            inputs.chooser.crop_context = ui::CropContext{{size->second.first, size->second.second},
                                                          canvas.width > 0 ? canvas.width : 1920.0f,
                                                          canvas.height > 0 ? canvas.height : 1080.0f};
        inputs.chooser.camera_in_row.reset();
        if (drafted.source_type == show::SourceType::Camera && !drafted.source_ref.empty()) {
            const auto same = std::ranges::find_if(layer.shots, [&](const app::Shot& s) {
                return s.source_type == show::SourceType::Camera && s.source_ref == drafted.source_ref;
            });
            if (same != layer.shots.end()) inputs.chooser.camera_in_row = same->name;
        }
        const auto sound = model_->shot_draft()->shot.audio_capture_mode;
        if (sound == show::AudioCaptureMode::MicInput) inputs.chooser.audio_devices = &model_->audio_inputs();
        if (sound == show::AudioCaptureMode::SystemAudio) inputs.chooser.audio_devices = &area_->system_audio_devices;
        inputs.chooser.offered_kinds = obs_connection_desk().offered_kind_groups();
        obs_connection_desk().capture_choices(inputs.chooser);
        if (draft_words_open()) inputs.chooser.words_editor = [this] { draft_words_editor(); };
        if (drafted.source_type == show::SourceType::SlideShow) inputs.chooser.named_slideshows = app::named_slide_shows(*model_);
    }
    bool open_pip = false;
    bool change_content = false;
    inputs.cameras = &model_->camera_devices();
    for (const auto& stream : guest_desk().guest_room().room_guest_ids) {
        const auto* known = app::listed_guest(context().settings(), stream);
        inputs.admitted_guests.emplace_back(known ? known->label : stream, stream);
    }
    app::ui::PropertiesBodies bodies;
    app::RowsPanelRequests box_requests;
    bodies.header_control = [&] {
        if (!app::ui::part_header_control(*model_, context().mode() == AppMode::Build, change_content, box_requests))
            if (app::ui::button("✏##box_content", true,
                                "Change what this part is (a picture, a camera, a title …), in the same place and size"))
                change_content = true;
    };
    bodies.source = [&](app::Shot& shot) { properties_source_body(shot); };
    auto& area = *area_;
    bodies.look = [&](app::Shot&) {
        if (app::ui::button("📐 Place it…", true, "Its place, crop and mask in the picture, by hand")) open_pip = true;
    };
    properties_tab_bodies(bodies);
    inputs.guest = guest_desk().selected_guest_face();
    const auto& tab = library_desk().media_library().tab;
    if (!tab.focused) {
        area.library_pick.reset();
        area.file_view.reset();
    } else if (!area.library_pick || *area.library_pick != *tab.focused) {
        // A new pick: it is for what is selected now.
        area.library_pick = tab.focused;
        app::ui::FileViewTarget target;
        if (sel.is_shot()) target.shot = {sel.row, sel.shot};
        target.for_draft = model_->shot_draft().has_value();
        area.file_view = target;
    }
    inputs.library = &tab;
    inputs.draw_file_view = [this](const app::ui::FileFor& target, float action_height,
                                   std::optional<std::filesystem::path>& pending_removal, app::ui::LibraryEvents& events,
                                   app::MediaHost* media, std::optional<app::ui::FileTextPreview>* text_preview) {
        return library_desk().library_file_view(target, action_height, pending_removal, events, media, text_preview);
    };
    inputs.file_view = area.file_view;
    const auto media = library_desk().media_host();
    inputs.media = media.get();
    inputs.now = context().now();
    app::ui::CueBuildReports reports;
    app::ui::cue_build_panel(area.cue_panel, *this, *model_, inputs, reports, bodies);
    if (reports.repaint_after) hooks_->request_repaint_after(*reports.repaint_after);
    if (reports.commit && sel.is_shot()) {
        area.side_requests.edit_commit = app::SidePanelRequests::EditCommit{sel.row, sel.shot, true, reports.commit->stack_changed};
        area.side_requests.band_look = std::move(reports.band_edit);
    }
    if (inputs.guest) guest_desk().carry_out_guest_face(inputs.guest->stream_id, reports.guest);
    for (const auto& event : reports.library_events) library_desk().library_item_actions(event);
    obs_connection_desk().ask_capture_lists(reports.chooser);
    carry_out_draft_editors(reports.chooser);
    if (reports.redraw) hooks_->request_repaint_after(std::chrono::milliseconds(0));
    auto& requests = area.side_requests;
    requests.commit_draft = requests.commit_draft || reports.create;
    requests.drop_draft = requests.drop_draft || reports.discard;
    if (reports.open_properties) requests.open_properties = reports.open_properties;
    if (reports.chooser.add_to_library) requests.copy_into_media_folder.emplace();
    if (reports.chooser.show_all_toggle) requests.show_all_windows = !state_.show_all_windows;
    if (reports.chooser.kind_chosen) requests.kind_chosen = reports.chooser.kind_chosen;
    // "▦ Layout group…": the layout chooser for the draft's row, whose pick makes the group there;
    // the draft, which has no kind yet, gives way to it.
    if (reports.chooser.whole_layout) requests.new_shot_on_row = reports.chooser.whole_layout;
    // An Audio draft's device list: asked once per kind while it is missing, and on "🔄".
    auto device_list = [](show::AudioCaptureMode mode) -> std::uint8_t {
        return mode == show::AudioCaptureMode::SystemAudio ? 2 : 1;
    };
    if (const auto wanted = reports.chooser.device_list_wanted; wanted && area.draft_devices_asked != wanted) {
        area.draft_devices_asked = wanted;
        requests.device_list_refresh = device_list(*wanted);
    }
    if (reports.chooser.device_list_refresh) requests.device_list_refresh = device_list(*reports.chooser.device_list_refresh);
    if (!model_->shot_draft()) area.draft_devices_asked.reset();
    if (reports.chooser.browse && !area.draft_browse) {
        area.draft_browse = std::make_shared<app::FolderPick>();
        app::start_open_file_pick(*area.draft_browse, "Choose a file");
    }
    if (app::carry_out_placeholder_picks(*model_, guest_desk(), area, reports.properties)) requests.device_lists_wanted = true;
    if (change_content && sel.is_shot()) app::draft_replacing_selected_shot(*model_);
    if (box_requests.box_chooser_open) area.box_chooser_seen = true;
    if (box_requests.box_kind) carry_out(box_requests);
    // "✂ Crop" and "🎵 Trim": the Picture tab on the picture, the Trim tab on the clip, for the
    // draft or the selected shot; a shot of the show gets its header (what its input shows in
    // OBS now) before its previews open.
    if (reports.open_trim && reports.trim_target) {
        if (model_->shot_draft()) {
            requests.trim_header_draft = true;
            requests.trim_previews_draft = true;
        } else if (sel.is_shot()) {
            requests.trim_header_shot = app::RowShot{sel.row, sel.shot};
            requests.trim_previews_shot = app::RowShot{sel.row, sel.shot};
        }
    }
    if (reports.open_crop) {
        const app::Shot* shot = model_->shot_draft() ? &model_->shot_draft()->shot : nullptr;
        if (!shot && sel.is_shot() && sel.row < model_->layers.size() && sel.shot < model_->layers[sel.row].shots.size())
            shot = &model_->layers[sel.row].shots[sel.shot];
        if (shot && !shot->source_ref.empty())
            library_desk().library_item_actions(library_table::action::Edit{shot->source_ref, media::MediaKind::Picture});
    }
    if (open_pip && sel.is_shot()) requests.picture_items = app::RowShot{sel.row, sel.shot};
    if (reports.details_wanted) requests.media_details = reports.details_wanted;
    // "📐 Set position…": the draft placed by hand in the Build picture; a draft moved in its
    // Look tab moves in the picture that is open.
    if (reports.chooser.set_position && model_->shot_draft()) requests.picture_items_draft = true;
    if (reports.chooser.placement_changed && model_->shot_draft() && hooks_->pip_picture_open()) requests.picture_items_none = true;
}

}  // namespace app
