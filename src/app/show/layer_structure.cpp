// The rows of a show: new rows, deleting and emptying rows, the part of a layout a row plays,
// stacking bands, row tags and a row's current shot.
#include "app/show/kept_for_revision.h"
#include "show_records/live/row_groups.h"
#include "app/show/row_queries.h"
#include "app/show/show_model.h"

#include "base/unicode_text.h"

#include <algorithm>
#include <array>
#include <limits>

namespace app {

namespace {

using row_groups::show_background;
using row_groups::show_title;
using row_groups::show_lower_third;
using row_groups::show_custom;
using row_groups::overlays;

bool is_overlay_group(const std::optional<std::string>& group) {
    return group && (*group == show_background || *group == show_title || *group == show_lower_third ||
                     *group == show_custom);
}

Layer named_row(std::string name, std::int64_t priority) {
    Layer layer;
    layer.name = std::move(name);
    layer.priority = priority;
    return layer;
}

// "Layer " followed only by decimal digits (at least one).
bool is_numbered_layer_name(std::string_view name) {
    constexpr std::string_view prefix = "Layer ";
    // The size check keeps the bare prefix out: std::all_of is true for an empty range, so "Layer
    // " alone would otherwise count as numbered.
    if (!name.starts_with(prefix) || name.size() == prefix.size()) return false;
    return std::all_of(name.begin() + prefix.size(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// Priorities fall from the first row to the last, as push_layer continues them: the next row added
// after 3, 2, 1 gets 0.
std::vector<Layer> ShowModel::default_layers() {
    std::vector<Layer> rows;
    rows.push_back(named_row("Layer 1", 3));
    rows.push_back(named_row("Badge", 2));
    rows.back().badge = true;
    rows.push_back(named_row("Audio", 1));
    rows.back().audio = true;
    return rows;
}

// Adds a row one priority below the lowest so far, counting a row without a priority as 0. The
// first row of an empty show gets -1.
void ShowModel::push_layer() {
    std::int64_t priority = -1;
    if (!layers.empty()) {
        std::int64_t lowest = std::numeric_limits<std::int64_t>::max();
        for (const auto& layer : layers) lowest = std::min(lowest, layer.priority.value_or(0));
        // The lowest possible value stays the lowest possible value.
        priority = lowest == std::numeric_limits<std::int64_t>::min() ? lowest : lowest - 1;
    }
    // The size is read before the row goes in, hence the + 1: with three rows present the new one
    // is "Layer 4".
    edit_layers().push_back(named_row("Layer " + std::to_string(layers.size() + 1), priority));
    // preview_ and program_ are read by row index, so staging has to follow every added row, as
    // delete_layer does with erase_staging_row.
    append_staging_row();
}

std::size_t ShowModel::first_plain_layer() {
    for (std::size_t row = 0; row < layers.size(); ++row)
        if (layers[row].is_plain() && layers[row].shots.empty()) return row;
    push_layer();
    return layers.size() - 1;
}

void ShowModel::add_audio_layer() {
    // Counted before the new row gets its flag, so the first is plain "Audio" and the next "Audio
    // 2".
    const auto n = std::count_if(layers.begin(), layers.end(), [](const Layer& l) { return l.audio; });
    push_layer();
    edit_layers().back().audio = true;
    edit_layers().back().name = n == 0 ? std::string("Audio") : "Audio " + std::to_string(n + 1);
}

void ShowModel::add_badge_layer() {
    const auto n = std::count_if(layers.begin(), layers.end(), [](const Layer& l) { return l.badge; });
    push_layer();
    edit_layers().back().badge = true;
    edit_layers().back().name = n == 0 ? std::string("Badge") : "Badge " + std::to_string(n + 1);
}

std::vector<std::size_t> ShowModel::custom_part_layers(std::uint32_t number) const {
    return rows::custom_part_layers(*this, rows::all(*this), number);
}

// The number is that of the group row these part rows belong to; delete_layer uses it to find them
// again. Parts are counted per number, so each group's rows start at "Part 1". Returns the index
// of the new last row.
std::size_t ShowModel::add_custom_part_layer(std::uint32_t number) {
    const auto n = custom_part_layers(number).size();
    push_layer();
    edit_layers().back().name = "Part " + std::to_string(n + 1);
    edit_layers().back().group = show_custom;
    edit_layers().back().row = number;
    return layers.size() - 1;
}

// Keeps a spare custom row ready for each group number: when the fullest group of a number has
// filled as many custom parts as there are rows, one more row is added. A call adds at most one
// row per number.
void ShowModel::ensure_custom_layers(std::optional<ShotId> focused_group) {
    // The custom part number of each group: its row's number for a row group, else 0.
    auto number_of = [&](const LayoutGroup& group) -> std::uint32_t {
        if (!group.preset.empty() || group.layer >= layers.size()) return 0;
        const auto& row = layers[group.layer];
        // A custom part row also carries a number, but that of the group it belongs to, so only
        // rows without a role or group count here.
        return (!row.role && !row.group) ? row.row : 0;
    };
    // Starts with 0 so that the show-wide custom rows are considered too. Sorting must come first,
    // as std::unique drops only neighbouring duplicates, and a number left in twice could get two
    // rows.
    std::vector<std::uint32_t> numbers{0};
    for (const auto& group : layout_groups)
        if (auto n = number_of(group); n != 0) numbers.push_back(n);
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());

    bool show_wide_wanted = false;
    // selected_group_row also returns 0 when no group is selected, so 0 alone doesn't show that a
    // whole-layout group is being worked on. The first show-wide custom row waits for a pinned
    // group, or for a focused one while no plain shot is selected.
    if (selected_group_row(focused_group) == 0) {
        if (pinned_group_)
            show_wide_wanted = true;
        else {
            const bool plain_shot_selected = selection_.is_shot() && selection_.row < layers.size() &&
                                             selection_.shot < layers[selection_.row].shots.size() &&
                                             layers[selection_.row].is_plain();
            show_wide_wanted = !plain_shot_selected && focused_group.has_value();
        }
    }

    for (auto number : numbers) {
        const auto have = custom_part_layers(number).size();
        // Twenty custom rows per number is the ceiling, however many parts are filled.
        if (have >= 20) continue;
        if (number == 0 && have == 0 && !show_wide_wanted) continue;
        std::size_t need = 0;
        for (const auto& group : layout_groups) {
            if (number_of(group) != number) continue;
            const auto filled = std::count_if(group.parts.begin(), group.parts.end(), [](const GroupPart& part) {
                return part.shot && layout_shot::custom_number(part.part).has_value();
            });
            need = std::max(need, static_cast<std::size_t>(filled));
        }
        // With two rows and one filled part a row is still spare and nothing happens; with two
        // filled parts a third row is added. A numbered group without rows has 0 of each and so
        // gets its first.
        if (need < have) continue;
        if (number != 0) {
            add_custom_part_layer(number);
        } else {
            // Unlike add_custom_part_layer, this leaves the row's number alone, which makes it a
            // show-wide custom row.
            push_layer();
            edit_layers().back().name = "Custom " + std::to_string(have + 1);
            edit_layers().back().group = show_custom;
        }
    }
}

std::vector<std::size_t> ShowModel::badge_rows() const { return rows::badge_rows(*this, rows::all(*this)); }

std::uint8_t ShowModel::row_kind(std::size_t row) const {
    // Asked per shot by the panels each frame: no list is made for one row.
    return row < layers.size() ? rows::row_kind(layers[row]) : 0;
}

// Tries the role first, then the group. A person's own row and their name banner row give the same
// part; only the flag differs, and group_part_shot_index uses it to choose between the part's shot
// and its banner. Plain rows give nothing.
std::optional<RowPart> ShowModel::layer_layout_part(std::size_t row) const {
    if (row >= layers.size()) return std::nullopt;
    const auto& layer = layers[row];
    if (layer.role) {
        return std::visit(
            [](const auto& role) -> RowPart {
                using R = std::decay_t<decltype(role)>;
                if constexpr (std::is_same_v<R, show::LayerRole::Guest>)
                    return {show::LayoutPart::Guest{role.number}, false};
                else if constexpr (std::is_same_v<R, show::LayerRole::ScreenShare>)
                    return {show::LayoutPart::Screen{}, false};
                else
                    return {show::LayoutPart::Host{}, false};
            },
            layer.role->value);
    }
    if (!layer.group) return std::nullopt;
    const auto& group = *layer.group;
    if (group == overlays) {
        // A banner row's part follows from its distance to structure_start_. With a start of 4,
        // row 4 is the host's, rows 5 to 8 are guests 1 to 4 and row 9 is the screen's. Checking
        // for earlier rows first keeps the unsigned subtraction from wrapping.
        if (!structure_start_ || row < *structure_start_) return std::nullopt;
        const auto offset = row - *structure_start_;
        if (offset == 0) return RowPart{show::LayoutPart::Host{}, true};
        if (offset <= 4) return RowPart{show::LayoutPart::Guest{static_cast<std::uint32_t>(offset)}, true};
        if (offset == 5) return RowPart{show::LayoutPart::Screen{}, true};
        return std::nullopt;
    }
    if (group == show_title) return RowPart{show::LayoutPart::Title{}, false};
    if (group == show_background) return RowPart{show::LayoutPart::Background{}, false};
    if (group == show_lower_third) return RowPart{show::LayoutPart::LowerThird{}, false};
    if (group == show_custom) {
        std::uint32_t count = 0;
        // A custom part's number is its place among all custom rows, whatever group they belong
        // to: the first is Custom, the third CustomN{3}. Adding, moving or deleting a custom row
        // therefore changes the numbers after it.
        for (std::size_t i = 0; i <= row; ++i)
            if (layers[i].group == show_custom) ++count;
        if (count <= 1) return RowPart{show::LayoutPart::Custom{}, false};
        return RowPart{show::LayoutPart::CustomN{count}, false};
    }
    return std::nullopt;
}

// Only custom rows depend on the shot, through its custom_stack; without a shot they take the
// middle of the three custom bands.
StackBand layer_stack_band(const Layer& row, const Shot* shot) {
    if (row.group == show_background) return StackBand::Background;
    if (row.group == show_custom) {
        if (!shot) return StackBand::CustomInFrontOfPeople;
        switch (shot->custom_stack) {
            case show::CustomStack::BehindPeople: return StackBand::CustomBehindPeople;
            case show::CustomStack::InFrontOfPeople: return StackBand::CustomInFrontOfPeople;
            case show::CustomStack::InFrontOfTitles: return StackBand::CustomInFrontOfTitles;
        }
    }
    if (row.group == show_title || row.group == show_lower_third) return StackBand::Titles;
    // Catches rows with a role and those of the remaining groups, such as name banners. It must
    // stay after the tests above, whose rows have a group as well.
    if (row.role || row.group) return StackBand::People;
    return StackBand::OwnRows;
}

std::optional<std::string> ShowModel::layer_tag(std::size_t row) const {
    if (row >= layers.size()) return std::nullopt;
    // The number counts the rows of the same kind from the first row up to this one.
    // Every row's kind and number, kept for the last revision asked: every row's tag is asked
    // every frame, and a revision names one model unchanged.
    struct RowKinds {
        std::vector<std::uint8_t> kinds;
        std::vector<std::size_t> numbers;
    };
    // One copy per thread, shared by all models on that thread and told apart by revision alone,
    // so two different models must not come with the same revision.
    thread_local KeptForRevision<RowKinds> kept_kinds;
    const auto& kept = kept_kinds.get(revision(), [&] {
        RowKinds out{rows::row_kinds(*this, rows::all(*this)), {}};
        std::array<std::size_t, 256> seen{};
        out.numbers.reserve(out.kinds.size());
        // Numbers start at 1 because of the pre-increment, and 256 counters cover every value a
        // kind can have.
        for (const auto kind : out.kinds) out.numbers.push_back(++seen[kind]);
        return out;
    });
    const auto kind = kept.kinds[row];
    // This row still takes a number among the rows of kind 0, although its own tag doesn't show
    // one.
    if (kind == 0 && layers[row].name_text() == "Live guests") return std::string("Live");
    static constexpr const char* letters[] = {"G", "A", "B"};
    // Must come before the lookup, as there are letters for kinds 0 to 2 only. The second row of
    // kind 1 becomes "A2".
    if (kind > 2) return std::nullopt;
    return letters[kind] + std::to_string(kept.numbers[row]);
}

// Preview wins over program, and program over the row's first shot. A staged shot that isn't found
// in the row doesn't end the search; the next source is tried.
std::optional<std::size_t> ShowModel::staged_shot_index(std::size_t row) const {
    if (row >= layers.size()) return std::nullopt;
    auto index_of = [&](const StagingSlot& slot) -> std::optional<std::size_t> {
        if (!slot) return std::nullopt;
        return shot_index_in_row(row, *slot);
    };
    if (row < preview_.rows.size())
        if (auto i = index_of(preview_.rows[row])) return i;
    if (row < program_.rows.size())
        if (auto i = index_of(program_.rows[row])) return i;
    if (!layers[row].shots.empty()) return std::size_t{0};
    return std::nullopt;
}

void ShowModel::empty_layer(std::size_t row) {
    if (row >= layers.size()) return;
    services_->detach_row_from_layout_groups(row);
    // The shots are kept in a local so that the row can be emptied first and each shot then
    // released from the groups before remove_shot_from_obs gets it.
    auto shots = std::move(layers[row].shots);
    edit_layers()[row].shots.clear();
    for (const auto& shot : shots) {
        layout_shot::release_shot(edit_groups(), shot.id);
        remove_shot_from_obs(shot);
    }
    // Staging slots and the selection would otherwise still refer to shots that are gone.
    if (row < preview_.rows.size()) preview_.rows[row].reset();
    if (row < program_.rows.size()) program_.rows[row].reset();
    if (selection_.is_shot() && selection_.row == row) selection_ = {};
    services_->sync_audio_monitoring();
}

// Deletes a row with the rows tied to it. Badge rows and group rows first drop the mark that ties
// them, delete their companions through nested calls, and then come back here as ordinary rows.
// The show's only row stays.
void ShowModel::delete_layer(std::size_t row) {
    if (layers.size() < 2 || row >= layers.size()) return;
    auto& layer = edit_layers()[row];

    // Deletes the given rows, last first, and returns where `row` stands afterwards.
    auto delete_rows_before = [&](const std::vector<std::size_t>& rows, std::size_t kept) {
        // Going backwards keeps the indices still to be deleted valid. The size is compared
        // because a nested call may refuse: a kept row 5 with rows 2 and 7 deleted ends up at 4.
        for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
            const auto before = layers.size();
            delete_layer(*it);
            if (layers.size() < before && *it < kept) --kept;
        }
        return kept;
    };

    if (layer.badge) {
        // Deleting one badge row deletes them all.
        layer.badge = false;
        const auto others = badge_rows();
        // All flags are cleared before the first nested call, so that none of those calls enters
        // this branch again.
        for (auto other : others) edit_layers()[other].badge = false;
        return delete_layer(delete_rows_before(others, row));
    }

    if (!layer.role && !layer.group && layer.row != 0) {
        // A group's row takes its custom part rows along.
        services_->detach_row_from_layout_groups(row);
        // The number is saved, then zeroed, so the final nested call passes this branch and
        // deletes the row itself.
        const auto number = layer.row;
        layer.row = 0;
        return delete_layer(delete_rows_before(custom_part_layers(number), row));
    }

    // These are the six banner rows that layer_layout_part works out from structure_start_: host,
    // four guests and screen.
    if (structure_start_ && row >= *structure_start_ && row < *structure_start_ + 6) {
        status("That layer holds a person's name banner, part of the layout: it can't be deleted.", true);
        return;
    }

    // Read before the erase, since a custom number is counted from the rows up to this one.
    // remove_custom_part then closes the same gap in the groups.
    const auto part = layer_layout_part(row);
    empty_layer(row);
    if (part)
        if (auto number = layout_shot::custom_number(part->part)) layout_shot::remove_custom_part(edit_groups(), *number);

    edit_layers().erase(layers_.begin() + static_cast<std::ptrdiff_t>(row));
    erase_staging_row(row);
    // From here on, each stored row index above the deleted one moves down by one; a missed one
    // would point at the neighbouring row.
    for (auto& group : edit_groups())
        if (group.layer > row) --group.layer;
    if (structure_start_ && row < *structure_start_) --*structure_start_;
    for (auto& [group, rows] : parked_rows_) {
        // Elements of a std::set can't be changed in place, so a new set is built: with row 2
        // deleted, {1, 2, 5} becomes {1, 4}.
        std::set<std::size_t> renumbered;
        for (auto r : rows)
            if (r != row) renumbered.insert(r > row ? r - 1 : r);
        rows = std::move(renumbered);
    }

    // Automatic names follow the position among all rows, so "Layer 3" in second place becomes
    // "Layer 2"; names such as "Audio" stay.
    for (std::size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name && is_numbered_layer_name(*layers[i].name)) edit_layers()[i].name = "Layer " + std::to_string(i + 1);

    // A selection on the deleted row itself was already cleared by empty_layer.
    if (selection_.is_shot() && selection_.row > row) --selection_.row;
    if (shot_draft_) {
        if (shot_draft_->row == row)
            shot_draft_.reset();
        else if (shot_draft_->row > row)
            --shot_draft_->row;
    }
}

BoxCaption box_caption(const Shot& shot, std::string_view base, std::optional<std::string_view> band_text) {
    BoxCaption caption;
    if (shot.box_label) {
        caption.title = *shot.box_label;
    } else if (shot.source_type == show::SourceType::NdiSource) {
        caption.title = "NDI";
    } else {
        std::string label(show::kind_badge(shot.source_type, shot.image_mode == show::ImageMode::SolidColor));
        // Starts at 1 to keep the capital: "CAMERA" would read "Camera". NDI has its own branch
        // above because this loop would make it "Ndi".
        for (std::size_t i = 1; i < label.size(); ++i)
            if (label[i] >= 'A' && label[i] <= 'Z') label[i] = static_cast<char>(label[i] - 'A' + 'a');
        caption.title = label;
    }
    std::optional<std::string> band;
    if (band_text) {
        auto trimmed = unicode_text::trim(*band_text);
        if (!trimmed.empty()) band = std::string(trimmed);
    }
    auto with_band = [&](std::string detail) {
        return band ? detail + "  \u00b7  \u201c" + *band + "\u201d" : detail;
    };
    // Comes before the label test, so a labelled box that still waits for something says what it
    // waits for; "Empty" is left for a labelled box with no wants.
    if (shot.box_wants) {
        std::string detail = *shot.box_wants == show::SourceType::Camera          ? "Camera to connect"
                             : *shot.box_wants == show::SourceType::BrowserSource ? "Guest not here yet"
                                                                                  : "To choose";
        caption.detail = with_band(detail);
        caption.placeholder = true;
        return caption;
    }
    if (shot.box_label) {
        caption.detail = "Empty";
        return caption;
    }
    std::string detail(base);
    if (shot.source_type == show::SourceType::Camera) {
        auto device = unicode_text::trim(shot.device_name);
        // The device is named only when it adds something: "Desk" with device "Webcam" gives "Desk
        // (Webcam)", but a device called "Desk" is left out.
        if (!device.empty() && device != unicode_text::trim(base)) detail = std::string(base) + " (" + std::string(device) + ")";
    }
    caption.detail = with_band(detail);
    return caption;
}

// Takes the first match in row order and skips shots with a backing. The pointer leads into the
// model's rows, so use it before they change; the position is written only on a match.
const Shot* following_band(const ShowModel& model, const ShotId& person, std::pair<std::size_t, std::size_t>* at) {
    for (std::size_t r = 0; r < model.layers.size(); ++r)
        for (std::size_t i = 0; i < model.layers[r].shots.size(); ++i) {
            const auto& s = model.layers[r].shots[i];
            if (s.band_of == person && !s.backing) {
                if (at) *at = {r, i};
                return &s;
            }
        }
    return nullptr;
}

std::string band_words(const Shot& band) { return band.lower_third_text.empty() ? band.name : band.lower_third_text; }

BoxCaption part_caption(const ShowModel& model, const Shot& shot, std::string_view base) {
    // Declared outside the if because the caption is built from a view of this string.
    std::string words;
    if (const Shot* band = following_band(model, shot.id)) words = band_words(*band);
    return box_caption(shot, base, words.empty() ? std::nullopt : std::optional<std::string_view>(words));
}

}  // namespace app
