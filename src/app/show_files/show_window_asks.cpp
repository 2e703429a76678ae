// What the show's windows and the tour ask of the open show's file: its name, the Save As
// dialog, the missing-media lists, the portrait background, the tour's Back, the notes of what
// opening tidied.
#include "app/show_files/show_file_desk.h"

#include "app/show/preshow_items.h"
#include "app/show/show_model.h"
#include "app/show/media_gathering.h"

namespace app {

void ShowFileDesk::name_show(std::string name, show_format::ShowFormat record) {
    show_name_ = std::move(name);
    file_.record = std::move(record);
}

void ShowFileDesk::forget_show_name() {
    show_name_.reset();
    file_.record.reset();
}

void ShowFileDesk::open_save_as() {
    file_.save_as_prompt = std::string();
    file_.save_as_refusal.reset();
}

void ShowFileDesk::keep_save_as_name(std::string name) { file_.save_as_prompt = std::move(name); }

void ShowFileDesk::close_save_as() {
    file_.save_as_prompt.reset();
    file_.save_as_refusal.reset();
}

void ShowFileDesk::refuse_save_as(std::string name, std::optional<std::string> why) {
    file_.save_as_prompt = std::move(name);
    if (why) file_.save_as_refusal = std::move(*why);
}

void ShowFileDesk::note_show_form_open(bool open) { file_.show_form_open = open; }

void ShowFileDesk::look_for_missing_media() { file_.missing_media = MissingMedia::collect(show().layers); }

void ShowFileDesk::forget_missing_media(const ShotId& restored) {
    std::erase_if(file_.missing_media, [&](const MissingMedia& entry) { return entry.id == restored; });
}

bool ShowFileDesk::look_for_files_missing_now() {
    // A look is a file-system call per file shot: often enough to follow a file renamed away
    // while the window is read, not every frame.
    constexpr auto look_period = std::chrono::seconds(1);
    const auto& looked = file_.files_looked_at;
    if (looked && now() - *looked < look_period) return false;
    file_.files_missing_now = MissingMedia::collect(show().layers);
    file_.files_looked_at = now();
    return true;
}

void ShowFileDesk::set_portrait_background(std::optional<show::Rgb> colour) {
    file_.portrait_background = colour;
}

void ShowFileDesk::begin_restoring_tour_step() { file_.restoring_tour_step = true; }

void ShowFileDesk::end_restoring_tour_step(std::vector<show::Step> tour, bool tour_current_screens) {
    file_.restoring_tour_step = false;
    file_.tour = std::move(tour);
    file_.tour_current_screens = tour_current_screens;
}

std::vector<show_format::PreshowItem> ShowFileDesk::listed_show_rows(const std::vector<show_format::SavedShow>& shows) {
    return show_list_rows(shows, file_.show_summaries);
}

std::optional<show_format::ShowFormat> ShowFileDesk::saved_show_summary(const std::filesystem::path& file) {
    return file_.show_summaries.summary(file);
}

bool ShowFileDesk::take_on_air_read_back() { return std::exchange(file_.take_on_air_at_resync, false); }

std::optional<std::string> ShowFileDesk::take_check_notes() {
    if (!file_.check_noted_at || now() - *file_.check_noted_at < std::chrono::seconds(1)) return std::nullopt;
    file_.check_noted_at.reset();
    std::string text;
    for (const auto& note : file_.check_notes) text += (text.empty() ? "" : " ") + note;
    file_.check_notes.clear();
    if (text.empty()) return std::nullopt;
    return text;
}

}  // namespace app
