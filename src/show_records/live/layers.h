#pragma once
// The live show's rows and shots as the application keeps them. The build editor grows these;
// what is here is what saving and opening a show carry between them and the file form.
#include "show_records/live/shot_id.h"
#include "show_records/color.h"
#include "show_records/geometry.h"
#include "show_records/shot_record.h"
#include "show_records/shot_ref.h"
#include "show_records/source_kinds.h"

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>
#include <utility>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace show::media_refs {
class Storer;
}

namespace app {

// The identifier of an item in an OBS scene.
using ObsItemId = std::int64_t;

// A shot's second OBS input (a slide show's underlay, a lower third's band, a camera's paired
// microphone, a web page's sound): its name and its items in "Korvane A" and "Korvane B".
struct SecondInput {
    std::optional<ObsItemId> item_a;
    std::string name;
    std::optional<ObsItemId> item_b;
    bool operator==(const SecondInput&) const = default;
};

// A live shot: its identifier, its settings (the same settings its file form stores) and what
// only the running application knows of it (its OBS names and items, zoom, generated pictures).
struct Shot : show::ShotSettings {
    ShotId id = ShotId::new_v4();

    // Runtime only: never written to a show file.
    std::string input_name;             // the main OBS input
    std::string background_input_name;  // the second input, for the kinds that have one
    std::optional<ObsItemId> item_a;    // the main input's items in "Korvane A" and "Korvane B"
    std::optional<ObsItemId> item_b;
    std::optional<ObsItemId> background_item_a;
    std::optional<ObsItemId> background_item_b;
    // Why OBS didn't make it (its build failed, or this OBS can't make its kind): no items then,
    // and no longer "creating". Cleared when OBS makes it.
    std::optional<std::string> obs_refusal;
    std::optional<nlohmann::json> capture_window;  // OBS's "window" value on this machine
    std::array<float, 2> slide_scale{1.0f, 1.0f};
    std::array<show::Pair, 2> slide_centre{show::Pair{0.5f, 0.5f}, show::Pair{0.5f, 0.5f}};
    // The digital zoom (1..2) and the point it centres on, per show scene: "Korvane A" first.
    std::array<show::Pair, 2> zoom_centre{show::Pair{0.5f, 0.5f}, show::Pair{0.5f, 0.5f}};
    std::optional<show::CropFraction> crop_fraction;
    std::optional<ShotId> band_of;  // on a name band: the person whose name it shows
    std::array<float, 2> zoom{1.0f, 1.0f};
    bool muted = false;
    bool shares_input = false;  // shows the same OBS input as the other sharing shots of its input_name
    // Filled only on the copy sent to OBS.
    std::optional<std::string> mask_image;
    std::optional<std::pair<std::string, std::string>> mask_line_images;
    std::optional<std::string> scroll_page;
    std::optional<std::string> generated_image;
    bool on_audio_row = false;
    std::string label;  // as its tile names it, for what OBS's side says of the shot

    // A new shot with a fresh identifier and its input names, every other setting at its
    // default.
    static Shot make(std::string name, show::SourceType kind, std::string source_ref);

    // Recomputes both input names from the id and name. A lower third also takes `placement`,
    // or the lower-third placement when none is given.
    void refresh_input_names(const std::optional<show::Placement>& placement = std::nullopt);
    // Names of its own from its id and name, and no scene items yet: the shot is about to get
    // OBS inputs of its own.
    void detach_from_obs();
    // Takes what OBS made of `from` as its own: input names, sharing, scene items and refusal.
    void take_obs_side(const Shot& from);
    // Whether the shot has a second OBS input: slide shows, lower thirds, cameras with a mic, web
    // pages (their sound, where OBS takes it in apart).
    bool has_second_input() const;
    // The second input with its items, for the shots that have one.
    std::optional<SecondInput> second_input() const;
    // Copies the settings that belong to the OBS input two shots share, from `from` to `to`.
    static void copy_shared_settings(const Shot& from, Shot& to);
    // The shot's name for lists: its name, else its words cut to 28 characters, else its kind
    // and its position in its row counted from 1 ("Camera 3").
    std::string display_name(std::size_t position) const;
    // The same without a place in a row: its kind alone ("Web Page") for the last.
    std::string display_name() const;
    // A key of the picture geometry (placement, crop, mask, mask fit, opacity): it differs
    // whenever one of them does, so a panel notices a change from one frame to the next.
    std::string geometry_key() const;

    bool operator==(const Shot&) const = default;

    // The file form: media references of media shots stored as "cache:" and the path under the
    // cache folder, or relative to `base` when the file lies under it, else as they are
    // (backslashes in a relative reference become slashes); `names_at` is left to the whole
    // show's writer, which knows every shot's position.
    show::ShotSpec to_spec(const std::optional<std::filesystem::path>& base) const;
    // The same with the folders made ready once, for a whole show.
    show::ShotSpec to_spec(const show::media_refs::Storer& store) const;
};

// A live layer row.
struct Layer {
    std::optional<std::string> name;
    std::vector<Shot> shots;
    bool auto_advance = false;
    // A new row advances in Preview: TAKE stays a manual step until the operator chooses Program.
    show::AutoAdvanceTarget auto_advance_target = show::AutoAdvanceTarget::Preview;
    bool auto_advance_loop = true;
    float group_advance_secs = 10.0f;
    bool audio = false;  // an audio row (stored as "shot_layer")
    std::optional<show::Rgb> color;
    std::uint64_t audio_rank = 0;
    std::uint32_t row = 0;
    bool badge = false;
    bool folded = false;
    std::optional<show::Placement> default_placement;
    std::optional<std::string> group;
    std::optional<std::int64_t> priority;
    std::optional<show::LayerRole> role;

    // Runtime only.
    std::optional<ShotId> last_staged;  // the shot last staged in Preview
    std::optional<ShotId> mixer_shot;   // the shot whose level the mixer strip controls

    // The name, empty when the row has none.
    std::string_view name_text() const { return name ? std::string_view(*name) : std::string_view(); }
    bool is_plain() const { return !role && !group && !audio && !badge; }
    // One of the show's four overlay rows: its group name is exactly "Show Background", "Show
    // Title", "Show Lower Third" or "Show Custom".
    bool is_special_show_layer() const;
    bool operator==(const Layer&) const = default;
};

// The first [row, index] holding the shot with this identifier, rows and shots in order.
std::optional<show::ShotRef> find_shot(std::span<const Layer> layers, const ShotId& id);
// The shot at [row, index], when the position names one.
const Shot* shot_at(std::span<const Layer> layers, show::ShotRef ref);

}  // namespace app
