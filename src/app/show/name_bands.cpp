// Person name bands: the bands of the guest structure, placed from a person's box, and the
// following bands, placed under the part of the canvas where their person's picture shows.
#include "app/show/show_model.h"
#include "show_records/live/row_groups.h"

#include "app/ui/labels.h"
#include "base/saturating.h"
#include "base/text_lines.h"
#include "show_records/box_math.h"

#include <algorithm>

namespace app {

namespace {

// The host's band sits on the first row of the structure, guests follow by number and the screen
// share comes last at 5. With the structure starting at row 7, guest 3 has its band on row 7 + 3 =
// 10.
std::size_t band_offset(const show::LayerRole& role) {
    if (const auto* guest = std::get_if<show::LayerRole::Guest>(&role.value)) return guest->number;
    if (std::holds_alternative<show::LayerRole::ScreenShare>(role.value)) return 5;
    return 0;
}

// band_offset adds a guest's number unchecked, so this test has to pass first; otherwise a wrong
// number would pick a row that belongs to something else. Roles other than guests have a fixed
// offset and pass.
bool role_has_band_row(const show::LayerRole& role) {
    const auto* guest = std::get_if<show::LayerRole::Guest>(&role.value);
    return !guest || valid_guest_number(guest->number);
}

}  // namespace

// Empty when the open show has no structure, or when its rows end before the role's band row.
std::optional<std::size_t> ShowModel::name_band_row_of(const show::LayerRole& role) const {
    if (!structure_start_ || !role_has_band_row(role)) return std::nullopt;
    const auto row = *structure_start_ + band_offset(role);
    if (row >= layers.size()) return std::nullopt;
    return row;
}

// The way back from name_band_row_of: takes a band row and finds the row of the person it belongs
// to. If two rows carry the same role, the lower row index wins.
std::optional<std::size_t> ShowModel::structure_person_row(std::size_t row) const {
    // The row is compared with the start before the subtraction, because the unsigned difference
    // would wrap round for a row above the structure.
    if (!structure_start_ || row < *structure_start_ || row - *structure_start_ > 5) return std::nullopt;
    const auto offset = row - *structure_start_;
    for (std::size_t r = 0; r < layers.size(); ++r) {
        const auto& role = layers[r].role;
        if (!role) continue;
        const auto* guest = std::get_if<show::LayerRole::Guest>(&role->value);
        const bool host = std::holds_alternative<show::LayerRole::Host>(role->value);
        const bool screen = std::holds_alternative<show::LayerRole::ScreenShare>(role->value);
        if ((offset == 0 && host) || (offset == 5 && screen) || (guest && offset >= 1 && offset <= 4 && guest->number == offset))
            return r;
    }
    return std::nullopt;
}

// `row` is the band's row, but the placement returned is the default of the person's row.
std::optional<show::Placement> ShowModel::structure_layer_placement(std::size_t row) const {
    const auto person = structure_person_row(row);
    if (!person) return std::nullopt;
    return layers[*person].default_placement;
}

// Works in two passes: first the band row's default and all its shots get their new boxes, then
// each shot is sent to OBS.
void ShowModel::place_person_name_bands(std::size_t row, const show::Placement& box_placement, bool force) {
    const auto canvas = obs_->canvas_size();
    // Written as !(x > 0) so that a NaN size is turned away too.
    if (!(canvas.width > 0) || !(canvas.height > 0) || !structure_start_) return;
    if (row >= layers.size() || !layers[row].role) return;
    const auto band_row = name_band_row_of(*layers[row].role);
    if (!band_row) return;
    const float W = canvas.width;
    const float H = canvas.height;

    const auto box = show::anchored_box(box_placement, W, H);
    const float x = show::box_left(box);
    const float y = show::box_top(box);
    const float bw = box.w;
    const float bh = box.h;
    auto custom = [](const show::NormRect& r) -> show::Placement { return show::Placement::Custom{r.x, r.y, r.w, r.h}; };
    // A box at y 200 and 500 high gives a strip from 200 + 500 - 100 = 600, 100 high, as wide as
    // the box.
    const auto bottom_fifth = show::frame_fraction(x, y + bh - 0.2f * bh, bw, 0.2f * bh, W, H);
    edit_layers()[*band_row].default_placement = custom(bottom_fifth);

    // The old placements are kept because the row is overwritten here, and push_on_air_placement
    // needs what Program still shows.
    std::vector<std::pair<ShotId, show::Placement>> previous;
    for (auto& shot : edit_layers()[*band_row].shots) {
        previous.emplace_back(shot.id, shot.placement);
        if (shot.banner_band) {
            // The four numbers are fractions of the person's box, not of the canvas. For a box 800
            // by 400 at (100, 100), {0, 0.5, 1, 0.25} gives a band at (100, 300), 800 by 100.
            const auto& b = *shot.banner_band;
            shot.placement = custom(show::frame_fraction(x + b[0] * bw, y + b[1] * bh, b[2] * bw, b[3] * bh, W, H));
        } else {
            shot.placement = custom(bottom_fifth);
        }
    }
    // While a show opens only the rows are set; nothing goes to OBS and no held look is recorded.
    if (opening_show_) return;
    for (const auto& [id, before] : previous) {
        const Shot* shot = shot_by_id(id);
        if (!shot) continue;
        // Forcing drops the held look and changes both scenes, so a band on Program moves at once.
        // Without it, a band on air changes only in the other scene.
        if (force) {
            held_program_looks_.erase(id);
            obs_->apply_shot_look(shot_for_obs(*shot), {scene_a, scene_b}, std::nullopt, true);
        } else {
            push_on_air_placement(*shot, before);
        }
    }
}

std::optional<show::Placement> ShowModel::name_band_placement(const Shot& band) const {
    if (!band.band_of) return std::nullopt;
    const Shot* person = shot_by_id(*band.band_of);
    if (!person) return std::nullopt;
    const auto r = show::band_under(shot_visible_rect(*person), band.banner_band);
    return show::Placement::Custom{r.x, r.y, r.w, r.h};
}

// Empty means either that the band follows nobody or that it is already in place. The placement is
// written even when the move is too small to count, so callers must not take empty for
// "untouched".
std::optional<show::Placement> ShowModel::follow_band(Shot& band) const {
    auto placement = name_band_placement(band);
    if (!placement) return std::nullopt;
    const bool moved = show::placement_moved(band.placement, *placement);
    band.placement = *placement;
    if (!moved) return std::nullopt;
    return placement;
}

// Caps the text at 80 % of the band's height. On a canvas 1080 high, a band of 0.05 allows 43.2,
// so size 60 becomes 43 while 30 stays.
std::uint32_t ShowModel::band_text_size(std::uint32_t size, const show::Placement& at) const {
    const auto canvas = obs_->canvas_size();
    const float band_h = show::normalised_rect(at, canvas.width, canvas.height).h;
    const float most = std::max(0.8f * canvas.height * band_h, 8.0f);
    return saturating::round_clamped<std::uint32_t>(std::min(static_cast<float>(size), most), 8, 400);
}

void ShowModel::settle_name_bands_after_open() {
    // Cleared first, so a show without an overlays row doesn't keep the start of the one before.
    structure_start_.reset();
    for (std::size_t row = 0; row < layers.size(); ++row)
        if (layers[row].group == row_groups::overlays) {
            structure_start_ = row;
            break;
        }
    // Links and boxes are gathered in a copy and handed over in one update, or not at all when
    // nothing changed.
    auto rows = layers;
    bool changed = false;
    for (const auto& group : layout_groups)
        for (const auto& part : group.parts) {
            if (!part.banner || !part.shot) continue;
            for (auto& layer : rows)
                for (auto& shot : layer.shots)
                    if (shot.id == *part.banner && shot.band_of != part.shot) {
                        shot.band_of = part.shot;
                        changed = true;
                    }
        }
    // The people stay where they are: only their bands move, so each band is placed against
    // the rows as they stand.
    for (auto& layer : rows)
        for (auto& shot : layer.shots) {
            // follow_band writes into the shot it is given, so it gets a scratch copy; the row
            // changes only for a move that counts.
            Shot placed = shot;
            if (const auto moved = follow_band(placed)) {
                shot.placement = *moved;
                shot.title_style.font_size = band_text_size(shot.title_style.font_size, *moved);
                changed = true;
            }
        }
    if (changed) update_layers(std::move(rows));
}

void ShowModel::sync_following_name_bands(const Shot& person) {
    if (services_->in_pre_edit_group_copies(person.id)) return;
    // Two shots may name each other as their person: re-placing one band must not start the
    // same person's bands again while they are being placed.
    static thread_local std::set<ShotId> in_progress;
    if (!in_progress.insert(person.id).second) return;
    // Clears the mark on every way out, exceptions included. A mark left behind would stop this
    // person's bands from following on this thread.
    struct Done {
        ShotId id;
        ~Done() { in_progress.erase(id); }
    } done{person.id};
    // Ids are collected before anything is placed, since apply_shot_change can add a copy to a row
    // and so break a loop over the rows.
    std::vector<ShotId> followers;
    for (const auto& layer : layers)
        for (const auto& shot : layer.shots)
            if (shot.band_of == person.id) followers.push_back(shot.id);

    const auto canvas = obs_->canvas_size();
    for (const auto& id : followers) {
        const Shot* follower = shot_by_id(id);
        if (!follower) continue;
        const auto placement = name_band_placement(*follower);
        if (!placement) continue;
        const bool moved = show::placement_moved(follower->placement, *placement);

        Shot moved_band = *follower;
        moved_band.placement = *placement;
        const auto source = shot_for_obs(moved_band).source_ref;
        // A band is also sent when its OBS-ready source differs from the last one recorded, even
        // though its box stayed put.
        auto& recorded = band_sources_[id];
        const bool changed = recorded != source;
        recorded = source;
        if (!moved && !changed) continue;

        // The text follows the band's height, and never outgrows 80 % of it.
        const float h0 = show::normalised_rect(follower->placement, canvas.width, canvas.height).h;
        const float h1 = show::normalised_rect(*placement, canvas.width, canvas.height).h;
        auto size = moved_band.title_style.font_size;
        // A band going from 0.10 to 0.05 of the canvas height takes size 60 to 30. With no old
        // height there is no ratio, and only the cap below applies.
        if (h0 > 0)
            size = saturating::round_clamped<std::uint32_t>(static_cast<double>(size) * h1 / h0, 8, 400);
        const double most = std::max(static_cast<double>(h1) * canvas.height * 0.8, 8.0);
        size = saturating::round_clamped<std::uint32_t>(std::min(static_cast<double>(size), most), 8, 400);
        moved_band.title_style.font_size = size;
        // The shot passed on below already has its final box, so apply_shot_change finds nothing
        // to correct and would leave the row with the old one.
        if (Shot* in_row = edit_shot_by_id(id)) {
            in_row->placement = *placement;
            in_row->title_style.font_size = size;
        }
        apply_shot_change(moved_band, true);
    }
}

// Takes the text before " · " from the first line that has any: "Guest One · Editor" gives "Guest
// One". Without a band, or without words in it, the shot's own name is returned.
std::string ShowModel::linked_shot_names(const Shot& shot) const {
    for (const auto& layer : layers)
        for (const auto& band : layer.shots) {
            if (band.band_of != shot.id) continue;
            // Only the first band that follows the shot names it.
            for (auto line : text_lines::split(band.source_ref)) {
                if (auto role = line.find(" · "); role != std::string_view::npos) line = line.substr(0, role);
                if (auto words = words_joined(line); !words.empty()) return words;
            }
            return shot.name;
        }
    return shot.name;
}

}  // namespace app
