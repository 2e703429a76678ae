#pragma once
// The Show Content window's body: every shot of the show layer by layer, a tick for the ones that
// come back every show, and placeholders (labelled empty slots) added and removed. It changes
// nothing itself: what the operator did comes back in the results, applied after the window.
#include "show_records/live/layers.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace app {

struct ShowContentResults {
    std::vector<std::tuple<std::size_t, std::size_t, bool>> keep_changes;  // in click order
    std::optional<std::size_t> start_placeholder;
    std::optional<std::pair<std::size_t, std::size_t>> remove_placeholder;
    bool commit_placeholder = false;
};

// `new_placeholder`: the layer whose add row is open and the label typed so far (edited here).
// `shown_path` gives a shot's source as its hover shows it (the home folder masked or not).
void show_content_page(std::span<const Layer> layers, std::optional<std::pair<std::size_t, std::string>>& new_placeholder,
                       const std::function<std::string(const std::string&)>& shown_path, ShowContentResults& results);

// "{} of {} marked for every show · {} placeholder{} waiting".
std::string show_content_count_line(std::span<const Layer> layers);
// The layers the window lists: those holding shots, and every layer with a role.
bool listed_in_show_content(const Layer& layer);

// After the window: the ticks in click order (through `keep`, given the layer, the shot and the
// tick), then the add row opened, the placeholder added (through `add`, given the layer and the
// label), the one removed (through `remove`). Indices out of range are skipped.
void apply_show_content(std::span<const Layer> layers, std::optional<std::pair<std::size_t, std::string>>& new_placeholder,
                        const ShowContentResults& results,
                        const std::function<void(std::size_t, std::size_t, bool)>& keep,
                        const std::function<void(std::size_t, const std::string&)>& add,
                        const std::function<void(std::size_t, std::size_t)>& remove);

}  // namespace app
