#pragma once
// The show's content in file form: its rows with their shots, the guest layout, layout groups,
// the destinations chosen for it, the 9:16 background, cues, rundowns and the tour it carries.
// Show files and travel packs carry it through the parsed value road, the recovery snapshot as
// indented text, the tour's Back snapshots as compact text.
#include "base/result.h"
#include "base/uuid.h"
#include "json/json.h"
#include "show_records/color.h"
#include "show_records/cue.h"
#include "show_records/geometry.h"
#include "show_records/layer.h"
#include "show_records/layout_shot.h"
#include "show_records/text_limits.h"
#include "show_records/tour.h"
#include "show_records/uuid_codec.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace show {

struct ProjectFile {
    std::uint32_t version = 0;  // every document the application builds carries 1
    std::vector<LayerSpec> layers;
    std::optional<std::string> layout;  // the guest layout's name
    std::vector<LayoutShotSpec> layout_shots;
    // Absent and empty differ: the application always writes the list.
    std::optional<std::vector<korvane::Uuid>> destinations;
    std::optional<Rgb> portrait_background;
    std::vector<CueSpec> cues;  // the older single list; the application writes rundowns only
    std::vector<CueListSpec> cue_lists;
    std::vector<Step> tour;
    bool tour_current_screens = false;

    static constexpr std::uint32_t current_version = 1;

    bool operator==(const ProjectFile&) const = default;

    // The generic value (show files, travel packs): keys in byte order, 32-bit floats widened.
    nlohmann::json to_value() const { return json::to_value(*this); }
    // Direct text, keys in declaration order: compact (the tour's Back snapshots) and indented
    // (the recovery snapshot, written wherever its writer stands).
    std::string to_compact_json() const { return json::to_compact(*this); }
    void to_pretty_json(json::Writer& indented) const { json::write(indented, *this); }
    // Reads one document where the text reader stands (object or array form).
    static bool visit_text(json::TextReader& reader, ProjectFile& out) { return json::read(reader, out); }
    // A whole text as one document: only whitespace may follow it. Both readers cut names longer
    // than `longest_name` (text_limits.h) and count them in `names_cut` when given.
    static korvane::Result<ProjectFile> from_text(std::string_view text, std::size_t* names_cut = nullptr) {
        return with_names_cut(json::from_text<ProjectFile>(text), names_cut);
    }
    static korvane::Result<ProjectFile> from_value(const nlohmann::json& value, std::size_t* names_cut = nullptr) {
        return with_names_cut(json::from_value<ProjectFile>(value), names_cut);
    }

    // The folder of a show's media: the root joined with the show file's trimmed stem, or
    // "Untitled" without a usable stem ("." and ".." are not usable).
    static std::filesystem::path media_folder_in(const std::filesystem::path& root,
                                                 const std::optional<std::filesystem::path>& show_path);
    // The file a stored media reference names: "cache:" references under the cache folder,
    // absolute references as they are, relative ones under `base` (or as they are without one).
    // A reference whose pieces would leave its folder ("..", NUL) is refused.
    static korvane::Result<std::filesystem::path> resolve_cache_ref(
        std::string_view reference, const std::optional<std::filesystem::path>& base);

private:
    static korvane::Result<ProjectFile> with_names_cut(korvane::Result<ProjectFile> read, std::size_t* names_cut) {
        if (!read) return read;
        const auto cut = cut_long_names(*read);
        if (names_cut) *names_cut += cut;
        return read;
    }
};

}  // namespace show

template <>
struct json::Record<show::ProjectFile> {
    static constexpr std::string_view name = "ProjectFile";
    static auto fields() {
        using P = show::ProjectFile;
        using Ids = std::vector<korvane::Uuid>;
        return json::fields(
            json::field("version", &P::version, std::uint32_t{0}), json::field("layers", &P::layers),
            json::field("layout", &P::layout, std::nullopt),
            json::field("layout_shots", &P::layout_shots, std::vector<show::LayoutShotSpec>{})
                .skip_if(json::is_empty<std::vector<show::LayoutShotSpec>>),
            json::field("destinations", &P::destinations, std::nullopt).skip_if(json::is_none<Ids>),
            json::field("portrait_background", &P::portrait_background, std::nullopt)
                .skip_if(json::is_none<show::Rgb>),
            json::field("cues", &P::cues, std::vector<show::CueSpec>{}).skip_if(json::is_empty<std::vector<show::CueSpec>>),
            json::field("cue_lists", &P::cue_lists, std::vector<show::CueListSpec>{})
                .skip_if(json::is_empty<std::vector<show::CueListSpec>>),
            json::field("tour", &P::tour, std::vector<show::Step>{}).skip_if(json::is_empty<std::vector<show::Step>>),
            json::field("tour_current_screens", &P::tour_current_screens, false).skip_if(json::is_false));
    }
};
