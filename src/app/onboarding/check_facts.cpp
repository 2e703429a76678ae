#include "app/onboarding/disk_space.h"
#include "app/onboarding/onboarding.h"

#include <sys/statvfs.h>

#include <limits>

namespace app {

std::optional<std::uint64_t> free_bytes(const std::filesystem::path& path) {
    struct statvfs stats {};
    if (::statvfs(path.c_str(), &stats) != 0) return std::nullopt;
    const auto blocks = static_cast<std::uint64_t>(stats.f_bavail), size = static_cast<std::uint64_t>(stats.f_frsize);
    if (size != 0 && blocks > std::numeric_limits<std::uint64_t>::max() / size) return std::numeric_limits<std::uint64_t>::max();
    return blocks * size;
}


void keep_check_facts(CheckFacts& facts, const obs::UiEvent& event) {
    namespace ui_event = obs::ui_event;
    if (auto e = std::get_if<ui_event::SceneAssignment>(&event)) facts.scene_assignment = *e;
    else if (auto e = std::get_if<ui_event::SceneCollectionChanged>(&event)) facts.other_collection = e->name;
    else if (auto e = std::get_if<ui_event::RecordingSetup>(&event)) facts.recording_setup = *e;
    else if (auto e = std::get_if<ui_event::ProjectorsOnTop>(&event)) facts.projectors_on_top = e->enabled;
    else if (auto e = std::get_if<ui_event::BrowserProbeResult>(&event)) {
        facts.render_probe_result = *e;
        facts.render_probe_running = false;
    }
}

}  // namespace app
