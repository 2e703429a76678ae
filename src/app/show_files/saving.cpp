// Saving the show: its record and document built from the live show, written through the one
// atomic writer, and the as-saved snapshots against which unsaved changes are told.
#include "app/show_files/show_file_desk.h"

#include "app/desk_hooks/going_live.h"
#include "app/show/show_model.h"

#include "app/show/show_content.h"
#include "app/show_files/unsaved_text.h"
#include "app/texts.h"
#include "app/ui/labels.h"
#include "base/time_stamp.h"
#include "base/unicode_text.h"
#include "diagnostics/log.h"
#include "show_records/project_file.h"

#include <fmt/format.h>

#include <memory>


namespace {

namespace fs = std::filesystem;

constexpr const char* untitled = "Untitled";

bool named(const std::optional<std::string>& name) { return name && *name != untitled; }


std::size_t shot_count(const std::vector<app::Layer>& layers) {
    std::size_t n = 0;
    for (const auto& layer : layers) n += layer.shots.size();
    return n;
}

}  // namespace

std::optional<fs::path> app::ShowFileDesk::show_media_folder() const {
    const auto& root = settings().media_folder;
    if (!root || unicode_text::is_blank(*root)) return std::nullopt;
    // A show with a name of its own has its folder in the media folder; an unnamed one uses "Untitled".
    std::optional<fs::path> show_path;
    if (app::named_show_media_folder(settings(), show_name_) && settings().last_show_path)
        show_path = fs::path(*settings().last_show_path);
    return show::ProjectFile::media_folder_in(fs::path(*root), show_path);
}

namespace {

std::optional<std::string> layout_name(const app::ShowModel& show) {
    if (auto current = show.guest_layout().current; current && *current < app::guest_layouts().size())
        return app::guest_layouts()[*current].name;
    return std::nullopt;
}

}  // namespace

show::ProjectFile app::ShowFileDesk::project_file() const {
    // Built from the live show where it lies. The tour is never written from the live show.
    const auto layout = layout_name(show());
    const std::vector<show::Step> no_tour;
    return app::build_project_file(app::ShowContentRefs{show().layers, layout, show().layout_groups,
                                                        hooks_.going_live().show_destinations, file_.portrait_background,
                                                        show().rundowns, no_tour},
                                   show_media_folder());
}

show_format::ShowFormat app::ShowFileDesk::show_format_record(const std::string& name) const {
    show_format::ShowFormat record;
    record.name = name;
    // The cast: each saved guest at the guest row that shows them, else the lowest free place.
    std::vector<std::uint32_t> given;
    for (const auto& guest : settings().vdo_ninja_guests) {
        std::optional<std::uint32_t> seat;
        for (const auto& layer : show().layers) {
            auto* as_guest = layer.role ? std::get_if<show::LayerRole::Guest>(&layer.role->value) : nullptr;
            if (!as_guest || guest.stream_id.empty()) continue;
            for (const auto& shot : layer.shots)
                if (shot.source_ref.find(guest.stream_id) != std::string::npos) seat = as_guest->number;
            if (seat) break;
        }
        if (!seat) seat = app::free_guest_number(given);
        if (!seat) continue;
        given.push_back(*seat);
        record.cast.push_back({guest.label, *seat, guest.stream_id});
    }
    if (auto current = show().guest_layout().current; current && *current < app::guest_layouts().size())
        record.layout = app::guest_layouts()[*current].name;
    record.pip_orientation = show().guest_layout().pip_orientation;
    record.room = settings().vdo_ninja_room;
    record.room_base = settings().vdo_ninja_room_base;
    record.room_machine = settings().vdo_ninja_room_machine;
    const auto& open = file_.record;
    if (open && open->name == name) {
        record.schedule = open->schedule;
        record.recurrence = open->recurrence;
        record.description = open->description;
        record.color = open->color;
        record.views = open->views;
    }
    // Saved as another name it is a copy of the open show: it keeps the show's colour.
    if (open && !record.color) record.color = open->color;
    if (!record.color) {
        unsigned sum = 0;
        for (unsigned char c : name) sum += c;
        record.color = static_cast<std::uint8_t>(sum % 8);
    }
    const auto& video = hooks_.obs_facts().video_settings;
    if (!record.views && video && video->base_width != 0 && video->base_height != 0) {
        show_format::ShowViews views;
        views.active = video->base_width >= video->base_height ? show_format::ShowOrientation::Landscape
                                                               : show_format::ShowOrientation::Portrait;
        views.view(views.active) = show_format::ShowVideo{video->base_width,   video->base_height,
                                                          video->output_width, video->output_height,
                                                          video->fps_numerator, video->fps_denominator};
        record.views = views;
    }
    return record;
}

std::optional<std::string> app::ShowFileDesk::normalised_show_json() const { return normalised_show_json(project_file()); }

app::NormalisingRules app::ShowFileDesk::normalising_rules() const {
    app::NormalisingRules rules;
    rules.has_layout_groups = !show().layout_groups.empty();
    for (const auto& layer : show().layers) {
        rules.plain_rows.push_back(!layer.role && !layer.group);
        rules.placement_free_rows.push_back(layer.role.has_value() || (layer.group && *layer.group == "Overlays"));
    }
    return rules;
}

std::string app::ShowFileDesk::normalised_show_json(const show::ProjectFile& document) const {
    return app::normalised_document_text(document, normalising_rules());
}

std::optional<std::string> app::ShowFileDesk::show_format_json() const {
    // The open show's own record, as a save writes it; where it has no views, OBS's video is
    // OBS's (it reports it after a connection or a switch), not a change of the show.
    auto record = show_format_record(show_name_.value_or(""));
    if (!file_.record || !file_.record->views) record.views.reset();
    if (!show().layout_groups.empty()) record.layout.reset();
    auto text = record.to_json();
    if (!text) return std::nullopt;
    return std::move(*text);
}

namespace {

// What the show's text is made from, in the live App.
app::ContentSources content_sources(const app::ShowModel& show, const std::vector<korvane::Uuid>& destinations,
                                    const app::ShowFileState& file, std::optional<fs::path> media_folder) {
    return {show, show.guest_layout().current, destinations, file.portrait_background, std::move(media_folder)};
}

}  // namespace

// A show just opened is kept as it is now, and its document is built from that copy only when
// an edit asks for the text: most shows are closed again before one is.
void app::ShowFileDesk::keep_saved_show_text() {
    auto& f = file_;
    // One copy of the rows, groups and cues serves both the text and the check against it.
    auto rows = f.content_check.rows_of(show());
    f.content_snapshot.assign_later([rows, layout = layout_name(show()), destinations = hooks_.going_live().show_destinations,
                                     portrait_background = f.portrait_background, media = show_media_folder(),
                                     rules = normalising_rules()] {
        // The tour is never written from the live show.
        const std::vector<show::Step> no_tour;
        const app::ShowContentRefs content{rows->layers,         layout,          rows->layout_groups, destinations,
                                           portrait_background, rows->rundowns, no_tour};
        return app::normalised_document_text(app::build_project_file(content, media), rules);
    });
    f.content_check.keep(content_sources(show(), hooks_.going_live().show_destinations, f, show_media_folder()),
                         std::move(rows), f.content_snapshot.generation(), false);
}

void app::ShowFileDesk::keep_saved_show_text(show::ProjectFile document) {
    auto& f = file_;
    // Written out only once the live show has changed and is compared with it.
    auto kept = std::make_shared<const show::ProjectFile>(std::move(document));
    f.content_snapshot.assign_later([kept, rules = normalising_rules()] { return app::normalised_document_text(*kept, rules); });
    f.content_check.keep(content_sources(show(), hooks_.going_live().show_destinations, f, show_media_folder()),
                         f.content_snapshot.generation(), false);
}

bool app::ShowFileDesk::show_has_unsaved_changes() const {
    if (shot_count(show().layers) > 0) {
        const auto& saved = file_.content_snapshot;
        const auto now = content_sources(show(), hooks_.going_live().show_destinations, file_, show_media_folder());
        auto differs = file_.content_check.kept_answer(now, saved.generation());
        if (!differs) {
            auto now_text = normalised_show_json();
            differs = now_text && (!saved.text() || *saved.text() != *now_text);
            file_.content_check.keep(now, saved.generation(), *differs);
        }
        if (*differs) return true;
    }
    if (file_.arrangement_changed && show_name_) return true;
    if (!file_.record_snapshot || !show_name_) return false;
    auto record = show_format_json();
    return record && *record != *file_.record_snapshot;
}

bool app::ShowFileDesk::show_unsaved_for_header() {
    auto& f = file_;
    const auto at = now();
    const auto marked = show().show_changed_at();
    const auto generation = f.content_snapshot.generation();
    auto& kept = f.header_unsaved;
    if (kept && kept->marked == marked && kept->saved_generation == generation && at >= kept->at &&
        at - kept->at < std::chrono::seconds(1))
        return kept->answer;
    kept = app::ShowFileState::HeaderUnsaved{marked, generation, at, show_has_unsaved_changes()};
    return kept->answer;
}

bool app::ShowFileDesk::explain_unsaved_changes() {
    auto& f = file_;
    const auto at = now();
    const bool had = f.unsaved_answer;
    if (f.unsaved_checked_at && at - *f.unsaved_checked_at < std::chrono::seconds(1)) return f.unsaved_answer;
    const bool first = !f.unsaved_checked_at;
    f.unsaved_answer = show_has_unsaved_changes();
    f.unsaved_checked_at = at;
    if (!f.unsaved_answer || (!first && had)) return f.unsaved_answer;
    std::string reason = "the show's arrangement (layout, room or cast)";
    if (shot_count(show().layers) > 0) {
        const auto saved = f.content_snapshot.text().value_or("");
        if (auto now_text = normalised_show_json(); now_text && *now_text != saved)
            reason = app::first_difference_text(saved, *now_text);
    }
    diagnostics::log(fmt::format("The show has unsaved changes: {}", reason));
    return f.unsaved_answer;
}

korvane::Result<void> app::ShowFileDesk::write_show(const fs::path& path, show_format::ShowFormat record) {
    // The media are gathered into the show's folder before the file is written, so the file
    // names the copies; a failed write leaves the shots on copies that exist.
    const auto old_media = show_media_folder();
    std::optional<fs::path> new_media;
    if (old_media)
        new_media = show::ProjectFile::media_folder_in(fs::path(*settings().media_folder),
                                                       app::named_show_media_folder(settings(), record.name) ? std::optional(path)
                                                                                                  : std::nullopt);
    if (old_media && new_media && old_media->lexically_normal() != new_media->lexically_normal())
        copy_media_into_show_folder(*old_media, *new_media);
    // The document is built as the show will be, under its new name and path, so its media
    // are stored relative to the new folder; a failed write puts both back.
    auto old_name = std::exchange(show_name_, record.name);
    auto old_path = settings().last_show_path;
    context_.set_last_show_path(path.string());
    auto document = project_file();
    if (auto saved = show_format::save(record, document, path); !saved) {
        show_name_ = std::move(old_name);
        context_.set_last_show_path(std::move(old_path));
        return saved;
    }
    context_.remember_show(path.string());
    file_.record = std::move(record);
    keep_saved_show_text(std::move(document));
    file_.record_snapshot = show_format_json();
    file_.arrangement_changed = false;
    file_.unsaved_checked_at.reset();
    file_.last_save = std::pair{now(), time_stamp::local_clock(time_stamp::Clock::now(), false)};
    // The next frame's recovery snapshot catches up with the file: a crash seconds after a save
    // would otherwise put back a show older than the one saved.
    file_.last_recovery_check.reset();
    ++file_.saved_shows_generation;
    hooks_.count_show_saved();
    return {};
}

bool app::ShowFileDesk::save_show() {
    const auto& path = settings().last_show_path;
    if (!path || !named(show_name_)) {
        reset_show_schedule(true);
        file_.show_form_open = true;
        diagnostics::log("save: the show has no name yet: the show form asks for one");
        return false;
    }
    if (fs::path(*path).stem() == "Welcome to Korvane") {
        file_.save_as_prompt = std::string();
        file_.save_as_refusal.reset();
        return false;
    }
    auto written = write_show(*path, show_format_record(*show_name_));
    if (!written) {
        set_status(fmt::format("Saving the show failed: {}", written.error()), true);
        return false;
    }
    const auto shots = shot_count(show().layers);
    say(fmt::format("Saved “{}” ({} shot{})", *show_name_, shots, shots == 1 ? "" : "s"));
    return true;
}
