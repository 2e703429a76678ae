#pragma once
// Which shot uses each media file: what the Library's "In use" column shows.
#include "app/show/rundown.h"
#include "show_records/live/layers.h"
#include "show_records/live/layout_group.h"
#include "library/library_item.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace app {

class ShowModel;

// The files each shot plays, and the one shot that names each file (the one furthest on air,
// the others counted).
std::map<std::filesystem::path, library_table::Usage> library_usage(const ShowModel& show);

// The usage kept between frames with a copy of everything it is made from (the rows and their
// shots, the groups, the rundowns and the one in view, what Preview and Program hold), and made
// again only when the show no longer equals that copy. An edit, a cue change or a take all change
// the usage without having to say so, so what is drawn is never out of date. The rows, groups and
// rundowns are compared with the copy only when the model's revision moved since.
class LibraryUsageCache {
public:
    using Usage = std::map<std::filesystem::path, library_table::Usage>;
    const Usage& get(const ShowModel& show);
    // The usage's fingerprint (as `usage_fingerprint` gives it without slides), made with it.
    std::uint64_t fingerprint() const { return fingerprint_; }
    // How many times the usage was made (a frame without a change makes none).
    std::uint64_t made() const { return made_; }

private:
    struct Inputs {
        std::vector<Layer> layers;
        std::vector<LayoutGroup> layout_groups;
        std::vector<Rundown> rundowns;
        std::uint64_t revision = 0;  // the model's revision the three above were last seen equal at
        std::size_t active_rundown = 0;
        std::vector<std::optional<ShotId>> program;  // what each row holds on Program
        std::vector<std::optional<ShotId>> preview;
    };
    bool inputs_match(const ShowModel& show);
    std::optional<Inputs> inputs_;
    Usage usage_;
    std::uint64_t fingerprint_ = 0;
    std::uint64_t made_ = 0;
};

// The usage fingerprint over the usage map and the slide list being edited.
std::uint64_t usage_fingerprint(const std::map<std::filesystem::path, library_table::Usage>& usage,
                                const std::vector<std::string>* slides);

}  // namespace app
