// The diagnostics summary and the "📤 Send Diagnostics to Support" button with its form, which
// Settings › Diagnostics and the crash notice share.
#include "app/diagnostics/diagnostics_desk.h"

#include "app/controllers.h"
#include "app/diagnostics/diagnostics_summary.h"
#include "app/status_line.h"
#include "app/show/show_model.h"
#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"
#include "diagnostics/system_summary.h"
#include "library/ffmpeg_tools.h"
#include "ndi/ndi_runtime.h"
#include "obs/shots/input_kinds.h"
#include "private_obs/plugin_install.h"
#include "settings/app_settings.h"
#include "settings/guest_service.h"
#include "vdo_ninja/app_browser.h"

#include <imgui.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

// None, an empty string and one of only spaces, tabs or line ends all count as blank.
bool not_blank(const std::optional<std::string>& text) {
    return text && text->find_first_not_of(" \t\r\n") != std::string::npos;
}

// The placeholders the cues show, picked themselves or through a layout group's part, counted
// once for every time a cue reaches one.
std::size_t empty_places_of_cues(const app::ShowModel& show) {
    // A cue that picks waiting shot A, and also a group whose parts are A and waiting shot B, adds
    // 3: A counts twice. A second cue with the same picks brings the total to 6.
    std::size_t count = 0;
    // An id that finds no shot counts as not waiting, so a stale pick adds nothing.
    const auto waits = [&](const app::ShotId& id) {
        const app::Shot* shot = show.shot_by_id(id);
        return shot && shot->box_wants;
    };
    for (const auto& rundown : show.rundowns)
        for (const auto& cue : rundown.cues)
            for (const auto& pick : cue.picks) {
                if (pick.kind == app::CuePick::Kind::Shot) {
                    count += waits(pick.id) ? 1 : 0;
                    continue;
                }
                // A pick of any other kind is looked up as a layout group, and skipped when no
                // group has its id.
                const auto group = std::ranges::find(show.layout_groups, pick.id, &app::LayoutGroup::id);
                if (group == show.layout_groups.end()) continue;
                for (const auto& part : group->parts) count += part.shot && waits(*part.shot) ? 1 : 0;
            }
    return count;
}

}  // namespace

std::string app::DiagnosticsDesk::diagnostics_summary() { return diagnostics_summary_with(hooks_.obs_plugins_folder()); }

std::optional<std::string> app::DiagnosticsDesk::located_obs_version() {
    const auto& located = hooks_.readiness().located_app;
    if (!located) return std::nullopt;
    // `obs --version` may take seconds: never on the frame's thread.
    if (!obs_version_reading_.valid() || obs_version_read_for_ != *located) {
        // The path is kept beside the reading so that later calls poll the same run; only a
        // different located program starts another.
        obs_version_read_for_ = *located;
        // The launch policy is explicit because a deferred task would never report ready to the
        // zero-second polls. The thread has its own copy of the path but only a bare pointer to
        // the ObsReadiness, which must outlive the run.
        obs_version_reading_ = std::async(std::launch::async, [readiness = &hooks_.obs_readiness(), app = obs_version_read_for_] {
                                   return readiness->obs_app_version(app);
                               }).share();
    }
    // A wait of zero seconds only polls, so callers get none while the program is still running.
    // The future is a shared one, so get() can be called again on later frames.
    if (obs_version_reading_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return std::nullopt;
    return obs_version_reading_.get();
}

const std::string& app::DiagnosticsDesk::shown_diagnostics_summary() {
    auto& shown = shown_summary_;
    const int frame = ImGui::GetFrameCount();
    // A gap in the frame numbers means the window was closed in between. If frame 100 showed the
    // summary last, frames 100 and 101 keep the text, while frame 102 builds it anew.
    const bool reopened = !shown.text || (shown.frame != frame && shown.frame != frame - 1);
    const bool version_came = !shown.version_known && obs_version_reading_.valid() &&
                              obs_version_reading_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    if (reopened || version_came) {
        shown.text = diagnostics_summary();
        // Once OBS has told its version itself, or when no program was located, there is no
        // reading to wait for, and the text stays until the window is reopened.
        shown.version_known = hooks_.obs_view().obs_version.has_value() || !hooks_.readiness().located_app ||
                              obs_version_reading_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }
    // Noted on every call, rebuilt or not; otherwise the next frames would look like a reopening
    // and gather everything again.
    shown.frame = frame;
    return *shown.text;
}

std::string app::DiagnosticsDesk::diagnostics_summary_with(const std::string& plugins_folder) {
    const auto& settings = context_.settings();
    const auto& show = context_.show();
    app::DiagnosticsFacts f;
    f.obs_connected = context_.obs_control().is_connected();
    // OBS's reports, the staging, the sound, the monitors, the guests and the show's state.
    hooks_.add_window_facts(f);
    // What the hooks filled in comes first. Only without it is the located program asked, and the
    // field stays empty until that reading ends.
    if (!f.obs_version) f.obs_version = located_obs_version();
    // With an empty folder the joined path would be the bundle name alone, looked up from the
    // working directory.
    if (!plugins_folder.empty())
        f.companion_version = companion_install::bundle_version(std::filesystem::path(plugins_folder) / companion_install::bundle_name);
    f.layer_count = show.layers.size();
    // One entry for each shot, repeats included: three shots of one kind give three entries.
    for (const auto& layer : show.layers)
        for (const auto& shot : layer.shots) f.shot_kinds.emplace_back(obs::source_type_name(shot.source_type));
    f.ndi_runtime = ndi::runtime().has_value();
    f.ffmpeg_path = library::ffmpeg_path("ffmpeg", settings.ffmpeg_path);
    // getenv gives null when PATH is unset, and a std::string can't be made from null, so that
    // case is passed on as none.
    const char* path_variable = std::getenv("PATH");
    f.ffmpeg_state = app::ffmpeg_state(f.ffmpeg_path, path_variable ? std::optional<std::string>(path_variable)
                                                                     : std::nullopt);
    f.midi_enabled = settings.midi_enabled;
    f.user_profile = settings.obs_user_profile;
    f.user_scene_collection = settings.obs_user_scene_collection;
    f.build_mode = context_.mode() == app::AppMode::Build;
    f.mixer_listens_to_program = !show.monitoring_off();
    f.empty_places = empty_places_of_cues(show);
    // Cues are counted for each rundown, song runs over all of them: rundowns of 3 and 0 cues give
    // the counts 3 and 0.
    for (const auto& rundown : show.rundowns) {
        f.rundown_cue_counts.push_back(rundown.cues.size());
        for (const auto& cue : rundown.cues) f.song_runs += cue.runs.size();
    }
    f.layout_groups = show.layout_groups.size();
    // A setting never made counts as Korvane.
    f.guest_service = settings.vdo_ninja_service.value_or(settings::GuestService::Korvane) ==
                              settings::GuestService::VdoNinja
                          ? "VdoNinja"
                          : "Korvane";
    f.guest_room_on = settings.vdo_ninja_room.has_value();
    if (not_blank(settings.director_browser))
        f.room_browser = vdo_ninja::browser_display_name(*settings.director_browser);

    std::string text;
    for (const auto& line : app::diagnostics_lines(f)) text += line + "\n";

    // The machine part is slow to gather (disks, processes): built at most every 5 seconds.
    const auto at = now();
    if (!diagnostics_machine_cache_ || at - diagnostics_machine_cache_->first >= std::chrono::seconds(5)) {
        // A blank folder setting is passed on as none, not as an empty path; the recording folder
        // below is treated alike.
        std::optional<std::filesystem::path> media;
        if (not_blank(settings.media_folder)) media = *settings.media_folder;
        std::optional<std::filesystem::path> recordings;
        if (const auto record_directory = hooks_.record_directory(); not_blank(record_directory))
            recordings = *record_directory;
        // The time kept was taken before the gathering, so gathering uses up part of the 5
        // seconds: if it takes 2, the result is reused for about 3 more.
        diagnostics_machine_cache_.emplace(
            at, app::machine_part(diagnostics::disk_line(media), diagnostics::disk_line(recordings),
                                  app::foreign_plugin_entries(plugins_folder),
                                  diagnostics::system_summary(app::summary_inputs())));
    }
    text += diagnostics_machine_cache_->second;
    // Masking comes last, over the joined text, so that the hooks' facts and the machine part go
    // through it too. The cached machine part is unmasked and must not be shown or sent on its
    // own.
    return app::masked_summary(text, app::home_dir_text());
}

void app::DiagnosticsDesk::send_diagnostics_button(const std::string& summary, const std::string& reason) {
    auto& form = bug_report_form_;
    // The click only sets the flag; the form itself is drawn from the next call on, in whichever
    // place calls this, as the flag is shared.
    if (!form.open) {
        if (app::ui::button("📤 Send Diagnostics to Support")) form.open = true;
    } else {
        ImGui::BeginGroup();
        ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 460);
        app::ui::text("This sends the report above (log tail, crash details, and the version/OS info shown here) to "
                      "Korvane's servers so it can be reviewed. No other files are read or sent.");
        ImGui::PopTextWrapPos();
        app::ui::checkbox("Include my email so I can be contacted about this", form.email_on);
        if (form.email_on) app::ui::text_field("##bug_report_email", form.email, 260, "you@example.com");
        if (app::ui::button("Send Report")) {
            // The fields are taken from the form as it stands at the click: a blank description
            // becomes an empty string below, and the address is none unless its box is ticked.
            auto fields = app::bug_report_fields(form);
            form.open = false;
            send_bug_report(reason, fields.description.value_or(""), std::move(fields.contact_email), summary);
        }
        ImGui::SameLine();
        // Cancel only hides the form; the typed address and note are still there when it is opened
        // again.
        if (app::ui::button("Cancel")) form.open = false;
        ImGui::EndGroup();
    }
    // Drawn outside both branches, because sending closes the form and the outcome comes in on a
    // later frame.
    if (const auto& reply = bug_report_reply_) app::ui::text(*reply);
}
