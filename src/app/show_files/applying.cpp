// A show document made the live show: rows, shots, layout groups, rundowns, destinations and
// layout, the tidy-up of shots nothing uses (with a time-stamped backup of the file first), the
// shots made again in OBS, and the tidied show written back into its file.
#include "app/desk_hooks/going_live.h"
#include "app/desk_hooks/main_windows_state.h"
#include "app/show/show_model.h"
#include "app/show_files/show_file_desk.h"

#include "app/show/show_content.h"
#include "app/show/media_gathering.h"
#include "app/show_files/media_names_carry.h"
#include "app/show_files/show_backup.h"
#include "app/show/show_tidying.h"
#include "app/desk_hooks/staging_port.h"
#include "base/result.h"
#include "base/unicode_text.h"
#include "diagnostics/log.h"
#include "platform/files.h"

#include <fmt/format.h>

namespace {

namespace fs = std::filesystem;

bool back_up_before(const fs::path& show, std::string_view what) { return static_cast<bool>(app::copy_before(show, what)); }

}  // namespace

void app::ShowFileDesk::apply_show_content(show::ProjectFile document, const std::optional<fs::path>& path) {
    file_.cleaned = false;  // only this apply's tidy-ups are written back
    file_.original_kept = false;
    std::optional<fs::path> media;
    if (settings().media_folder && !unicode_text::is_blank(*settings().media_folder)) {
        const fs::path root(*settings().media_folder);
        media = show::ProjectFile::media_folder_in(root, path);
        // Library files the show uses are copied into its own folder first.
        auto copies = app::relocate_library_media(document.layers, root, *media);
        if (!copies.empty()) {
            carry_show_media_names(copies, root, *media);
            say(fmt::format("Copied {} file{} this show uses into its own media folder ({}).", copies.size(),
                            copies.size() == 1 ? "" : "s", media->string()));
            file_.cleaned = true;
        }
    }
    auto opened = app::open_project_file(document, media);
    auto& model = show();
    // Rows the document has replace the App's; surplus rows keep their shots.
    std::vector<app::Layer> rows = std::move(opened.content.layers);
    for (std::size_t i = 0; i < model.layers.size(); ++i) {
        if (i < rows.size()) {
            for (const auto& shot : model.layers[i].shots) model.remove_shot_from_obs(shot);
        } else {
            rows.push_back(model.layers[i]);
        }
    }
    model.set_layers(std::move(rows));
    model.set_layout_groups(std::move(opened.content.layout_groups));
    model.set_rundowns(std::move(opened.content.rundowns));
    model.show_rundown(0);
    model.clear_selection();
    model.drop_draft();
    model.drop_pending_pick();
    model.drop_return_to_looks();
    model.set_background_level(1.0f);
    hooks_.recount_captures();
    file_.tour = std::move(opened.content.tour);
    file_.tour_current_screens = opened.content.tour_current_screens;
    // A show that carries a tour starts it; any other ends the one running. Back putting a
    // step's show back leaves the running tour alone.
    const bool restoring = file_.restoring_tour_step;
    if (!restoring) hooks_.tour_follows_opened_show(file_.tour);
    model.ensure_custom_layers();

    // The clean-ups below judge what the groups hold, so they run only when every group came
    // out of the file part for part as stored.
    const bool groups_as_stored = app::groups_match_stored(model.layout_groups, document.layout_shots);
    auto note = [&](std::string text) {
        file_.check_notes.push_back(std::move(text));
        file_.check_noted_at = now();
    };
    auto joined = [](const std::vector<std::string>& names) {
        std::string text;
        for (const auto& name : names) text += (text.empty() ? "" : ", ") + name;
        return text;
    };

    // Shots that no layout group uses, in the rows the groups govern, leave the show; the file
    // as it was is kept beside it first, and without that copy nothing is removed.
    if (path && !restoring && groups_as_stored && !model.layout_groups.empty()) {
        auto unused = app::layout_shot::unused_shots(model.layers, model.layout_groups);
        if (!unused.empty() && back_up_before(*path, "before-cleanup")) {
            std::vector<std::string> names;
            for (const auto& [row, index] : unused) names.push_back(model.layers[row].shots[index].display_name(index));
            auto rows = model.layers;
            for (auto it = unused.rbegin(); it != unused.rend(); ++it) {
                auto& shots = rows[it->first].shots;
                shots.erase(shots.begin() + static_cast<std::ptrdiff_t>(it->second));
            }
            model.update_layers(std::move(rows));
            file_.cleaned = file_.original_kept = true;
            diagnostics::log("The show as it was is kept beside it (.before-cleanup).");
            note(fmt::format("Removed {} unused shot{}: {}.", names.size(), names.size() == 1 ? "" : "s", joined(names)));
        }
    }

    // Groups that held one shot between them each get their own copy, the file kept first.
    if (path && !restoring && groups_as_stored && !model.layout_groups.empty()) {
        auto shared = app::shots_shared_by_groups(model.layers, model.layout_groups);
        if (!shared.empty() && back_up_before(*path, "before-unshare")) {
            std::vector<std::string> names;
            for (const auto& entry : shared) {
                auto at = model.find_shot(entry.shot);
                if (!at) continue;
                names.push_back(model.layers[at->first].shots[at->second].display_name(at->second));
                for (auto g : entry.later_groups) {
                    auto copy = model.copy_shot(model.layers[at->first].shots[at->second]);
                    auto group = model.layout_groups[g];
                    app::repoint_group(group, entry.shot, copy.id);
                    model.update_group(std::move(group));
                    model.add_shot(at->first, std::move(copy));
                }
            }
            file_.cleaned = file_.original_kept = true;
            diagnostics::log("The show as it was is kept beside it (.before-unshare).");
            note(fmt::format("Each group now has its own copy of: {}.", joined(names)));
        }
    }
    model.settle_name_bands_after_open();
    if (app::inputs_to_link(model.layers)) {
        auto linked = model.layers;
        app::link_shared_inputs(linked);
        // A camera an earlier run left live on Program keeps its input: the device isn't opened twice.
        app::adopt_camera_inputs(linked, hooks_.obs_facts().camera_inputs);
        model.update_layers(std::move(linked));
    }

    if (model.obs().is_connected() && !file_.shots_follow_resync) {
        std::vector<app::Shot> ready;
        std::size_t shots = 0;
        for (const auto& layer : model.layers) shots += layer.shots.size();
        ready.reserve(shots);
        for (const auto& layer : model.layers)
            for (std::size_t index = 0; index < layer.shots.size(); ++index)
                ready.push_back(model.shot_for_obs(layer.shots[index], index));
        model.obs().create_shots(ready);
    }

    file_.portrait_background = opened.content.portrait_background;
    if (document.destinations) {
        hooks_.take_show_destinations(*document.destinations);
        if (!hooks_.in_tutorial_run()) {
            context_.set_last_destinations(hooks_.going_live().show_destinations);
        }
    }
    file_.missing_media = app::MissingMedia::collect(model.layers);
    file_.files_missing_now = file_.missing_media;
    file_.files_looked_at = now();
    if (const auto n = file_.missing_media.size()) {
        set_status(fmt::format("{} {} at files that aren't there — see Missing Media.", n, n == 1 ? "shot points" : "shots point"),
                   true);
        hooks_.open_missing_media();
    }
    model.forget_show_layout();
    if (opened.content.layout) {
        if (auto index = app::guest_layout_index(*opened.content.layout)) model.restore_guest_layout(*index);
        else
            say(fmt::format("This show was saved with the \"{}\" layout, which this version doesn't have. Its layers "
                            "are unchanged.",
                            *opened.content.layout));
    }
    hooks_.staging().sync_audio_monitoring();
    sweep_generated_files(path);
}

void app::ShowFileDesk::write_back_cleaned_show(const fs::path& path) {
    if (!std::exchange(file_.cleaned, false)) return;
    auto refused = [&](const std::string& why) {
        set_status(fmt::format("The cleaned show couldn't be written back ({}); it will be cleaned again next time.", why),
                   true);
    };
    auto record = show_format::load(path);
    if (!record) return refused(record.error());
    // Writing now would drop a room password the keyring hasn't confirmed yet: the next open cleans.
    if (record->room_password) {
        diagnostics::log(fmt::format("{}: the cleaned show waits for its room password to move to the keyring",
                                     path.string()));
        return;
    }
    // The file as the operator left it stays beside the cleaned one, unless this apply kept it already.
    if (!std::exchange(file_.original_kept, false)) {
        if (auto kept = app::copy_before(path, "before-cleanup"); !kept) return refused(kept.error());
        diagnostics::log("The show as it was is kept beside it (.before-cleanup).");
    }
    record->content = project_file().to_value();
    if (auto saved = show_format::save(*record, path); !saved) return refused(saved.error());
    keep_saved_show_text();
    file_.unsaved_checked_at.reset();
}
