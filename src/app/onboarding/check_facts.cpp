#include "app/onboarding/disk_space.h"
#include "app/onboarding/onboarding.h"
#include "obs/profile_parameters.h"

#include <sys/statvfs.h>

#include <cctype>
#include <charconv>
#include <limits>

namespace app {

std::optional<std::uint64_t> free_bytes(const std::filesystem::path& path) {
    struct statvfs stats {};
    if (::statvfs(path.c_str(), &stats) != 0) return std::nullopt;
    const auto blocks = static_cast<std::uint64_t>(stats.f_bavail), size = static_cast<std::uint64_t>(stats.f_frsize);
    if (size != 0 && blocks > std::numeric_limits<std::uint64_t>::max() / size) return std::numeric_limits<std::uint64_t>::max();
    return blocks * size;
}


void keep_check_facts(Onboarding& state, const obs::UiEvent& event) {
    namespace ui_event = obs::ui_event;
    auto& facts = state.check_facts;
    // The recording folder outlives a connection's facts: it may come before the connection is told.
    if (auto e = std::get_if<ui_event::RecordDirectory>(&event)) state.record_directory = e->folder;
    if (auto e = std::get_if<ui_event::SceneAssignment>(&event)) facts.scene_assignment = *e;
    else if (auto e = std::get_if<ui_event::SceneCollectionChanged>(&event)) facts.other_collection = e->name;
    else if (auto e = std::get_if<ui_event::RecordingSetup>(&event)) facts.recording_setup = *e;
    else if (auto e = std::get_if<ui_event::ProjectorsOnTop>(&event)) facts.projectors_on_top = e->enabled;
    else if (auto e = std::get_if<ui_event::CompanionConfig>(&event)) facts.companion_config = *e;
    else if (auto e = std::get_if<ui_event::OutputSettings>(&event)) facts.output_settings = *e;
    else if (auto e = std::get_if<ui_event::BrowserProbeResult>(&event)) {
        facts.render_probe_result = *e;
        facts.render_probe_running = false;
    }
}

std::uint32_t landscape_kbps(const obs::ui_event::OutputSettings& settings) {
    if (settings.mode && !settings.mode->empty()) {
        std::string mode = *settings.mode;
        for (auto& c : mode) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (mode != "simple") return 0;
    }
    return obs::parse_setting_number(settings.video_bitrate).value_or(0);
}

}  // namespace app
