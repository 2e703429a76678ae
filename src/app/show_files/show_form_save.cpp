// The show form's primary button: a new show created, the untitled show named, or a saved show
// renamed and rescheduled. A name reaches the file system only as the stem of a file directly in
// the Shows folder, and only when it is a usable show name.
#include "app/desk_hooks/main_windows_state.h"
#include "app/controllers.h"
#include "app/show_files/show_file_desk.h"
#include "app/show/show_model.h"

#include "app/show/show_form.h"
#include "app/show_files/media_folder_move.h"
#include "app/show_files/show_file_path.h"
#include "app/ui/text_fit.h"
#include "base/unicode_text.h"
#include "diagnostics/log.h"
#include "library/path_keys.h"
#include "show_records/project_file.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

namespace fs = std::filesystem;

// Counts over all layers, so layers holding 2, 0 and 1 shots give 3; empty layers add nothing.
std::size_t shots_on_screen(const std::vector<app::Layer>& layers) {
    std::size_t n = 0;
    for (const auto& layer : layers) n += layer.shots.size();
    return n;
}

// The file system is asked first, so two spellings or a link that lead to one file count as the
// same. When that check fails, as it does for files that aren't on disk, the normalised text of
// the paths decides.
bool same_file(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    return fs::equivalent(a, b, ec) || a.lexically_normal() == b.lexically_normal();
}

}  // namespace

void app::ShowFileDesk::reset_show_schedule(bool save_mode) {
    hooks_.open_show_form(app::new_show_form(save_mode, app::today_local()));
}

// Three routes share the name checks: `form.editing` rewrites a saved show's own record,
// `save_mode` writes the live show under the name, and otherwise a new show is made. The form
// comes by value because a refusal or the unsaved question hands it back to a window with what was
// typed.
void app::ShowFileDesk::save_or_create_show(app::ShowForm form, bool unsaved_answered) {
    const std::string name(unicode_text::trim(form.name));
    // Moves the form away, so nothing may read `form` after a call; each caller returns at once.
    auto refuse = [&](std::string text) {
        set_status(std::move(text), true);
        hooks_.open_show_form(std::move(form));
    };
    auto target = app::show_file_path_for(name, settings().bulk_media_folder);
    if (!target) return refuse(target.error());
    const fs::path path = *target;
    std::error_code ec;
    // The link itself is looked at, not its target, so a dangling link still takes the name. A
    // status that can't be read isn't `not_found` either, and so counts as taken.
    const bool taken = fs::symlink_status(path, ec).type() != fs::file_type::not_found;
    // Lets a show be rescheduled under its present name, which would otherwise be refused as
    // taken.
    const bool renaming_itself = form.editing && same_file(*form.editing, path);
    if (taken && !renaming_itself)
        return refuse(fmt::format("There's already a show called \"{}\" - pick another name.", name));

    if (form.editing) {
        // The record comes from disk, not from the live show, so editing a show that isn't open
        // leaves the live one out of it.
        auto record = show_format::load(*form.editing);
        if (!record) {
            set_status(fmt::format("Couldn't read that show: {}", record.error()), true);
            return;
        }
        const bool is_open = settings().last_show_path && same_file(*settings().last_show_path, *form.editing);
        // The show's media folder is named after it and moves with it; the open show's media is
        // gathered into the new folder instead, so its live shots follow.
        std::optional<std::pair<fs::path, fs::path>> media;
        // With no media folder set, `media` stays empty and every folder step below is skipped;
        // the same goes for a name that leads to the same folder.
        if (settings().media_folder && !unicode_text::is_blank(*settings().media_folder)) {
            const fs::path root(*settings().media_folder);
            auto from = show::ProjectFile::media_folder_in(root, *form.editing);
            auto to = show::ProjectFile::media_folder_in(root, path);
            if (!library::same_path(from, to)) media.emplace(std::move(from), std::move(to));
        }
        std::optional<app::MediaFolderMove> moved;
        if (media) {
            const auto& [from, to] = *media;
            // Checked before anything is moved or written, so a refusal here leaves the disk as it
            // was. A missing or empty target folder passes.
            if (paths::dir_has_entries(to))
                return refuse(fmt::format("There's already a media folder called \"{}\" with files in it ({}). Move or "
                                          "rename that folder first, or pick another name.",
                                          name, app::display_path(to, settings().mask_private_info, app::home_dir_text())));
            if (!is_open && fs::is_directory(from, ec)) {
                auto move = app::move_show_media(from, to);
                if (!move)
                    return refuse(fmt::format("Couldn't rename \"{}\": its media folder {}. The show keeps its old name.",
                                              record->name, move.error()));
                moved = std::move(*move);
            }
        }
        // Kept because the next line overwrites it, and a failed undo has to name the show as it
        // was.
        const std::string old_name = record->name;
        record->name = name;
        app::apply_show_form(*record, form, false);
        if (auto saved = show_format::save(*record, path); !saved) {
            set_status(fmt::format("Couldn't save the show: {}", saved.error()), true);
            // The media go back under the old name, so the show file still finds them.
            if (moved)
                if (auto undone = app::undo_show_media_move(*moved); !undone)
                    set_status(fmt::format("The media folder of \"{}\" couldn't be put back as it was: {}.", old_name,
                                           undone.error()),
                               true);
            return;
        }
        // The old file goes only after the new one is written, so a failed save never costs the
        // show. When both are one file, removing it would delete what was just saved.
        if (!renaming_itself) {
            fs::remove(*form.editing, ec);
            if (ec) diagnostics::log(fmt::format("renamed show: the old file {} stayed: {}", form.editing->string(), ec.message()));
        }
        if (moved && moved->copied_because)
            say(fmt::format("Its media folder couldn't be renamed ({}), so the files were copied to {}. The old folder is "
                            "still in the Media Library; delete it once nothing uses it.",
                            *moved->copied_because,
                            app::display_path(moved->to, settings().mask_private_info, app::home_dir_text())));
        // The desk's name and record are replaced before the snapshot is taken from the desk, so
        // the snapshot describes the renamed show. The record is held without its content.
        if (is_open) {
            context_.remember_show(path.string());
            show_name_ = name;
            record->content.reset();
            file_.record = std::move(*record);
            file_.record_snapshot = show_format_json();
            if (media) copy_media_into_show_folder(media->first, media->second);
        }
        hooks_.relist_saved_shows();
        hooks_.select_listed_show();
        say(fmt::format("Saved changes to \"{}\"", name));
        return;
    }

    // Starting empty is the only route that discards live shots, so only it asks first.
    // `unsaved_answered` keeps the question from being put again once it has been answered.
    const bool new_show = !form.save_mode;
    // Asked afresh: the once-a-second answer may predate the operator's last change.
    if (new_show && form.start_empty && !unsaved_answered && show_has_unsaved_changes()) {
        hooks_.ask_unsaved_first(std::move(form));
        return;
    }
    // Read before `clear_show` empties the layers; the announcement below still needs to know
    // whether there were shots or groups.
    const bool had_content = shots_on_screen(show().layers) > 0 || !show().layout_groups.empty();
    if (new_show && form.start_empty && had_content) clear_show();
    // Built after any clearing, so a show that starts empty is recorded as empty.
    auto record = show_format_record(name);
    app::apply_show_form(record, form, new_show);
    // A new show keeps the frame rate OBS runs at, once OBS has said what that is.
    const auto& obs_video = hooks_.obs_facts().video_settings;
    const bool video_known = obs_video && obs_video->base_width != 0 && obs_video->base_height != 0;
    if (new_show && video_known && record.views) {
        auto& view = record.views->view(record.views->active);
        if (view) {
            // Zero is raised to 1 in either half of the rate, so the denominator is never 0;
            // 30000/1001 passes through unchanged.
            view->fps_numerator = std::max<std::uint32_t>(obs_video->fps_numerator, 1);
            view->fps_denominator = std::max<std::uint32_t>(obs_video->fps_denominator, 1);
        }
    }
    // Copied out now, because the record is moved into `write_show` on the next line and the video
    // switch further down needs the view.
    const auto new_view = new_show && record.views ? record.views->view(record.views->active) : std::nullopt;
    auto written = write_show(path, std::move(record));
    if (!written) {
        set_status(fmt::format("Couldn't save the show: {}", written.error()), true);
        return;
    }
    hooks_.relist_saved_shows();
    hooks_.select_listed_show();
    // By now the file is written, so a video switch that OBS refuses only changes the status line
    // and the show stays created.
    if (new_show) {
        say(fmt::format("Created show \"{}\"", name));
        const auto& made = file_.record;
        app::ui::ShowCreated created;
        created.title = name;
        created.recurrence = made ? made->recurrence : std::nullopt;
        created.subtitle = created.recurrence ? created.recurrence->describe() : "not on the calendar";
        created.starts_with_shots = had_content && !form.start_empty;
        // The remainder keeps the index within 0 to 7: colour 10 takes entry 2.
        if (made && made->color) created.colour = app::show_colours[*made->color % 8];
        hooks_.announce_show_created(std::move(created));
        hooks_.close_preshow();
        hooks_.show_monitors();
        // Made from the File menu as from the Start card: the Start card is answered.
        hooks_.answer_start_screen();
        // OBS takes the new show's video at once, unless it already runs it.
        if (new_view && context_.obs_control().is_connected() && !app::obs_runs_video(obs_video, *new_view))
            if (auto switched = switch_obs_video(*new_view, std::nullopt); !switched)
                set_status(fmt::format("OBS stays as it is for now ({}); the show is {}.", switched.error(),
                                       new_view->describe()),
                           true);
    } else {
        const auto shots = shots_on_screen(show().layers);
        say(fmt::format("Saved “{}” ({} shot{})", name, shots, shots == 1 ? "" : "s"));
    }
}
