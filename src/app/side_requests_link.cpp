// Build's side panel requests in the App: the record starts empty before the side areas draw and
// is carried out right after them; the services only the App has (OBS's dialogs and lists, the
// settings, the show's media folder) answer Build's hooks.
#include "app/app.h"
#include "app/pictures/picture_desk.h"
#include "app/titles/title_desk.h"
#include "app/library/library_desk.h"
#include "app/show_files/show_file_desk.h"
#include "app/show/show_model.h"

#include "app/audio/audio_desk.h"
#include "app/audio/channels.h"
#include "app/build/build_area.h"
#include "app/build/shot_source_rows.h"
#include "app/library/media_library.h"
#include "app/library/trim_work.h"
#include "app/not_available.h"
#include "app/obs_connection/obs_facts.h"
#include "app/show/scroll_words.h"
#include "app/show/slide_shows_on_air.h"
#include "app/staging/staging_desk.h"
#include "app/titles/title_tabs.h"
#include "app/ui/widgets.h"
#include "library/listing.h"
#include "library/media_index.h"
#include "obs/device_lists.h"
#include "obs/guest_sources.h"
#include "obs/layer_filters.h"
#include "obs/obs_handle.h"
#include "obs/obs_windows.h"
#include "obs/plugin_commands.h"
#include "private_obs/capture_sources.h"

#include <fmt/format.h>

#include <algorithm>

#include <system_error>

// The hooks hold `this`, so they must not be called after the App is gone. Those that talk to OBS
// fetch the handle at the time of the call, which lets them be wired before there is a connection;
// without a handle they do nothing and say nothing, except obs_lists, which sets a status.
void App::wire_side_request_hooks(app::FunctionBuildHooks& hooks) {
    hooks.obs_lists = [this] { refresh_obs_lists(); };
    hooks.input_properties = [this](const std::string& input) {
        if (auto* handle = services_.obs->handle()) obs::open_input_properties(*handle, input);
    };
    hooks.input_filters = [this](const std::string& input) {
        if (auto* handle = services_.obs->handle()) obs::open_input_filters(*handle, input);
    };
    hooks.page_reload = [this](const std::string& input) {
        if (auto* handle = services_.obs->handle()) obs::refresh_browser_source(*handle, input);
    };
    hooks.window_probe = [this] {
        if (auto* handle = services_.obs->handle()) obs::probe_window_capture(*handle);
    };
    hooks.display_list = [this] {
        if (auto* handle = services_.obs->handle()) obs::list_displays(*handle);
    };
    hooks.device_list = [this](obs::InputRole role) {
        if (auto* handle = services_.obs->handle()) obs::refresh_device_lists(*handle, role);
    };
    hooks.forget_capture_choice = [this] {
        // The build area may not exist yet when this is called, and then there is no choice to
        // forget.
        if (build_area_) build_area_->cue_panel.chooser.capture_chosen = false;
    };
    hooks.camera_mic = [this](const std::string& camera, const std::optional<std::string>& microphone) {
        audio_desk().store_camera_mic(camera, microphone);
    };
    hooks.copy_to_media = [this](const std::string& path) { return copy_into_media_folder(path); };
    hooks.mic_check = [this](const app::Shot& shot) { audio_desk().check_shot_microphone(shot.id); };
    hooks.mono = [this](const std::string& input, bool on) {
        if (auto* handle = services_.obs->handle()) obs::set_mono(*handle, input, on);
    };
}

// Must run before the side areas draw, since it throws away whatever the record still holds.
// build() comes first because build_area_ is used without a null test.
void App::begin_side_requests() {
    build();
    build_area_->side_requests = {};
}

void App::carry_out_side_requests() {
    // The record is taken out and an empty one left in its place before any step runs, so a
    // request is carried out once and a step that adds a request doesn't change the set being
    // worked through.
    auto requests = std::exchange(build_area_->side_requests, {});
    app::SideAppSteps steps;
    steps.measure_level = [this](const app::MicrophoneAction& action) {
        // std::get throws if the action holds another alternative, so this step may be called for
        // Measure alone.
        audio_desk().start_set_level(std::get<app::mic_action::Measure>(action).shot);
    };
    steps.browser_event = [this](const app::BrowserEvent& event) {
        // The transport keys' Roll and Hold know whether the words are held.
        auto& held = staging_->take_state.held_scrolling_words;
        // "play" takes the shot out of the held set and "pause" puts it in; another event leaves
        // the set as it was. The command is queued in all three cases.
        if (event.name == "play") held.erase(event.shot);
        else if (event.name == "pause") held.insert(event.shot);
        title_desk().queue_scroll_command({event.shot.to_string(), event.name, event.data});
    };
    steps.shot_volume = [this](app::RowShot at, float gain) {
        audio_desk().set_shot_volume(at.first, at.second, gain);
        // The volume is set by row and position but the channel level is noted by shot ID, so the
        // shot is looked up again and the note skipped when nothing is at that place.
        if (const auto* shot = app::checked_shot(*show_, at.first, at.second)) audio_desk().note_channel_level(shot->id, gain);
    };
    steps.trim_header = [this](const app::DraftOrShot& target) {
        // An empty target stands for the draft, here and in the steps below that take a
        // DraftOrShot.
        if (target) return library_desk().trim_header_shot(target->first, target->second);
        if (!show_->shot_draft) return;
        const auto& draft = show_->shot_draft->shot;
        library_desk().trim_work().target = app::FileTarget::draft();
        // A draft cut from another file shows the original's name when it has one, otherwise its
        // own source. The trim target is set first, so the panel and the trim work agree on which
        // file is meant.
        library_desk().trim_panel_header(draft.original_source_ref.value_or(draft.source_ref), draft.time_in, draft.time_out, false);
    };
    // The whole clip: a cut copy's own in and out belong to the file it was cut from.
    steps.trim_previews = [this](const app::DraftOrShot& target) {
        // With a target, the shot at that place; without one, the draft if there is one. Both can
        // come out null, and a shot with no source has nothing to preview.
        const app::Shot* shot = target ? app::checked_shot(*show_, target->first, target->second)
                                       : show_->shot_draft ? &show_->shot_draft->shot : nullptr;
        if (!shot || shot->source_ref.empty()) return;
        library_desk().trim_work().target = target ? app::FileTarget::shot_at(target->first, target->second) : app::FileTarget::draft();
        library_desk().load_trim_previews(shot->source_ref, false, false, 0, 0);
    };
    steps.slide_show_step = [this](const app::SlideShowStep& step) {
        if (step.restart) title_desk().slide_timers().preview_rolls.insert(step.shot);
        else title_desk().end_slide_timer(step.shot);
    };
    steps.slides_tab_target = [this](const app::DraftOrShot& target) {
        // A draft is passed over: the editor is opened by row and position, which a draft doesn't
        // have.
        if (target) title_desk().open_slides_editor(target->first, target->second);
    };
    steps.words_for_title = [this](const app::DraftOrShot& title) {
        if (!title) {
            // A draft's words are typed in the strip its chooser keeps for them.
            if (!show_->shot_draft) return;
            // The draft's ID is kept so that the strip can tell whose words it holds. Returning
            // here leaves side_tab_ alone, while a title already in a layer switches the side
            // panel to Text.
            title_desk().open_in_text_tab(app::TextTarget::draft());
            build_area_->draft_words_for = show_->shot_draft->shot.id;
            return;
        }
        title_desk().open_in_text_tab(app::TextTarget::shot_at(title->first, title->second));
        side_tab_ = app::SideTab::Text;
        library_first_ = true;
    };
    steps.picture_items = [this](const std::optional<app::RowShot>& at) {
        auto& editors = picture_desk().picture_editors();
        // The tab and its view are chosen before the items are built, so the operator lands where
        // the picture can be placed.
        editors.tab = app::PictureEditors::Tab::PiP;
        editors.pip.view = app::PipTabView::PlaceCropMask;
        picture_desk().build_picture_items(at);
    };
    // The tab stays: the draft is being moved in its Look tab.
    steps.picture_items_none = [this] { picture_desk().build_picture_items(std::nullopt); };
    steps.media_details = [this](const std::filesystem::path& file) { library_desk().media_library().read_details(file); };
    // Runs the steps before returning, so all of them have to be assigned above this call.
    build().carry_out_side(requests, steps);
}

void App::refresh_obs_lists() {
    auto* handle = services_.obs->handle();
    // A handle alone isn't enough, so the connection is tested too and the operator is told, since
    // this refresh is asked for by hand.
    if (!handle || !services_.obs->is_connected()) {
        set_status("Connect to OBS first.", false);
        return;
    }
    for (auto role : {obs::InputRole::Camera, obs::InputRole::NdiSource}) obs::refresh_device_lists(*handle, role);
}

// Gives the path of the file in the media folder, or nothing when there is no folder, no path or
// no copy. Callers should use the returned path rather than the one they passed, as the copy may
// have another name.
std::optional<std::string> App::copy_into_media_folder(const std::string& path) {
    const auto folder = show_file_desk().show_media_folder();
    if (!folder) {
        set_status("No media folder configured — add one in Settings first.", false);
        return std::nullopt;
    }
    std::error_code ec;
    std::filesystem::create_directories(*folder, ec);  // a failure shows as a failed copy
    // An empty path ends here without a status, though the folder may already have been created.
    if (path.empty()) return std::nullopt;
    // This call does the copying as well as finding the name; the outcome tells which happened. A
    // kind other than Copied and NotCopied still gives a path and a rescan, but isn't counted and
    // carries no name over.
    const auto outcome = library::unique_path(path, *folder);
    if (outcome.kind == library::CopyOutcome::Kind::NotCopied) {
        set_status("Already in the Media Library, or the copy failed.", true);
        return std::nullopt;
    }
    const auto copied = outcome.path.string();
    if (outcome.kind == library::CopyOutcome::Kind::Copied) {
        ++library_desk().media_library().files_added;
        // The name the operator gave the file goes with its copy.
        const auto& media = library_desk().media_library();
        std::optional<std::string> name;
        // The show's index is asked before the bulk one and the first name found wins: if they say
        // "Opener" and "Intro", the copy is called "Opener".
        for (const auto* index : {&media.show.index, &media.bulk.index})
            if (auto known = index->name_of(path); known && !name) name = std::string(*known);
        if (name) {
            // The folder's index is loaded afresh, so the names already in it are kept when the
            // new one is saved. A failed save doesn't undo the copy.
            auto index = library::MediaIndex::load(*folder).index;
            index.set_name(outcome.path, *name);
            if (auto saved = index.save(); !saved)
                set_status(fmt::format("Couldn't save the media folder's name index: {}", saved.error()), true);
        }
    }
    // The rescan waits until the file and its name are on disk, so that it can find both.
    library_desk().rescan_media_library();
    set_status(fmt::format("Added to the Media Library: {}", copied), false);
    return copied;
}

// Hands out the live record, not a copy. What is added counts only between begin_side_requests and
// carry_out_side_requests, which empty it.
app::SidePanelRequests& App::side_requests() {
    build();
    return build_area_->side_requests;
}

// Collects what the source rows need to know, then draws them. Row and index come from the
// selection while the shot comes from the caller, so the caller must pass the selected shot or the
// requests will name a different one.
void App::shot_source_body(app::Shot& shot) {
    const auto& sel = show_->selection;
    if (!sel.is_shot()) return;
    auto& build = this->build();
    app::ui::ShotSourceFacts facts;
    facts.row = sel.row;
    facts.index = sel.shot;
    facts.on_program = show_->program.holds(shot.id);
    facts.capture_target_text = build.state.capture_target_text;
    if (shot.source_type == show::SourceType::ScreenCapture) {
        const bool window = shot.capture_mode == show::CaptureMode::Window;
        facts.list_pending = window ? build.state.window_list_pending : build.state.display_list_pending;
        const auto& listed = window ? obs_connection_desk().obs_facts().capture_windows : obs_connection_desk().obs_facts().capture_displays;
        // No list yet means Loading. Once there is one, picker_items decides between Ready with
        // the items and Failed with its reason.
        if (!listed) {
            facts.capture_list = app::ui::CaptureListState::Loading;
        } else {
            std::vector<capture_sources::ListItem> items;
            for (const auto& entry : *listed) items.push_back({entry.name, entry.value});
            if (window) {
                // The windows of the application chosen in "Application:", when one is.
                auto& filter = build_area_->capture_app;
                auto by_app = capture_sources::windows_by_app(items, build.state.show_all_windows, filter);
                // A chosen application missing from the list would leave the picker filtered by
                // something that can't be seen, so the choice is dropped and the list made again.
                // With "Editor" chosen and just "Browser" and "Player" listed, the second pass
                // runs unfiltered.
                if (filter && std::find(by_app.apps.begin(), by_app.apps.end(), *filter) == by_app.apps.end()) {
                    filter.reset();  // that application has no window now
                    by_app = capture_sources::windows_by_app(items, build.state.show_all_windows, filter);
                }
                facts.capture_apps = std::move(by_app.apps);
                // A pointer to the stored choice, not a copy, so that a new pick in the rows lasts
                // into the next frame.
                facts.capture_app = &filter;
                items = std::move(by_app.items);
            }
            // Windows: the system's own are left out unless the operator asked for them.
            if (auto offered = capture_sources::picker_items(window, items, build.state.show_all_windows)) {
                facts.capture_list = app::ui::CaptureListState::Ready;
                facts.capture_items = std::move(*offered);
            } else {
                facts.capture_list = app::ui::CaptureListState::Failed;
                facts.capture_failure = offered.error();
            }
        }
        facts.show_all_windows = build.state.show_all_windows;
        // Looks at the list as OBS gave it, before filtering, so the rows can tell "no windows at
        // all" from "none left after the filters".
        facts.windows_listed = window && listed && !listed->empty();
        // Preview is the scene that Program isn't on: with Program on B the index is 0, otherwise
        // 1. Without a handle it is also 1.
        const std::size_t preview = services_.obs->handle() && services_.obs->handle()->program_is_b() ? 0 : 1;
        facts.zoom = shot.zoom[preview];
        facts.zoom_centre = shot.zoom_centre[preview];
    }
    app::ui::shot_source_rows(shot, facts, build_area_->side_requests);
}
