#pragma once
// The live show's rows and shots as the application keeps them. The build editor grows these;
// what is here is what saving and opening a show carry between them and the file form.
#include "app/shot_id.h"
#include "show/source_kinds.h"
#include "show/color.h"
#include "show/geometry.h"
#include "show/shot.h"
#include "show/shot_ref.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace app {

// A live shot: its identifier and its settings (the same settings its file form stores).
struct Shot : show::ShotSettings {
    ShotId id = ShotId::new_v4();

    // A new shot with a fresh identifier, every other setting at its default.
    static Shot make(std::string name, show::SourceType kind, std::string source_ref);

    // The file form: media references of media shots stored as "cache:" and the path under the
    // cache folder, or relative to `base` when the file lies under it, else as they are
    // (backslashes in a relative reference become slashes); `names_at` is never stored.
    show::ShotSpec to_spec(const std::optional<std::filesystem::path>& base) const;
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
    bool shot_layer = false;  // an audio row
    std::optional<show::Rgb> color;
    std::uint64_t audio_rank = 0;
    std::uint32_t row = 0;
    bool badge = false;
    bool folded = false;
    std::optional<show::Placement> default_placement;
    std::optional<std::string> group;
    std::optional<std::int64_t> priority;
    std::optional<show::LayerRole> role;
};

// The first [row, index] holding the shot with this identifier, rows and shots in order.
std::optional<show::ShotRef> find_shot(std::span<const Layer> layers, const ShotId& id);
// The shot at [row, index], when the position names one.
const Shot* shot_at(std::span<const Layer> layers, show::ShotRef ref);

}  // namespace app
