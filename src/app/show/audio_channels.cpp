/*
 * Decides which staged or resting shot each row's sound channel stands for and keeps the rows'
 * places in the audio stack. layer_audio_shot looks at Preview and Program and picks one side;
 * layer_audio_input and channel_shot build on that choice, and channel_shot falls back to
 * resting_audio_shot when nothing audible is staged. number_audio_channels is the per-frame entry:
 * it ranks the rows when needed, then writes the chosen shots into the LastAudioShots that the
 * resting lookup reads later.
 */
#include "app/show/audio_channels.h"

#include "app/show/audio_stack.h"
#include "app/show/show_queries.h"
#include "app/show/audio_fades.h"
#include "app/show/stacking.h"
#include "app/show/row_queries.h"

#include <algorithm>

namespace app {

namespace {

// Keeps one entry per layer, zeros included, so the indices audio_stack::order returns are row
// numbers.
std::vector<std::uint64_t> ranks_of(std::span<const Layer> layers) {
    std::vector<std::uint64_t> ranks;
    ranks.reserve(layers.size());
    for (const auto& layer : layers) ranks.push_back(layer.audio_rank);
    return ranks;
}

// The index of a staged sound-capable shot of the row in one staging.
std::optional<std::size_t> staged_sound_shot(const ShowModel& model, const Staging& staging, std::size_t row) {
    if (row >= staging.rows.size() || !staging.rows[row]) return std::nullopt;
    // The staged entry is looked up in the row anew, so a shot that has left the row gives no
    // index and counts as silent.
    const auto i = model.shot_index_in_row(row, *staging.rows[row]);
    if (i && rows::audible_kind(model.layers[row].shots[*i])) return i;
    return std::nullopt;
}

}  // namespace

std::vector<std::size_t> audio_channel_order(std::span<const Layer> layers) {
    const auto ranks = ranks_of(layers);
    return audio_stack::order(ranks);
}

// With the stack {2, 0}, row 2 is channel 1, row 0 is channel 2 and row 1 gives 0.
std::size_t channel_number(std::span<const std::size_t> stack, std::size_t row) {
    const auto at = std::find(stack.begin(), stack.end(), row);
    return at == stack.end() ? 0 : static_cast<std::size_t>(at - stack.begin()) + 1;
}

const Shot* checked_shot(const ShowModel& model, std::size_t row, std::size_t index) {
    if (row >= model.layers.size() || index >= model.layers[row].shots.size()) return nullptr;
    return &model.layers[row].shots[index];
}

LayerAudioShot layer_audio_shot(const ShowModel& model, std::size_t row) {
    LayerAudioShot answer;
    if (row >= model.layers.size()) return answer;
    answer.preview_shot = staged_sound_shot(model, model.preview(), row);
    answer.program_shot = staged_sound_shot(model, model.program(), row);
    // With monitoring off Preview is asked first, otherwise Program. The other side is only a
    // fallback and leaves `preferred` false: with monitoring off and sound on Program alone, the
    // choice is Program, not preferred.
    const bool plays_preview = model.monitoring_off();
    const auto first = plays_preview ? AudioChoice::Preview : AudioChoice::Program;
    const auto second = plays_preview ? AudioChoice::Program : AudioChoice::Preview;
    auto has = [&](AudioChoice c) { return (c == AudioChoice::Preview ? answer.preview_shot : answer.program_shot).has_value(); };
    if (has(first)) {
        answer.choice = first;
        answer.preferred = true;
    } else if (has(second)) {
        answer.choice = second;
    }
    return answer;
}

std::optional<std::pair<std::size_t, std::string>> layer_audio_input(const ShowModel& model, std::size_t row) {
    const auto chosen = layer_audio_shot(model, row).chosen();
    if (!chosen) return std::nullopt;
    // A choice exists only for a row in range, so the row needs no check of its own here.
    return std::pair{*chosen, rows::sound_input(model.layers[row].shots[*chosen])};
}

std::optional<std::size_t> resting_audio_shot(const ShowModel& model, const LastAudioShots& last, std::size_t row) {
    if (row >= model.layers.size()) return std::nullopt;
    const auto& shots = model.layers[row].shots;
    // The remembered shot must still be in this row and still be able to sound; failing either,
    // the search starts over from the row's first shot.
    if (row < last.size() && last[row])
        for (std::size_t i = 0; i < shots.size(); ++i)
            if (shots[i].id == *last[row] && rows::audible_kind(shots[i])) return i;
    for (std::size_t i = 0; i < shots.size(); ++i)
        if (rows::audible_kind(shots[i])) return i;
    return std::nullopt;
}

std::optional<ChannelSlot> channel_shot(const ShowModel& model, const LastAudioShots& last, std::size_t row) {
    const auto active = layer_audio_shot(model, row);
    if (auto chosen = active.chosen())
        return ChannelSlot{model.layers[row].shots[*chosen].id, row,
                           static_cast<std::uint8_t>(active.choice == AudioChoice::Preview ? 1 : 0), true};
    if (auto resting = resting_audio_shot(model, last, row))
        return ChannelSlot{model.layers[row].shots[*resting].id, row, 0, false};
    return std::nullopt;
}

void rank_sound_rows(ShowModel& model) {
    // New ranks start above the highest one in use, so newcomers join the end and the numbered
    // rows keep their order. Ranks {3, 0, 0}, where the last row can't sound, become {3, 4, 0}.
    std::uint64_t next = 1;
    for (const auto& layer : model.layers) next = std::max(next, layer.audio_rank + 1);
    std::vector<std::uint64_t> ranks;
    for (const auto& layer : model.layers) {
        if (!can_carry_sound(layer))
            ranks.push_back(0);
        else if (layer.audio_rank == 0)
            ranks.push_back(next++);
        else
            ranks.push_back(layer.audio_rank);
    }
    model.set_audio_ranks(ranks);
}

void number_audio_channels(ShowModel& model, LastAudioShots& last, std::optional<std::uint64_t>* numbered_at) {
    const auto& layers = model.layers;
    // Without a mark the ranking runs on every call; an empty mark never equals a revision, so the
    // first call with one ranks too.
    if (!numbered_at || *numbered_at != model.revision()) {
        rank_sound_rows(model);
        // Numbering numbered rows again changes nothing: the mark is the revision it leaves.
        if (numbered_at) *numbered_at = model.revision();
    }
    last.resize(layers.size());
    // Every frame, every row: a row with nothing staged on either side is passed over at once.
    const auto& preview = model.preview().rows;
    const auto& program = model.program().rows;
    for (std::size_t row = 0; row < layers.size(); ++row) {
        // Either staging may have fewer rows than the show, so each is checked against its own
        // size.
        const bool staged = (row < preview.size() && preview[row]) || (row < program.size() && program[row]);
        if (!staged) continue;
        // A row with no audible staged shot keeps its earlier entry, which is what
        // resting_audio_shot goes by once the sound has left the air.
        if (auto chosen = layer_audio_shot(model, row).chosen()) last[row] = layers[row].shots[*chosen].id;
    }
}

}  // namespace app
