#include "app/show_structure/show_hardware.h"

#include <algorithm>

namespace app {

namespace {

void use(std::vector<HardwareRow>& rows, HardwareKind kind, const std::string& id, const std::string& name,
         const std::string& shot) {
    if (id.empty() && name.empty()) return;
    auto row = std::find_if(rows.begin(), rows.end(), [&](const HardwareRow& r) {
        return r.kind == kind && r.recorded_id == id && (!id.empty() || r.recorded_name == name);
    });
    if (row == rows.end()) row = rows.insert(rows.end(), HardwareRow{kind, id, name, {}});
    if (std::find(row->used_in.begin(), row->used_in.end(), shot) == row->used_in.end()) row->used_in.push_back(shot);
}

}  // namespace

std::vector<HardwareRow> hardware_rows(const ShowModel& show) {
    std::vector<HardwareRow> rows;
    for (const auto& layer : show.layers)
        for (std::size_t i = 0; i < layer.shots.size(); ++i) {
            const Shot& shot = layer.shots[i];
            const std::string name = shot.display_name(i);
            if (shot.source_type == show::SourceType::Camera)
                use(rows, HardwareKind::Camera, shot.source_ref, shot.device_name, name);
            if (shot.source_type == show::SourceType::Camera && shot.mic_device)
                use(rows, HardwareKind::Microphone, *shot.mic_device, shot.mic_device_name, name);
            if (shot.source_type == show::SourceType::Audio && shot.audio_capture_mode == show::AudioCaptureMode::MicInput)
                use(rows, HardwareKind::Microphone, shot.source_ref, shot.device_name, name);
        }
    return rows;
}

HardwareLookup look_up_device(const HardwareRow& row, const std::optional<std::vector<NamedDevice>>& devices) {
    HardwareLookup lookup;
    if (!devices) return lookup;
    lookup.list_known = true;
    for (const auto& device : *devices)
        if (!row.recorded_id.empty() && device.id == row.recorded_id) lookup.device = device;
    if (!lookup.device && !row.recorded_name.empty())
        if (const auto* found = find_device_by_name(*devices, row.recorded_name)) lookup.device = *found;
    return lookup;
}

std::vector<std::pair<HardwareRow, HardwareLookup>> ordered_hardware(std::vector<HardwareRow> rows,
                                                                     const std::optional<std::vector<NamedDevice>>& cameras,
                                                                     const std::optional<std::vector<NamedDevice>>& mics) {
    std::vector<std::pair<HardwareRow, HardwareLookup>> out;
    for (auto& row : rows) {
        auto lookup = look_up_device(row, row.kind == HardwareKind::Camera ? cameras : mics);
        out.emplace_back(std::move(row), std::move(lookup));
    }
    std::stable_partition(out.begin(), out.end(), [](const auto& entry) { return entry.second.missing(); });
    return out;
}

}  // namespace app
