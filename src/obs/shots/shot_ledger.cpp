/*
 * Keeps, under one mutex, the last recorded state and source size of each shot, and a lane of
 * updates per shot. States and sizes belong to one connection serial: writing with another clears
 * both, reading with another finds nothing. `take_turn` lets a shot's first update run and makes
 * later ones wait; the runner then calls `next` until it returns nothing, or `release`, to free
 * the lane.
 */
#include "obs/shots/shot_ledger.h"

namespace obs {

std::optional<ShotLedger::Sent> ShotLedger::sent(std::uint64_t serial, const ShotId& id) const {
    std::lock_guard lock(mutex_);
    if (serial != serial_) return std::nullopt;
    auto found = sent_.find(id);
    if (found == sent_.end()) return std::nullopt;
    return found->second;
}

// Called with `mutex_` already held. The lanes stay, as they aren't tied to a serial.
void ShotLedger::take_serial(std::uint64_t serial) {
    if (serial == serial_) return;
    // What an earlier connection's OBS held says nothing about this one.
    sent_.clear();
    sizes_.clear();
    serial_ = serial;
}

void ShotLedger::record(std::uint64_t serial, const ObsShot& shot) {
    std::lock_guard lock(mutex_);
    take_serial(serial);
    // A new shot gets an empty entry to compare with; the comparison must come before the
    // overwrite.
    auto& entry = sent_[shot.id];
    // Another file (or device) may have another size.
    if (entry.shot.source_ref != shot.source_ref || entry.shot.source_type != shot.source_type) sizes_.erase(shot.id);
    entry = Sent{shot, true};
}

void ShotLedger::forget(const ShotId& id) {
    std::lock_guard lock(mutex_);
    sent_.erase(id);
    sizes_.erase(id);
}

void ShotLedger::forget_input(const std::string& input) {
    std::lock_guard lock(mutex_);
    std::erase_if(sent_, [&](const auto& entry) {
        const bool named = entry.second.shot.input_name == input || entry.second.shot.second_input_name == input;
        if (named) sizes_.erase(entry.first);
        return named;
    });
}

// The outer optional is empty when nothing was noted, the inner when the size was noted as none.
std::optional<std::optional<std::pair<float, float>>> ShotLedger::source_size(std::uint64_t serial,
                                                                             const ShotId& id) const {
    std::lock_guard lock(mutex_);
    if (serial != serial_) return std::nullopt;
    auto found = sizes_.find(id);
    if (found == sizes_.end()) return std::nullopt;
    return found->second;
}

void ShotLedger::note_source_size(std::uint64_t serial, const ShotId& id, std::optional<std::pair<float, float>> size) {
    std::lock_guard lock(mutex_);
    take_serial(serial);
    sizes_[id] = size;
}

void ShotLedger::look_unknown(const ShotId& id) {
    std::lock_guard lock(mutex_);
    if (auto found = sent_.find(id); found != sent_.end()) found->second.look_known = false;
}

std::optional<ShotUpdate> ShotLedger::take_turn(ShotUpdate update) {
    std::lock_guard lock(mutex_);
    auto& lane = lanes_[update.shot.id];
    if (!lane.running) {
        lane.running = true;
        return update;
    }
    // Only the last waiting update is replaced, which keeps the order: after {0}, {1}, another {1}
    // replaces while another {0} is appended.
    if (!lane.waiting.empty() && lane.waiting.back().sides == update.sides)
        lane.waiting.back() = std::move(update);
    else
        lane.waiting.push_back(std::move(update));
    return std::nullopt;
}

std::optional<ShotUpdate> ShotLedger::next(const ShotId& id) {
    std::lock_guard lock(mutex_);
    auto found = lanes_.find(id);
    if (found == lanes_.end()) return std::nullopt;
    auto& lane = found->second;
    if (lane.waiting.empty()) {
        lanes_.erase(found);
        return std::nullopt;
    }
    auto update = std::move(lane.waiting.front());
    lane.waiting.pop_front();
    return update;
}

// Drops waiting updates too.
void ShotLedger::release(const ShotId& id) {
    std::lock_guard lock(mutex_);
    lanes_.erase(id);
}

}  // namespace obs
