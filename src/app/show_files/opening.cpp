// Opening a show file: OBS's video switched to the show's first when it differs, then the file
// read, the live show emptied and the show's content applied.
#include "app/show/audio_channels.h"
#include "app/controllers.h"
#include "app/desk_hooks/going_live.h"
#include "app/desk_hooks/main_windows_state.h"
#include "app/show_files/show_file_desk.h"
#include "app/desk_hooks/cue_port.h"
#include "app/keyring_jobs.h"
#include "app/show/show_model.h"

#include "app/desk_hooks/status_checks.h"
#include "app/show/show_content.h"
#include "app/show_files/room_password.h"
#include "app/desk_hooks/staging_port.h"
#include "diagnostics/log.h"
#include "obs/obs_handle.h"
#include "platform/files.h"
#include "settings/settings_file.h"
#include "show_format/show_file_reading.h"
#include "show_records/text_limits.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <utility>
#include <cerrno>
#include <cstring>

namespace {

namespace fs = std::filesystem;

// The guest layers, by label, that hold shots though the show has no place for their guest: a
// show opened over an unconnected OBS, or one saved with fewer guests, leaves them as they were.
std::vector<std::string> guest_layers_beyond(const std::vector<app::Layer>& layers,
                                             const std::vector<std::uint32_t>& places) {
    std::vector<std::uint32_t> numbers;
    for (const auto& layer : layers) {
        const auto* guest = layer.role ? std::get_if<show::LayerRole::Guest>(&layer.role->value) : nullptr;
        if (guest && !layer.shots.empty() && !std::binary_search(places.begin(), places.end(), guest->number))
            numbers.push_back(guest->number);
    }
    std::sort(numbers.begin(), numbers.end());
    std::vector<std::string> labels;
    for (auto n : numbers) labels.push_back(fmt::format("Guest {}", n));
    return labels;
}

app::VideoSettings video_settings_of(const show_format::ShowVideo& v) {
    app::VideoSettings s;
    s.base_width = v.base_width;
    s.base_height = v.base_height;
    s.output_width = v.output_width;
    s.output_height = v.output_height;
    s.fps_numerator = v.fps_numerator;
    s.fps_denominator = v.fps_denominator;
    return s;
}

// The active view of a record, when it has one.
std::optional<show_format::ShowVideo> active_view(const show_format::ShowFormat& record) {
    if (!record.views) return std::nullopt;
    return record.views->view(record.views->active);
}

std::size_t shots_in(const std::vector<app::Layer>& layers) {
    std::size_t n = 0;
    for (const auto& layer : layers) n += layer.shots.size();
    return n;
}

}  // namespace

bool app::obs_runs_video(const std::optional<app::VideoSettings>& obs, const show_format::ShowVideo& b) {
    if (!obs || obs->base_width == 0 || obs->base_height == 0) return false;
    const auto& a = *obs;
    return a.base_width == b.base_width && a.base_height == b.base_height && a.output_width == b.output_width &&
           a.output_height == b.output_height && a.fps_numerator == b.fps_numerator &&
           a.fps_denominator == b.fps_denominator;
}

void app::ShowFileDesk::open_show_checked(const fs::path& path) {
    const auto& pending = hooks_.obs_facts().pending_video_switch;
    if (pending && pending->show_path && fs::path(*pending->show_path).lexically_normal() == path.lexically_normal()) {
        say(fmt::format("Still switching OBS to {} for this show…", app::describe_video(pending->target)));
        return;
    }
    std::optional<show_format::ShowFileRead> direct;
    if (context_.obs_control().is_connected()) {
        std::optional<show_format::ShowFormat> record;
        if (auto text = files::read_text(path)) {
            if ((direct = show_format::read_with_document(*text))) record = direct->record;
            else if (auto parsed = show_format::from_json(*text)) record = std::move(*parsed);
        }
        const auto& video = hooks_.obs_facts().video_settings;
        auto view = record ? active_view(*record) : std::nullopt;
        if (view && video && video->base_width != 0 && video->base_height != 0 && !app::obs_runs_video(video, *view)) {
            auto switched = switch_obs_video(*view, path);
            if (!switched)
                set_status(fmt::format("Can't open this {} show: {}.", view->describe(), switched.error()), true);
            return;
        }
    }
    open_show(path, direct ? &*direct : nullptr);
}

korvane::Result<void> app::ShowFileDesk::switch_obs_video(const show_format::ShowVideo& target, std::optional<fs::path> show) {
    if (hooks_.obs_facts().pending_video_switch)
        return korvane::fail(fmt::format("OBS is still switching to {}", app::describe_video(hooks_.obs_facts().pending_video_switch->target)));
    // OBS keeps its video while an output runs on it: only NDI's pause for the change by themselves.
    auto outputs = app::outputs_at_switch(running_outputs());
    if (auto stop = app::stop_outputs_first(outputs.blocking_names)) return korvane::fail(*stop);
    auto* handle = context_.obs_control().handle();
    if (!handle) return korvane::fail("OBS isn't connected");
    // The change stops the monitors' feeds: the monitors are hidden until it ends, and ask again
    // once they are shown, whatever the size.
    const bool monitors_were_shown = hooks_.hide_monitors();
    hooks_.monitors_restart();
    handle->set_video_settings(std::move(outputs.ndi_outputs), target.base_width, target.base_height,
                               target.output_width, target.output_height, target.fps_numerator,
                               target.fps_denominator);
    if (show) say(fmt::format("Switching OBS to {} for this show…", target.describe()));
    hooks_.await_video_switch(
        app::PendingVideoSwitch{std::move(show), now(), video_settings_of(target), monitors_were_shown});
    return {};
}

void app::ShowFileDesk::video_switch_ended(const app::PendingVideoSwitch& ended) {
    if (ended.monitors_were_shown) hooks_.show_monitors();
    else hooks_.hide_monitors();
}

// A switch made without a show: the open show's record takes the new video as its view.
void app::ShowFileDesk::show_video_followed(const app::VideoSettings& target) {
    auto& record = file_.record;
    if (!record) return;
    const auto orientation = target.base_width < target.base_height ? show_format::ShowOrientation::Portrait
                                                                    : show_format::ShowOrientation::Landscape;
    if (!record->views) record->views.emplace();
    record->views->active = orientation;
    record->views->view(orientation) = show_format::ShowVideo{target.base_width,   target.base_height,
                                                              target.output_width, target.output_height,
                                                              target.fps_numerator, target.fps_denominator};
    say(fmt::format("“{}”: {}", record->name, record->views->describe()));
}

void app::ShowFileDesk::clear_show() {
    if (!context_.obs_control().is_connected()) {
        say("Connect to OBS first.");
        return;
    }
    // The shots leave the show before OBS hears of them: an input they shared goes with them, as it
    // goes with the last of its shots removed one by one.
    const auto going = show().layers;
    show().set_layers(app::ShowModel::default_layers());
    show().remove_shots_from_obs(going);
    show().set_layout_groups({});
    show().set_rundowns({});
    show().show_rundown(0);
    show().clear_selection();
    show().drop_draft();
    show().drop_pending_pick();
    show().drop_return_to_looks();
    show().unpin_group();
    show().set_background_level(1.0f);
}

// The room's owner decides: this computer's own room, or one nobody else claims, is taken over;
// the operator's remembered answer decides another computer's; without one it waits for them.
void app::ShowFileDesk::choose_show_room(const app::ShowRoom& room) {
    const bool ours = room.room_machine && settings().device_id && *room.room_machine == *settings().device_id;
    auto remembered = settings().room_choices.find(room.room);
    const bool known = remembered != settings().room_choices.end();
    if (ours || (settings().vdo_ninja_room && *settings().vdo_ninja_room == room.room)) return adopt_show_room(room);
    if (known) return remembered->second ? adopt_show_room(room) : forget_other_computers_room();
    if (!settings().vdo_ninja_room && !room.room_machine) return adopt_show_room(room);
    file_.parked_room = room;
}

// The pre-show checks of a freshly opened show, once: unlevelled sound on the status line, the
// counts in the log. The show is chosen, so the Pre-show window has done its job.
void app::ShowFileDesk::run_show_checks_after_open(const std::string& name) {
    hooks_.close_preshow();
    const auto rows = hooks_.preshow_checks();
    for (const auto& row : rows) {
        const auto* warning = std::get_if<app::check_state::Warning>(&row.state);
        if (row.title != "Sound levels" || !warning) continue;
        const auto cut = warning->detail.find(" — ");
        set_status(fmt::format("⚠ Sound: {}. Tools › Level the show's sound.", warning->detail.substr(0, cut)), false);
        break;
    }
    const auto counts = app::count_lights(rows);
    diagnostics::log(fmt::format("[path] opened show \"{}\" — show checks: {} passed, {} warning{}, {} to fix", name,
                                 counts.passed, counts.warnings, counts.warnings == 1 ? "" : "s", counts.failed));
}

void app::ShowFileDesk::open_show(const fs::path& path, show_format::ShowFileRead* read) {
    auto fail = [&](const std::string& why) { set_status(fmt::format("Opening the show failed: {}", why), true); };
    std::optional<show_format::ShowFileRead> direct;
    korvane::Result<show_format::ShowFormat> record = korvane::fail("not read");
    std::size_t texts_cut = 0;
    if (read) {
        direct = std::move(*read);
        record = std::move(direct->record);
    } else {
        errno = 0;
        auto text = files::read(path);
        if (!text) return fail(std::strerror(errno ? errno : ENOENT));
        // Read straight into the document; a text that road refuses is read the generic way,
        // whose messages say why.
        direct = show_format::read_with_document(*text);
        record = direct ? korvane::Result<show_format::ShowFormat>(std::move(direct->record))
                        : show_format::from_json(*text, &texts_cut);
    }
    if (!record) return fail(record.error());
    if (direct) texts_cut += direct->texts_cut;
    std::optional<show::ProjectFile> document;
    if (direct) {
        document = std::move(direct->document);
    } else if (record->content) {
        auto read = show::ProjectFile::from_value(*record->content, &texts_cut);
        if (!read) return fail(fmt::format("its content couldn't be read ({})", read.error()));
        document = std::move(*read);
    }
    if (document)
        if (auto refused = show::too_many_shots(*document)) return fail(*refused);
    // An older file's room password moves to the keyring off the frame; the file loses it only
    // once the keyring has it, a copy of the file as it was kept beside it.
    if (record->room_password) {
        auto& store = hooks_.credential_store();
        hooks_.keyring().run([&store, path] { return app::move_room_password_out_of(path, store); },
                             [this, file = path.string()](const korvane::Result<void>& moved) {
                                 if (!moved)
                                     set_status(fmt::format("The guest room's password couldn't move out of the show "
                                                            "file: {}.",
                                                            moved.error()),
                                                true);
                                 else diagnostics::log(fmt::format("{}: the guest room's password moved to the keyring", file));
                             });
        record->room_password.reset();
    }
    clear_show();
    hooks_.cues().forget_closed_show_cues();
    if (document) apply_show_content(std::move(*document), path);
    // A file of an older version has no places in the sound stack: they are given before the
    // open show is kept as saved, as the frame would give them at once, so opening changes nothing.
    app::rank_sound_rows(show());
    show().set_pip_orientation(record->pip_orientation);
    if (auto kind = record->layout_kind()) {
        if (auto* custom = std::get_if<show_format::LayoutKind::Custom>(&kind->value))
            set_status(fmt::format("This show was saved with a layout called \"{}\", which this version doesn't have — "
                                   "everything else was applied, but you'll need to pick a layout yourself.",
                                   custom->name),
                       true);
        else if (auto* builtin = std::get_if<show_format::LayoutKind::Builtin>(&kind->value);
                 builtin && show().guest_layout().current != builtin->index)
            show().restore_guest_layout(builtin->index);
    }
    file_.parked_room.reset();
    if (record->room) choose_show_room({*record->room, record->room_base, record->room_machine});
    // The settings are written once below, with the show's path.
    if (!record->cast.empty()) context_.take_show_cast(settings::guests_from_cast(record->cast));
    show_name_ = record->name;
    record->content.reset();
    record->room_password.reset();
    file_.record = *record;
    const auto shots = shots_in(show().layers);
    say(fmt::format("Opened show \"{}\" ({} shot{})", record->name, shots, shots == 1 ? "" : "s"));
    const auto places = record->guest_places();
    if (const auto left = guest_layers_beyond(show().layers, places); !left.empty())
        say(fmt::format("\"{}\" expects {} guest{}; {} still hold content and were left alone. Clear them yourself "
                        "if this show doesn't use them.",
                        record->name, places.size(), places.size() == 1 ? "" : "s", fmt::join(left, ", ")));
    if (texts_cut > 0) {
        const auto note = show::texts_cut_note("this show");
        diagnostics::log(fmt::format("{}: {}", path.string(), note));
        say(note);
    }
    // A show opened by any road (File › Open Show…, the Pre-show window) answers the Start card.
    hooks_.answer_start_screen();
    context_.remember_show(path.string());
    keep_saved_show_text();
    file_.unsaved_checked_at.reset();
    write_back_cleaned_show(path);
    file_.record_snapshot = show_format_json();
    file_.arrangement_changed = false;
    hooks_.show_monitors();
    run_show_checks_after_open(record->name);
}

void app::ShowFileDesk::open_show_after_video_switch(const fs::path& show) { open_show(show); }
