/*
 * Converts between volumes and MIDI fader values, decides when a fader may drive its slot, and
 * builds the slots and lights from the show. One index means one fader throughout: channel i fills
 * slot i, which sets lights 32 + i, 40 + i and 48 + i. Nothing is stored here; the pickup state
 * belongs to the caller.
 */
#include "app/audio/fader_slots.h"

#include <algorithm>
#include <cmath>

namespace app {

std::uint8_t midi_value(float volume) {
    // Zero has no logarithm, so it takes the −60 dB floor. A volume of 0.5 is about −6.02 dB and
    // gives 114; anything above 1.0 gives 127.
    double db = volume > 0.0f ? 20.0 * std::log10(static_cast<double>(volume)) : -60.0;
    db = std::clamp(db, -60.0, 0.0);
    const double value = std::round((db + 60.0) / 60.0 * 127.0);
    return static_cast<std::uint8_t>(std::clamp(value, 0.0, 127.0));
}

float fader_volume(std::uint8_t value) {
    const double db = static_cast<double>(value) / 127.0 * 60.0 - 60.0;
    return static_cast<float>(std::pow(10.0, db / 20.0));
}

bool fader_takes_over(FaderPickup& pickup, std::uint8_t previous, std::uint8_t now) {
    if (pickup.caught) return true;
    // A move from 60 to 70 catches a target of 64; one from 60 to 62 doesn't.
    const auto [low, high] = std::minmax(previous, now);
    if (pickup.target < low || pickup.target > high) return false;
    pickup.caught = true;
    return true;
}

LightStates fader_lights(const ShowModel& model, const FaderSlots& slots,
                         const std::array<std::optional<ShotId>, 2>& solo) {
    LightStates lights;
    for (std::size_t i = 0; i < fader_count; ++i) {
        const auto& slot = slots[i];
        const auto n = static_cast<std::uint8_t>(i);
        const Shot* shot = slot ? model.shot_by_id(slot->shot) : nullptr;
        lights.emplace_back(32 + n, slot && solo[slot->side ? 1 : 0] == slot->shot);
        lights.emplace_back(40 + n, shot && shot->muted);
        // Stays lit when the model no longer has the shot, unlike the mute light.
        lights.emplace_back(48 + n, slot.has_value());
    }
    return lights;
}

FaderSlots rundown_fader_slots(const ShowModel& model, const std::vector<AudioChannel>& channels) {
    FaderSlots slots{};
    for (std::size_t i = 0; i < fader_count && i < channels.size(); ++i) {
        const auto& channel = channels[i];
        // A skipped channel leaves its slot empty, so later channels keep their own faders.
        if (!channel.shot || channel.kind != ChannelKind::Source) continue;
        const Shot* shot = checked_shot(model, channel.shot->first, channel.shot->second);
        if (!shot) continue;
        slots[i] = ChannelSlot{shot->id, channel.shot->first, std::uint8_t(channel.state == ChannelState::Preview ? 1 : 0),
                               channel.state != ChannelState::Idle};
    }
    return slots;
}

}  // namespace app
