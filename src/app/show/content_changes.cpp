// The general changes of the show's content: an edited copy handed back, an addition, a
// replacement. A change that leaves everything as it was keeps the revision.
#include "app/show/show_model.h"

#include "app/show/keep_places.h"

#include <atomic>

namespace app {

namespace {
// Row and rundown edits both pass the member holding their nested list, shots or cues, so
// update_layer and update_layers assign a row the same way.
void assign_row(Layer& into, Layer&& from) { assign_whole_keeping_places(into, std::move(from), &Layer::shots); }
void assign_rundown(Rundown& into, Rundown&& from) {
    assign_whole_keeping_places(into, std::move(from), &Rundown::cues);
}
}  // namespace

std::uint64_t ShowModel::next_revision() {
    // One counter serves every model in the process, so a revision is never handed out twice.
    // ContentCheck relies on that, since it takes equal revisions to mean equal content. The first
    // number given is 1.
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

void ShowModel::update_shot(std::size_t row, std::size_t index, Shot shot) {
    // The order matters: the bounds are tested before the shot is read, and an equal shot returns
    // before edit_layers() is reached.
    if (row >= layers_.size() || index >= layers_[row].shots.size() || layers_[row].shots[index] == shot) return;
    edit_layers()[row].shots[index] = std::move(shot);
}

void ShowModel::update_shot(Shot shot) {
    if (const auto at = find_shot(shot.id)) update_shot(at->first, at->second, std::move(shot));
}

void ShowModel::set_audio_ranks(const std::vector<std::uint64_t>& ranks) {
    // Stops at the shorter list: with three layers and two ranks, the third layer keeps its rank.
    for (std::size_t row = 0; row < layers_.size() && row < ranks.size(); ++row)
        if (layers_[row].audio_rank != ranks[row]) edit_layers()[row].audio_rank = ranks[row];
}

void ShowModel::update_layer(std::size_t row, Layer layer) {
    if (row >= layers_.size() || layers_[row] == layer) return;
    assign_row(edit_layers()[row], std::move(layer));
}

void ShowModel::update_layers(std::vector<Layer> rows) {
    // A list of another length is refused, because preview_ and program_ hold entries by row.
    // Changing the number of rows is left to add_layer and truncate_layers, which resize those
    // too.
    if (rows.size() != layers_.size() || rows == layers_) return;
    assign_keeping_places(edit_layers(), std::move(rows), assign_row);
}

void ShowModel::add_layer(Layer row) {
    edit_layers().push_back(std::move(row));
    preview_.rows.resize(layers_.size());
    program_.rows.resize(layers_.size());
}

void ShowModel::truncate_layers(std::size_t count) {
    if (layers_.size() <= count) return;
    edit_layers().resize(count);
    // The test keeps resize from growing the list: with a count of 3, two entries stay two.
    if (preview_.rows.size() > count) preview_.rows.resize(count);
    if (program_.rows.size() > count) program_.rows.resize(count);
}

std::size_t ShowModel::add_shot(std::size_t row, Shot shot) {
    // A row out of range throws std::out_of_range here, where update_shot ignores it.
    auto& shots = edit_layers().at(row).shots;
    shots.push_back(std::move(shot));
    return shots.size() - 1;
}

void ShowModel::update_group(LayoutGroup group) {
    for (std::size_t i = 0; i < layout_groups_.size(); ++i)
        if (layout_groups_[i].id == group.id) {
            if (layout_groups_[i] != group) edit_groups()[i] = std::move(group);
            return;
        }
}

void ShowModel::add_group(LayoutGroup group) { edit_groups().push_back(std::move(group)); }

void ShowModel::remove_group(const ShotId& id) {
    for (std::size_t i = 0; i < layout_groups_.size(); ++i)
        if (layout_groups_[i].id == id) {
            // Erasing shifts the later groups down, so the loop returns at once and only the first
            // match goes.
            edit_groups().erase(layout_groups_.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

void ShowModel::set_layout_groups(std::vector<LayoutGroup> groups) {
    // The comparison includes order, so the same groups rearranged count as a change.
    if (groups != layout_groups_) assign_keeping_places(edit_groups(), std::move(groups));
}

void ShowModel::update_rundown(std::size_t index, Rundown rundown) {
    if (index >= rundowns_.size() || rundowns_[index] == rundown) return;
    assign_rundown(edit_rundowns()[index], std::move(rundown));
}

void ShowModel::add_rundown(Rundown rundown) { edit_rundowns().push_back(std::move(rundown)); }

void ShowModel::remove_rundown(std::size_t index) {
    if (index < rundowns_.size()) edit_rundowns().erase(rundowns_.begin() + static_cast<std::ptrdiff_t>(index));
}

void ShowModel::set_rundowns(std::vector<Rundown> rundowns) {
    if (rundowns != rundowns_) assign_keeping_places(edit_rundowns(), std::move(rundowns), assign_rundown);
}

}  // namespace app
