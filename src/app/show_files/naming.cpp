// Save As under a new name, and a new show that keeps the shots marked for every show.
#include "app/show_files/show_file_desk.h"
#include "app/show/edited_copies.h"
#include "app/desk_hooks/main_windows_state.h"
#include "app/show/show_model.h"

#include "app/show_files/show_file_path.h"
#include "base/unicode_text.h"

#include <fmt/format.h>

namespace {
const char* plural_s(std::size_t n) { return n == 1 ? "" : "s"; }
}  // namespace

// Every refusal puts its reason on the status line and returns false before `save_as_prompt` is
// reset, so the prompt's state survives until the new file is written.
bool app::ShowFileDesk::save_show_as(const std::string& typed) {
    const std::string name(unicode_text::trim(typed));
    if (name.empty()) {
        set_status("Give the new show a name first.", true);
        return false;
    }
    auto target = app::show_file_path_for(name, settings().bulk_media_folder);
    if (!target) {
        set_status(target.error(), true);
        return false;
    }
    const auto& path = *target;
    std::error_code ec;
    // `symlink_status` doesn't follow links, so a link whose target is gone still counts as a
    // taken name. Only a definite not_found lets the save go on: a path that can't be examined is
    // refused with the same message.
    if (std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found) {
        set_status(fmt::format("There's already a show called \"{}\" - pick another name.", name), true);
        return false;
    }
    auto record = show_format_record(name);
    // The copy keeps the calendar of the show it came from: a weekly show stays weekly.
    if (const auto& open = file_.record) {
        record.schedule = open->schedule;
        record.recurrence = open->recurrence;
    }
    auto written = write_show(path, record);
    if (!written) {
        set_status(fmt::format("Couldn't save the new show: {}", written.error()), true);
        return false;
    }
    file_.save_as_prompt.reset();
    say(fmt::format("\"{}\" is now open. The show you saved it from is untouched.", name));
    return true;
}

// Works in two passes: the first sorts each row's shots into kept and going and empties the row's
// preview and program, the second takes the going ones out of OBS.
void app::ShowFileDesk::new_show() {
    std::size_t cleared = 0, marked = 0, placeholders = 0;
    auto& model = show();
    // The shots leave the show before OBS hears of them: an input only they shared goes with them.
    std::vector<app::Shot> going;
    for (std::size_t row = 0; row < model.layers.size(); ++row) {
        std::vector<app::Shot> kept;
        for (const auto& shot : model.layers[row].shots) {
            if (shot.recurring || shot.is_placeholder) {
                // A placeholder that is also recurring counts as a placeholder only: two recurring
                // shots, one of them a placeholder, are reported as 1 marked and 1 placeholder.
                if (shot.is_placeholder) ++placeholders;
                else ++marked;
                kept.push_back(shot);
            } else {
                going.push_back(shot);
                ++cleared;
            }
        }
        // `kept` is moved into the layer here, so it mustn't be used further down.
        app::edit_layer_copy(model, row, [&](app::Layer& layer) { layer.shots = std::move(kept); });
        model.put_in_preview(row, std::nullopt);
        model.put_on_program(row, std::nullopt);
    }
    for (const auto& shot : going) model.remove_shot_from_obs(shot);
    say(fmt::format("New show — cleared {} shot{}, kept {} marked for every show and {} placeholder{}.", cleared,
                    plural_s(cleared), marked, placeholders, plural_s(placeholders)));
}

std::vector<show_format::SavedShow> app::ShowFileDesk::saved_shows() {
    return show_format::saved_shows(show_format::shows_folder(settings().bulk_media_folder), file_.show_summaries);
}
