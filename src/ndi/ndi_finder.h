#pragma once
// Background NDI discovery: one search at a time on a thread of its own, its result replacing
// the whole list only when it ends (a caller that finds no search under way reads the latest).
#include "ndi/ndi_runtime.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace ndi {

inline constexpr std::chrono::milliseconds finder_search_time{1500};

// One search of `duration`; empty without a runtime.
std::vector<NdiSource> find_sources(std::chrono::milliseconds duration);

class NdiFinder {
public:
    NdiFinder();
    // Starts a search unless one is under way; returns at once.
    void start();
    bool running() const { return state_->searching.load(); }
    std::vector<NdiSource> sources() const;

private:
    struct State {
        std::mutex lock;
        std::vector<NdiSource> list;
        std::atomic<bool> searching{false};
    };
    std::shared_ptr<State> state_;
};

// True when `name` ends with `suffix` exactly (case-sensitive) and is no shorter.
bool source_name_ends_with(const std::string& name, std::string_view suffix);
// The first source whose name ends with the suffix.
std::optional<NdiSource> first_source_ending(const std::vector<NdiSource>& sources, std::string_view suffix);
// The Preview feed, whatever the letter case of its name: OBS's own Preview output (a name
// ending with "(OBS Preview)") when it is there, else the first source whose name holds
// "preview". Every receiver of the Preview feed finds it here.
std::optional<NdiSource> find_preview_source(const std::vector<NdiSource>& sources);

}  // namespace ndi
