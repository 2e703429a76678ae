/*
 * Runs NDI searches and picks sources from their results by name. `NdiFinder::start` puts a search
 * on a detached thread that shares the finder's state, and `sources` copies the last finished
 * list. The pickers work on a list they are given and return the first match in its order.
 */
#include "ndi/ndi_finder.h"
#include "ndi/program_source.h"

#include <thread>

namespace ndi {

std::vector<NdiSource> find_sources(std::chrono::milliseconds duration) {
    auto loaded = runtime();
    if (!loaded) return {};
    return (*loaded)->find_sources(duration);
}

NdiFinder::NdiFinder() : state_(std::make_shared<State>()) {}

void NdiFinder::start() {
    // `exchange` tests and sets in one step, so of two callers at once only one starts a thread.
    if (state_->searching.exchange(true)) return;
    // The thread holds its own share of the state, so the finder may be destroyed during a search.
    std::thread([state = state_] {
        auto found = find_sources(finder_search_time);
        {
            std::lock_guard hold(state->lock);
            state->list = std::move(found);
        }
        // Lowered after the list is stored: whoever sees the search ended reads its result.
        state->searching.store(false);
    }).detach();
}

std::vector<NdiSource> NdiFinder::sources() const {
    std::lock_guard hold(state_->lock);
    return state_->list;
}

bool source_name_ends_with(const std::string& name, std::string_view suffix) { return name.ends_with(suffix); }

std::optional<NdiSource> first_source_ending(const std::vector<NdiSource>& sources, std::string_view suffix) {
    for (const auto& source : sources)
        if (source_name_ends_with(source.name, suffix)) return source;
    return std::nullopt;
}

namespace {

// Changes ASCII letters only, so other UTF-8 bytes stay as they are in any locale.
std::string name_lowered(std::string_view name) {
    std::string lowered(name);
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lowered;
}

}  // namespace

std::optional<NdiSource> find_preview_source(const std::vector<NdiSource>& sources) {
    // A full pass of its own, so "PC (OBS Preview)" wins even when "Cam preview" is listed before
    // it.
    for (const auto& source : sources)
        if (name_lowered(source.name).ends_with("(obs preview)")) return source;
    for (const auto& source : sources)
        if (name_lowered(source.name).find("preview") != std::string::npos) return source;
    return std::nullopt;
}

std::optional<NdiSource> find_program_source(const std::vector<NdiSource>& sources) {
    if (auto own = first_source_ending(sources, "(OBS PGM)")) return own;
    for (const auto& source : sources) {
        const auto name = name_lowered(source.name);
        // List order outranks word order: "Main cam" listed before "PGM 2" is the one returned.
        for (const char* word : {"pgm", "program", "main"})
            if (name.find(word) != std::string::npos) return source;
    }
    return std::nullopt;
}

}  // namespace ndi
