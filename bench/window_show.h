#pragma once
// The real-window benches' show: solid-colour pictures (each shot an input of its own in OBS,
// with nothing to decode) in the Bulk Media folder's Shows, where the first start's settings
// point, and the operator's steps that start Korvane connected and open the show.
#include "road/road_fixture.h"
#include "road/road_steps.h"

#include "obs/shots/names.h"
#include "obs/shots/obs_shot.h"
#include "settings/app_settings.h"
#include "show_format/show_format.h"
#include "show_records/project_file.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench_support {

// `rows` rows of `shots_per_row` solid-colour shots, each named by its place in the show (from 0)
// and placed as `place` has it.
template <class NameOf, class Place>
show::ProjectFile solid_show_content(std::size_t rows, std::size_t shots_per_row, NameOf name_of, Place place) {
    show::ProjectFile content;
    content.version = show::ProjectFile::current_version;
    for (std::size_t r = 0; r < rows; ++r) {
        show::LayerSpec row;
        row.name = "Row " + std::to_string(r + 1);
        for (std::size_t i = 0; i < shots_per_row; ++i) {
            show::ShotSpec shot;
            shot.name = name_of(r * shots_per_row + i);
            shot.source_type = show::SourceType::Image;
            shot.image_mode = show::ImageMode::SolidColor;
            shot.solid_color = {static_cast<std::uint8_t>(r * 6), static_cast<std::uint8_t>(i * 10), 128};
            place(shot);
            row.shots.push_back(std::move(shot));
        }
        content.layers.push_back(std::move(row));
    }
    return content;
}

// The same shots as OBS is to hold them, under input names of their own (not the App's).
inline std::vector<obs::ObsShot> obs_shots_of(const show::ProjectFile& content) {
    std::vector<obs::ObsShot> shots;
    for (const auto& row : content.layers)
        for (const auto& spec : row.shots) {
            const auto i = shots.size();
            obs::ObsShot shot;
            for (std::size_t b = 0; b < 4; ++b) shot.id[b] = static_cast<std::uint8_t>(i >> (8 * b));
            shot.id[4] = 0xfb;
            shot.name = spec.name;
            shot.source_type = spec.source_type;
            shot.image_mode = spec.image_mode;
            shot.solid_color = spec.solid_color;
            shot.placement = spec.placement;
            shot.opacity = spec.opacity;
            shot.input_name = obs::shot_input_name(shot.id, shot.name);
            shots.push_back(std::move(shot));
        }
    return shots;
}

inline show::ProjectFile plain_solid_show(std::size_t rows, std::size_t shots_per_row) {
    return solid_show_content(
        rows, shots_per_row, [](std::size_t i) { return "Shot " + std::to_string(i + 1); }, [](show::ShotSpec&) {});
}

inline void write_solid_show(const std::filesystem::path& file, const std::string& name, std::size_t rows,
                             std::size_t shots_per_row) {
    const auto content = plain_solid_show(rows, shots_per_row);
    show_format::ShowFormat record;
    record.name = name;
    record.content = content.to_value();
    std::filesystem::create_directories(file.parent_path());
    if (auto saved = show_format::save(record, file); !saved) throw std::runtime_error(saved.error());
    if (auto read = show_format::load(file); !read) throw std::runtime_error("the show written reads back as: " + read.error());
}

// Korvane started with the show in its shows and connected to its OBS: whether it is.
inline bool start_connected_with_show(road::Road& road, const std::string& name, std::size_t rows,
                                      std::size_t shots_per_row) {
    auto first = settings::AppSettings::record_default();
    first.bulk_media_folder = (road.home() / "Media").string();
    std::filesystem::create_directories(road.home() / ".local/share/korvane");
    std::ofstream(road.home() / ".local/share/korvane/settings.json") << settings::write_app_settings(first);
    write_solid_show(road.home() / "Media" / "Shows" / (name + ".json"), name, rows, shots_per_row);
    road.start();
    road::connect(road);
    return !::testing::Test::HasFatalFailure() && road.running();
}

// The show opened from the Pre-show window, Preflight put away: empty when it opened, else why not.
// `pressed`, when given, is when the press on the show's Open began; Preflight is then left to
// the caller (its wait for Preflight would outlast a small show's making).
inline std::string open_show_as_operator(road::Road& road, const std::string& name,
                                         std::chrono::steady_clock::time_point* pressed = nullptr) {
    auto& w = road.window();
    const bool chosen = w.click(road::item("Open a show", "Start")) && w.click(road::of_kind(name, "show", "Pre-show"));
    if (chosen && pressed) *pressed = std::chrono::steady_clock::now();
    const bool opened = chosen && w.click(road::item("Open " + name, "Pre-show"));
    if (!opened) return "the show did not open: " + w.last_error();
    if (!pressed) road::put_away_preflight(road);
    return {};
}

}  // namespace bench_support
