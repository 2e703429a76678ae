/*
 * Finds shots and groups in the show, keeps the Preview and Program stagings and the on-air
 * bookkeeping, redirects references from one shot to another, and makes names unique. Content is
 * written through edit_layers, edit_groups and edit_rundowns, which move revision_ on every call,
 * so the code here looks for a match first and asks for the writable list only when there is
 * something to change. Shot look-ups go through an index built per revision and fall back to a
 * scan. Staging entries match rows by position, so both must grow and shrink together; changing
 * only the staging leaves the revision alone.
 */
#include "app/show/show_model.h"

#include "show_records/live/shot_names.h"
#include "base/unicode_text.h"

#include <algorithm>

namespace app {

bool Staging::holds(const ShotId& id) const {
    // An empty slot never equals an id, so rows that show nothing need no test of their own.
    return std::any_of(rows.begin(), rows.end(), [&](const StagingSlot& slot) { return slot == id; });
}

std::string shot_side_input_name(const ShotId& id, SceneSide side) {
    // Only the short form of the id goes into the name, so two shots with the same short form
    // would get the same input names.
    return "shot-" + shot::short_id(id) + (side ? " view B" : " view A");
}

// Both are kept as plain pointers, so the port and the services must outlive the model.
ShowModel::ShowModel(ShotObsPort& obs, ShowServices& services) : obs_(&obs), services_(&services) {}

void ShowModel::mark_changed() {
    show_changed_ = true;
    show_changed_at_ = std::chrono::steady_clock::now();
}

void ShowModel::stop_waiting_for(const ShotId& id) {
    stage_when_created_.erase(id);
    restage_when_created_.erase(id);
    refresh_when_created_.erase(id);
}

void ShowModel::keep_edit_snapshot(const Shot& shot) {
    edit_snapshot_ = shot;
    edit_snapshot_of_ = shot.id;
}

void ShowModel::drop_edit_snapshot() {
    edit_snapshot_.reset();
    edit_snapshot_of_.reset();
}

void ShowModel::supersede_on_air(const ShotId& live, const ShotId& copy) {
    on_air_copies_[live] = copy;
    released_shots_.insert(live);
    // keep_released_shot takes an id out of released_shots_ only, so this set still tells that a
    // copy took the shot's place; forget_released_shot clears both.
    superseded_shots_.insert(live);
}

bool ShowModel::preview_shot_waits() const {
    // A shot deleted meanwhile is made by no one: it holds nothing up.
    auto waits = [&](const ShotId& id) { return find_shot(id).has_value(); };
    // Only waits to stage or restage count here; a waiting slot change or refresh does not.
    return std::ranges::any_of(stage_when_created_, waits) || std::ranges::any_of(restage_when_created_, waits);
}

void ShowModel::prune_on_air_copies() {
    std::erase_if(on_air_copies_, [&](const auto& entry) {
        // An entry stays only while the live shot is on Program and its copy is not. It goes once
        // the copy is on Program too, or the live shot has left.
        return !(program_.holds(entry.first) && !program_.holds(entry.second));
    });
}

void ShowModel::forget_released_shot(const ShotId& id) {
    released_shots_.erase(id);
    superseded_shots_.erase(id);
}

void ShowModel::forget_removed_shot(const ShotId& id) {
    forget_released_shot(id);
    on_air_copies_.erase(id);
    held_program_looks_.erase(id);
    slot_made_shots_.erase(id);
}

void ShowModel::give_up_updates_sent_by(std::chrono::steady_clock::time_point cutoff) {
    std::erase_if(pending_shot_updates_, [&](const auto& entry) { return entry.second <= cutoff; });
}

bool ShowModel::ask_source_size_once(const ShotId& id) {
    if (known_source_sizes_.contains(id)) return false;
    // The insertion succeeds only the first time, so a second call answers false even while OBS
    // has not replied yet.
    return asked_source_sizes_.insert(id).second;
}

void ShowModel::count_part_filled(const Shot& shot) {
    ++added_.parts;
    if (shot.source_type == show::SourceType::Title) ++added_.titles;
}

const std::pair<std::size_t, std::size_t>* ShowModel::indexed_place(const ShotId& id) const {
    if (shot_places_revision_ != revision_) {
        shot_places_.clear();
        // Rows are walked in order and try_emplace keeps an existing entry, so a repeated id maps
        // to its first place, the same one the scan in find_shot would return.
        for (std::size_t row = 0; row < layers.size(); ++row)
            for (std::size_t index = 0; index < layers[row].shots.size(); ++index)
                shot_places_.try_emplace(layers[row].shots[index].id, row, index);
        shot_places_revision_ = revision_;
    }
    auto at = shot_places_.find(id);
    if (at == shot_places_.end()) return nullptr;
    const auto [row, index] = at->second;
    // The revision alone is not proof: edit_layers moves it before the caller writes, so an index
    // built between that call and the write carries the current revision but old places.
    if (row >= layers.size() || index >= layers[row].shots.size() || layers[row].shots[index].id != id) return nullptr;
    // This points into the index, which the next look-up after a change clears, so callers must
    // copy the place or use it at once.
    return &at->second;
}

std::optional<std::pair<std::size_t, std::size_t>> ShowModel::find_shot(const ShotId& id) const {
    if (const auto* place = indexed_place(id)) return *place;
    // A miss in the index may only mean that it is out of date, so the rows decide. An id that is
    // not in the show costs a full scan each time.
    for (std::size_t row = 0; row < layers.size(); ++row)
        for (std::size_t index = 0; index < layers[row].shots.size(); ++index)
            if (layers[row].shots[index].id == id) return std::pair{row, index};
    return std::nullopt;
}

std::optional<std::size_t> ShowModel::shot_index_in_row(std::size_t row, const ShotId& id) const {
    if (row >= layers.size()) return std::nullopt;
    // The index knows only an id's first place. If the id is in rows 0 and 2 and row 2 is asked
    // for, the place found is in row 0, and row 2 is scanned instead.
    if (const auto* place = indexed_place(id); place && place->first == row) return place->second;
    const auto& shots = layers[row].shots;
    for (std::size_t i = 0; i < shots.size(); ++i)
        if (shots[i].id == id) return i;
    return std::nullopt;
}

const Shot* ShowModel::shot_in_row(std::size_t row, const ShotId& id) const {
    const auto index = shot_index_in_row(row, id);
    return index ? &layers[row].shots[*index] : nullptr;
}

Shot* ShowModel::edit_shot_by_id(const ShotId& id) {
    auto at = find_shot(id);
    // The look-up comes before edit_layers, so an unknown id leaves the revision where it was. A
    // found one moves it even if the caller then writes nothing.
    return at ? &edit_layers()[at->first].shots[at->second] : nullptr;
}

const Shot* ShowModel::shot_by_id(const ShotId& id) const {
    auto at = find_shot(id);
    return at ? &layers[at->first].shots[at->second] : nullptr;
}

LayoutGroup* ShowModel::edit_group_by_id(const ShotId& id) {
    for (std::size_t i = 0; i < layout_groups.size(); ++i)
        if (layout_groups[i].id == id) return &edit_groups()[i];
    return nullptr;
}

const LayoutGroup* ShowModel::group_by_id(const ShotId& id) const {
    for (const auto& group : layout_groups)
        if (group.id == id) return &group;
    return nullptr;
}

std::optional<ShotId> ShowModel::shot_id_at(std::size_t row, std::size_t shot) const {
    if (row >= layers.size() || shot >= layers[row].shots.size()) return std::nullopt;
    return layers[row].shots[shot].id;
}

std::vector<ShotId> ShowModel::staged_shots_except(bool program_side, const std::set<ShotId>& skip,
                                                   SceneSide side) const {
    std::vector<ShotId> unplaced;
    for (const auto& slot : (program_side ? program_ : preview_).rows) {
        if (!slot || skip.contains(*slot)) continue;
        // A slot can name an id that no row holds any more; it is passed over, not reported as
        // unplaced.
        const Shot* shot = shot_by_id(*slot);
        if (shot && !(side ? shot->item_b : shot->item_a)) unplaced.push_back(*slot);
    }
    return unplaced;
}

std::vector<ShotId> ShowModel::all_shot_ids() const {
    std::vector<ShotId> ids;
    for (const auto& layer : layers)
        for (const auto& shot : layer.shots) ids.push_back(shot.id);
    // Groups are listed too, so new_shot_id also draws against their ids.
    for (const auto& group : layout_groups) ids.push_back(group.id);
    return ids;
}

ShotId ShowModel::new_shot_id() const {
    const auto taken = all_shot_ids();
    return shot::fresh_id(taken);
}

void ShowModel::append_staging_row() {
    preview_.rows.emplace_back();
    program_.rows.emplace_back();
}

void ShowModel::put_in_preview(std::size_t row, StagingSlot shot) {
    if (row < preview_.rows.size()) preview_.rows[row] = std::move(shot);
}

void ShowModel::put_on_program(std::size_t row, StagingSlot shot) {
    if (row < program_.rows.size()) program_.rows[row] = std::move(shot);
}

void ShowModel::unpark_row(const ShotId& group, std::size_t row) {
    // Looking the group up with find keeps a group without parked rows from gaining an empty
    // entry.
    if (auto parked = parked_rows_.find(group); parked != parked_rows_.end()) parked->second.erase(row);
}

void ShowModel::erase_staging_row(std::size_t row) {
    // Later entries move down one: erasing row 1 of A, B, C leaves A, C. parked_rows_,
    // structure_start_ and selection_ also hold row numbers, and they are not shifted here.
    if (row < preview_.rows.size()) preview_.rows.erase(preview_.rows.begin() + static_cast<std::ptrdiff_t>(row));
    if (row < program_.rows.size()) program_.rows.erase(program_.rows.begin() + static_cast<std::ptrdiff_t>(row));
}

void ShowModel::set_layers(std::vector<Layer> rows) {
    edit_layers() = std::move(rows);
    // layers is a view of the list just replaced, so its size is already the new row count; sizing
    // the stagings before the move would use the old one.
    preview_.rows.assign(layers.size(), std::nullopt);
    program_.rows.assign(layers.size(), std::nullopt);
}

// Every reference to one shot (group parts, cue picks, name bands) now names another.
void ShowModel::point_at(const ShotId& from, const ShotId& to) {
    for (std::size_t g = 0; g < layout_groups_.size(); ++g)
        for (std::size_t p = 0; p < layout_groups_[g].parts.size(); ++p) {
            const auto& part = layout_groups_[g].parts[p];
            // The part is read through the plain member and written through edit_groups only on a
            // match, so a call that finds nothing to redirect does not move the revision.
            if (part.banner == from) edit_groups()[g].parts[p].banner = to;
        }
    point_group_parts_at(from, to);
    for (std::size_t r = 0; r < rundowns_.size(); ++r)
        for (std::size_t c = 0; c < rundowns_[r].cues.size(); ++c)
            for (std::size_t p = 0; p < rundowns_[r].cues[c].picks.size(); ++p) {
                const auto& pick = rundowns_[r].cues[c].picks[p];
                // The kind is tested as well, so a pick of another kind is left alone even if its
                // id is equal.
                if (pick.kind == CuePick::Kind::Shot && pick.id == from) edit_rundowns()[r].cues[c].picks[p].id = to;
            }
    point_bands_at(from, to);
}

void ShowModel::point_bands_at(const ShotId& from, const ShotId& to) {
    for (std::size_t row = 0; row < layers_.size(); ++row)
        for (std::size_t i = 0; i < layers_[row].shots.size(); ++i)
            if (layers_[row].shots[i].band_of == from) edit_layers()[row].shots[i].band_of = to;
}

void ShowModel::point_group_parts_at(const ShotId& from, const ShotId& to) {
    for (std::size_t g = 0; g < layout_groups_.size(); ++g)
        for (std::size_t p = 0; p < layout_groups_[g].parts.size(); ++p)
            if (layout_groups_[g].parts[p].shot == from) edit_groups()[g].parts[p].shot = to;
}

// ---- unique names ---------------------------------------------------------------------------

namespace {

// "Cam 7" -> ("Cam", 7): the stem before the last space and the number after it, when the text
// after that space is an optional "+" and decimal digits that fit 32 bits unsigned.
std::optional<std::pair<std::string_view, std::uint64_t>> numbered(std::string_view text) {
    // The last space splits the text, so "Cam 2 7" gives the stem "Cam 2" and the number 7.
    const auto space = text.rfind(' ');
    if (space == std::string_view::npos) return std::nullopt;
    auto digits = text.substr(space + 1);
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    // The largest 32-bit number, 4294967295, has ten digits. Stopping there keeps the 64-bit sum
    // below from overflowing, and the later check refuses the ten-digit values that are too large.
    if (digits.empty() || digits.size() > 10) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (value > 0xffffffffull) return std::nullopt;
    return std::pair{text.substr(0, space), value};
}

}  // namespace

std::string unique_name(std::string_view base, const std::function<bool(std::string_view)>& taken) {
    if (!taken(base)) return std::string(base);
    std::string_view stem = base;
    std::uint64_t first = 2;
    // With "Cam 7" taken the first try is "Cam 8". "Cam 4294967295" has no next number, so it is
    // not split and the first try is "Cam 4294967295 2".
    if (auto split = numbered(base); split && split->second < 0xffffffffull) {
        stem = split->first;
        first = split->second + 1;
    }
    // Counting never passes the 32-bit limit: past it, the whole base is the stem from 2 on.
    for (std::uint64_t n = first; n <= 0xffffffffull; ++n) {
        auto candidate = std::string(stem) + " " + std::to_string(n);
        if (!taken(candidate)) return candidate;
    }
    for (std::uint64_t n = 2;; ++n) {
        auto candidate = std::string(base) + " " + std::to_string(n);
        if (!taken(candidate)) return candidate;
    }
}

std::string ShowModel::unique_shot_name(std::string_view base) const {
    const auto trimmed = unicode_text::trim(base);
    // A blank base gives an empty name at once, without looking at the shots.
    if (trimmed.empty()) return std::string();
    return unique_name(trimmed, [&](std::string_view name) {
        for (const auto& layer : layers)
            for (const auto& shot : layer.shots)
                if (unicode_text::trim(shot.name) == name) return true;
        return false;
    });
}

std::string ShowModel::unique_group_name(std::string_view base) const {
    return unique_name(base, [&](std::string_view name) {
        // Group names are compared exactly as stored, without the trimming that shot names get, so
        // "Duo" and "Duo " count as different.
        return std::any_of(layout_groups.begin(), layout_groups.end(),
                           [&](const LayoutGroup& group) { return group.name == name; });
    });
}

}  // namespace app
