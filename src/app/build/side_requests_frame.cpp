// Build's side panel requests in the window: the record starts empty before the side areas draw
// and is carried out right after them, with the steps only the window's other desks can take;
// the Source tab's rows of the selected shot raise them.
#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/desk_hooks/obs_connection_port.h"
#include "app/ui/picture_editors.h"
#include "app/desk_hooks/title_port.h"
#include "app/desk_hooks/library_port.h"
#include "app/desk_hooks/show_file_port.h"
#include "app/show/show_model.h"

#include "app/desk_hooks/audio_port.h"
#include "app/show/audio_channels.h"
#include "app/build/build_area.h"
#include "app/build/shot_source_rows.h"
#include "app/desk_hooks/media_library_state.h"
#include "app/not_available.h"
#include "app/desk_hooks/obs_facts.h"
#include "app/show/scroll_words.h"
#include "app/show/slide_shows_on_air.h"
#include "app/desk_hooks/staging_port.h"
#include "app/ui/title_tabs.h"
#include "app/ui/widgets.h"
#include "obs/obs_handle.h"
#include "private_obs/capture_sources.h"

#include <algorithm>

namespace app {

// Replaces the whole record, so an ask made earlier in the same frame is lost: call it before any
// side area draws or any ask_… method runs.
void BuildDesk::begin_side_requests() {
    area_->side_requests = {};
}

void BuildDesk::carry_out_side_requests() {
    // Taken out before anything runs: whatever a step asks for meanwhile lands in the emptied
    // record, not in the one being carried out. The steps capture `this` and are called before
    // this method returns, so locals are enough.
    auto requests = std::exchange(area_->side_requests, {});
    app::SideAppSteps steps;
    // `std::get` throws on any other kind of action; carry_out_side sends only Measure here and
    // handles Check and Mono itself.
    steps.measure_level = [this](const app::MicrophoneAction& action) {
        audio_->start_set_level(std::get<app::mic_action::Measure>(action).shot);
    };
    steps.browser_event = [this](const app::BrowserEvent& event) {
        // The transport keys' Roll and Hold know whether the words are held.
        if (event.name == "play") desk_->note_words_rolling(event.shot);
        else if (event.name == "pause") desk_->note_words_held(event.shot);
        title_desk().queue_scroll_command({event.shot.to_string(), event.name, event.data});
    };
    // The volume is set by the shot's place, but the channel level is noted by its id, so the shot
    // is looked up and the note skipped when the place holds none.
    steps.shot_volume = [this](app::RowShot at, float gain) {
        audio_->set_shot_volume(at.first, at.second, gain);
        if (const auto* shot = app::checked_shot(*model_, at.first, at.second)) audio_->note_channel_level(shot->id, gain);
    };
    // For a draft, the trim target is set before the header is given. A draft cut from full.mp4
    // into cut.mp4 shows full.mp4 here, since its in and out are times in that original;
    // trim_previews below loads cut.mp4 instead.
    steps.trim_header = [this](const app::DraftOrShot& target) {
        if (target) return library_desk().trim_header_shot(target->first, target->second);
        if (!model_->shot_draft()) return;
        const auto& draft = model_->shot_draft()->shot;
        library_desk().aim_trim_at(app::FileTarget::draft());
        library_desk().trim_panel_header(draft.original_source_ref.value_or(draft.source_ref), draft.time_in, draft.time_out, false);
    };
    // The whole clip: a cut copy's own in and out belong to the file it was cut from.
    steps.trim_previews = [this](const app::DraftOrShot& target) {
        const app::Shot* shot = target ? app::checked_shot(*model_, target->first, target->second)
                                       : model_->shot_draft() ? &model_->shot_draft()->shot : nullptr;
        // Leaves before the trim target is moved, so a shot without a file doesn't take it over.
        if (!shot || shot->source_ref.empty()) return;
        library_desk().aim_trim_at(target ? app::FileTarget::shot_at(target->first, target->second) : app::FileTarget::draft());
        library_desk().load_trim_previews(shot->source_ref, false, false, 0, 0);
    };
    steps.slide_show_step = [this](const app::SlideShowStep& step) {
        if (step.restart) title_desk().roll_slides_in_preview(step.shot);
        else title_desk().end_slide_timer(step.shot);
    };
    // The draft has no place to open the editor on, so an empty target does nothing.
    steps.slides_tab_target = [this](const app::DraftOrShot& target) {
        if (target) title_desk().open_slides_editor(target->first, target->second);
    };
    steps.words_for_title = [this](const app::DraftOrShot& title) {
        if (!title) {
            // A draft's words are typed in the strip its chooser keeps for them.
            if (!model_->shot_draft()) return;
            title_desk().open_in_text_tab(app::TextTarget::draft());
            // Kept by id, so the strip can tell which draft the words belong to. This path returns
            // without switching the side tab, unlike a placed shot below.
            area_->draft_words_for = model_->shot_draft()->shot.id;
            return;
        }
        title_desk().open_in_text_tab(app::TextTarget::shot_at(title->first, title->second));
        hooks_->open_side_tab(SideTab::Text);
    };
    steps.picture_items = [this](const std::optional<app::RowShot>& at) {
        hooks_->open_pip_view(app::PipTabView::PlaceCropMask);
        hooks_->build_picture_items(at);
    };
    // The tab stays: the draft is being moved in its Look tab.
    steps.picture_items_none = [this] { hooks_->build_picture_items(std::nullopt); };
    steps.media_details = [this](const std::filesystem::path& file) { library_desk().read_media_details(file); };
    carry_out_side(requests, steps);
}

// Each of these asks fills a single slot, so the last one in a frame wins: a commit for row 0,
// shot 1 followed by one for row 2, shot 0 carries out only the second. Nothing changes until
// carry_out_side_requests runs.
void BuildDesk::ask_edit_commit(const SidePanelRequests::EditCommit& commit) { area_->side_requests.edit_commit = commit; }
void BuildDesk::ask_edit_commit(std::size_t row, std::size_t shot, bool live, bool push_staging) {
    ask_edit_commit(SidePanelRequests::EditCommit{row, shot, live, push_staging});
}
void BuildDesk::ask_picture_items(const RowShot& shot) { area_->side_requests.picture_items = shot; }
void BuildDesk::ask_shot_volume(const RowShot& shot, float gain) { area_->side_requests.shot_volume = {shot, gain}; }
void BuildDesk::ask_selection_tool(const ArrangeAction& action) { area_->side_requests.selection_tool = action; }
void BuildDesk::ask_microphone_action(const MicrophoneAction& action) { area_->side_requests.microphone_action = action; }
void BuildDesk::ask_device_list_refresh(std::uint8_t list) { area_->side_requests.device_list_refresh = list; }
void BuildDesk::ask_live_audio_sources() { area_->side_requests.open_live_audio_sources = true; }
void BuildDesk::ask_camera_mic_change(const SidePanelRequests::MicChange& change) { area_->side_requests.camera_mic = change; }
void BuildDesk::ask_camera_mic_remember(const RowShot& shot) { area_->side_requests.camera_mic_remember = shot; }

// `shot` must be the selected shot: its place is read from the selection while its contents come
// from the reference, and requests raised by the rows name that place.
void BuildDesk::shot_source_body(app::Shot& shot) {
    const auto& sel = model_->selection();
    if (!sel.is_shot()) return;
    app::ui::ShotSourceFacts facts;
    facts.row = sel.row;
    facts.index = sel.shot;
    facts.on_program = model_->program().holds(shot.id);
    facts.capture_target_text = state_.capture_target_text;
    if (shot.source_type == show::SourceType::ScreenCapture) {
        const bool window = shot.capture_mode == show::CaptureMode::Window;
        // Each capture mode has its own pending flag, raised in carry_out_side when its list is
        // asked for, so waiting for windows doesn't mark the displays as pending.
        facts.list_pending = window ? state_.window_list_pending : state_.display_list_pending;
        const auto& listed = window ? obs_connection_desk().obs_facts().capture_windows : obs_connection_desk().obs_facts().capture_displays;
        // No list at all means OBS hasn't answered yet; an empty list is an answer and goes on to
        // picker_items.
        if (!listed) {
            facts.capture_list = app::ui::CaptureListState::Loading;
        } else {
            std::vector<capture_sources::ListItem> items;
            for (const auto& entry : *listed) items.push_back({entry.name, entry.value});
            if (window) {
                // The windows of the application chosen in "Application:", when one is.
                auto& filter = area_->capture_app;
                auto by_app = capture_sources::windows_by_app(items, state_.show_all_windows, filter);
                // The kept filter can name an application whose windows have since closed. With
                // “Editor” chosen and only “Browser” listed, the filter is cleared and the list
                // built again without it, so the picker isn't held to a choice that is no longer
                // offered.
                if (filter && std::find(by_app.apps.begin(), by_app.apps.end(), *filter) == by_app.apps.end()) {
                    filter.reset();  // that application has no window now
                    by_app = capture_sources::windows_by_app(items, state_.show_all_windows, filter);
                }
                facts.capture_apps = std::move(by_app.apps);
                // Points at the panel's own filter, not a copy, so a choice made in the row lasts
                // into the next frames.
                facts.capture_app = &filter;
                items = std::move(by_app.items);
            }
            // Windows: the system's own are left out unless the operator asked for them.
            if (auto offered = capture_sources::picker_items(window, items, state_.show_all_windows)) {
                facts.capture_list = app::ui::CaptureListState::Ready;
                facts.capture_items = std::move(*offered);
            } else {
                facts.capture_list = app::ui::CaptureListState::Failed;
                facts.capture_failure = offered.error();
            }
        }
        facts.show_all_windows = state_.show_all_windows;
        // Counts the list as OBS gave it, before any filter: three windows that are all left out
        // of the picker still make this true.
        facts.windows_listed = window && listed && !listed->empty();
        // Index 0 is scene A and 1 is scene B. Preview is the side Program isn't on, so Program on
        // B gives 0; without an OBS handle it falls to 1. The side must match the one
        // carry_out_side passes to set_shot_zoom, or the rows would show one scene's zoom and
        // change the other's.
        const std::size_t preview = context().obs_control().handle() && context().obs_control().handle()->program_is_b() ? 0 : 1;
        facts.zoom = shot.zoom[preview];
        facts.zoom_centre = shot.zoom_centre[preview];
    }
    // The rows write straight into this frame's record, so a removal or a change of mode waits
    // until drawing is over and `shot` stays valid while they use it.
    app::ui::shot_source_rows(shot, facts, area_->side_requests);
}

}  // namespace app
