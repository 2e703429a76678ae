#pragma once
// The orders in which the panels list a show's boxes and rows, and the labels that name boxes.
// Every sort here is stable: equal keys keep the order in which they came.
#include "show_records/live/layers.h"
#include "show_records/layout_shot.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace app {

// A shot by its row and index.
using RowShot = std::pair<std::size_t, std::size_t>;

// The label of a box: the shot's own box label, else its kind badge ("VIDEO", "COLOR", ...).
std::string box_label(const Shot& shot);

// The pairs ordered back to front: by the stacking band of the row with that shot, then the
// shot's custom order, then the row's priority. Pairs naming nothing keep their place first.
std::vector<RowShot> box_order(std::span<const Layer> layers, std::vector<RowShot> boxes);

// The largest custom order among the shots at `boxes` that stack in `stack`, `leave_out` passed
// over, or `start` when none is larger; with no stack, `start`. A shot goes on top of its stack
// at the result plus one.
std::int32_t top_custom_order(std::span<const Layer> layers, std::span<const RowShot> boxes,
                              std::optional<show::CustomStack> stack, const ShotId& leave_out, std::int32_t start);

// One label per pair, in the same order (empty for a pair naming nothing).
std::vector<std::string> box_labels_of(std::span<const Layer> layers, std::span<const RowShot> boxes);

// For each pair whose shot stacks in `band`, in list order: its label and its row.
std::vector<std::pair<std::string, std::size_t>> box_labels_in_band(std::span<const Layer> layers,
                                                                    std::span<const RowShot> boxes,
                                                                    show::CustomStack band);

// Picture tile rows: rows without the badge flag first, then by priority.
std::vector<std::size_t> tile_row_order(std::span<const Layer> layers, std::vector<std::size_t> rows);

// Rows in play and the rows of a layout card: badge rows, then the user's plain rows, then the
// rest (a role, a group or audio).
std::vector<std::size_t> rows_in_play_order(std::span<const Layer> layers, std::vector<std::size_t> rows);

// The rows of a guest layout being applied: by priority, equal priorities by row index.
std::vector<std::size_t> guest_rows_by_priority(std::span<const Layer> layers, std::vector<std::size_t> rows);

// The parts of a group's tile: parts missing from `order` first, then the others in its order.
std::vector<show::LayoutPart> tile_part_order(std::vector<show::LayoutPart> parts,
                                              std::span<const show::LayoutPart> order);

// The indices of a layout diagram's boxes, largest area first (total order of floats).
std::vector<std::size_t> diagram_order(std::span<const show::NormRect> boxes);

// The Show Custom row filter: the rows whose custom number differs from `a` and, when `a` is 0,
// also from `b`. Indices past the rows are left out.
std::set<std::size_t> rows_outside_custom(std::span<const Layer> layers, const std::set<std::size_t>& rows,
                                          std::uint32_t a, std::uint32_t b);

}  // namespace app
