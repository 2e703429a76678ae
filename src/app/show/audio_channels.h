#pragma once
// Which layers and shots can make sound, the channel numbering every frame, and which shot a
// channel stands for. The stack order lives in each layer's `audio_rank` (audio_stack.h).
#include "app/show/show_model.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace app {

// The shot a channel stands for; the MIDI faders keep one per fader.
struct ChannelSlot {
    ShotId shot;
    std::size_t row = 0;
    std::uint8_t side = 0;  // 0 Program, 1 Preview: where it is staged (0 when not staged)
    bool staged = false;
    bool operator==(const ChannelSlot&) const = default;
};

enum class AudioChoice : std::uint8_t { None, Program, Preview };

// Which of a layer's staged shots carries its sound.
struct LayerAudioShot {
    std::optional<std::size_t> preview_shot;
    std::optional<std::size_t> program_shot;
    AudioChoice choice = AudioChoice::None;
    bool preferred = false;  // the chosen shot is on the bus the monitor speaker plays
    std::optional<std::size_t> chosen() const {
        if (choice == AudioChoice::Program) return program_shot;
        if (choice == AudioChoice::Preview) return preview_shot;
        return std::nullopt;
    }
};

// Runtime memory of the channels: per row, the shot that last carried the layer's sound.
using LastAudioShots = std::vector<std::optional<ShotId>>;

// The audio stack: layer indices in channel order.
std::vector<std::size_t> audio_channel_order(std::span<const Layer> layers);
// The 1-based channel number of a row in the stack (audio_channel_order's), 0 when it is not in it.
std::size_t channel_number(std::span<const std::size_t> stack, std::size_t row);

LayerAudioShot layer_audio_shot(const ShowModel& model, std::size_t row);
// The chosen shot's index with the OBS input that carries its sound.
std::optional<std::pair<std::size_t, std::string>> layer_audio_input(const ShowModel& model, std::size_t row);
// The shot a row's channel stands for: the active one, else the last that sounded, else the
// first that can sound.
std::optional<ChannelSlot> channel_shot(const ShowModel& model, const LastAudioShots& last, std::size_t row);
// The shot of a resting channel: the last that sounded when still there, else the first that can.
std::optional<std::size_t> resting_audio_shot(const ShowModel& model, const LastAudioShots& last, std::size_t row);

// The rows that can sound and have no place in the stack yet join its end; the others leave it.
void rank_sound_rows(ShowModel& model);
// The per-frame numbering: layers that can sound join the end of the stack, the others leave
// it; each layer's active audio shot is remembered. Given the show's revision the stack was last
// numbered at, the numbering is done again only when the revision moved (it depends on the rows
// alone), and the mark moves with it.
void number_audio_channels(ShowModel& model, LastAudioShots& last, std::optional<std::uint64_t>* numbered_at = nullptr);

// The shot at a position, checked.
const Shot* checked_shot(const ShowModel& model, std::size_t row, std::size_t index);

}  // namespace app
