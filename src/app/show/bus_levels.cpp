/*
 * Gathers the audible staged shots of both buses, then estimates from the input levels how loud a
 * bus is and how it leans left or right. One staged list serves both buses: each entry carries its
 * bus, and the two estimators pass over entries of the other. Both turn dB into a linear value
 * with 10^(dB/20), add, and go back with 20*log10, so two inputs at -6 dB come to about 0 dB.
 */
#include "app/show/bus_levels.h"

#include "app/show/row_queries.h"
#include "app/show/audio_fades.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

// The input of a staged shot that still exists and is not muted.
const std::string* live_input(std::span<const Layer> layers, const StagedSound& s) {
    // Staged entries are indices, so a list gathered before rows or shots were removed can point
    // past the end; such an entry counts as silent.
    if (s.row >= layers.size() || s.shot >= layers[s.row].shots.size()) return nullptr;
    const Shot& shot = layers[s.row].shots[s.shot];
    if (shot.muted) return nullptr;
    return &rows::sound_input(shot);
}

}  // namespace

std::vector<StagedSound> audible_staged_sounds(const ShowModel& model) {
    std::vector<StagedSound> out;
    for (const std::uint8_t bus : {std::uint8_t{1}, std::uint8_t{0}})
        for (const auto& [row, shot] : rows::audible_staged_shots(model, bus == 0 ? model.program() : model.preview(), true))
            out.push_back({row, shot, bus});
    return out;
}

std::optional<float> sum_shot_levels(std::span<const Layer> layers, const std::vector<StagedSound>& staged,
                                     const InputLevels& levels, std::uint8_t bus) {
    if (staged.empty() || levels.empty()) return std::nullopt;
    double sum = 0.0;
    for (const auto& s : staged) {
        if (s.bus != bus) continue;
        const auto* input = live_input(layers, s);
        if (!input) continue;
        if (auto level = levels.find(*input); level != levels.end()) sum += std::pow(10.0, level->second / 20.0);
    }
    // The logarithm of zero is minus infinity, so a bus where no input had a level gives none
    // instead of a number.
    if (sum <= 0.0) return std::nullopt;
    return static_cast<float>(20.0 * std::log10(sum));
}

std::optional<std::pair<float, float>> bus_channel_offsets(std::span<const Layer> layers,
                                                           const std::vector<StagedSound>& staged,
                                                           const InputLevels& levels, const ChannelOffsets& channels,
                                                           std::uint8_t bus) {
    double left = 0.0;
    double right = 0.0;
    bool any_channels = false;
    for (const auto& s : staged) {
        if (s.bus != bus) continue;
        const auto* input = live_input(layers, s);
        if (!input) continue;
        auto level = levels.find(*input);
        if (level == levels.end()) continue;
        std::pair<float, float> offsets{0.0f, 0.0f};
        // An input without channel levels counts equally on both sides, but at least one input
        // must have them for the bus to get a result.
        if (auto per = channels.find(*input); per != channels.end()) {
            offsets = per->second;
            any_channels = true;
        }
        left += std::pow(10.0, (offsets.first + level->second) / 20.0);
        right += std::pow(10.0, (offsets.second + level->second) / 20.0);
    }
    const double top = std::max(left, right);
    if (!any_channels || top <= 0.0) return std::nullopt;
    // Each side is measured against the louder one. One input at -20 dB with offsets 0 and -6
    // gives about 0.1 and 0.05, hence 0 and -6. A silent side gets the floor of -100.
    auto side = [&](double sum) {
        if (sum <= 0.0) return -100.0f;
        return std::max(-100.0f, static_cast<float>(20.0 * std::log10(sum / top)));
    };
    return std::pair{side(left), side(right)};
}

}  // namespace app
