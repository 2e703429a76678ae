/*
 * Passes a stream of JSON calls on to another writer, dropping some members and rewriting texts on
 * the way. `key` decides from the enclosing container's place whether a member stays, and the
 * value call that follows asks `next_kept`, which uses that decision up. `open` and `close` keep a
 * stack of the written containers, so place and row are known at any depth.
 */
#include "app/show_files/normalising_writer.h"

#include "app/show_files/unsaved_text.h"

#include <string>

namespace app {

bool NormalisingWriter::left_out(const Open& object, std::string_view key) const {
    switch (object.place) {
        case Place::root: return rules_.has_layout_groups && key == "layout";
        case Place::layer: return (key == "priority" || key == "default_placement") && governed(object.row);
        case Place::shot:
            // The device names go from every shot, whatever the rules; a placement goes only where
            // the row is both governed and marked placement-free.
            if (key == "device_name" || key == "mic_device_name") return true;
            return key == "placement" && governed(object.row) && object.row < rules_.placement_free_rows.size() &&
                   rules_.placement_free_rows[object.row];
        default: return false;
    }
}

bool NormalisingWriter::next_kept() {
    member_place_ = Place::other;
    if (dropping_ > 0) return false;
    // The flag covers a single value, so each value call must ask exactly once: a second ask would
    // let the left-out value through.
    if (drop_next_) {
        drop_next_ = false;
        return false;
    }
    return true;
}

void NormalisingWriter::open(bool object) {
    // Read first, because `next_kept` resets it.
    const auto place = member_place_;
    if (!next_kept()) {
        // Dropped containers are counted, not stacked: for a left-out {"a": [1]} the count goes 1,
        // 2, 1, 0, and writing resumes after the last end.
        ++dropping_;
        return;
    }
    Open opened;
    if (open_.empty()) {
        opened.place = Place::root;
    } else if (auto& parent = open_.back(); parent.place == Place::layers) {
        opened.place = Place::layer;
        // Rows are numbered by their order in the array: the second layer gets row 1, and its
        // "shots" array and the shots in it take over that 1.
        opened.row = parent.elements++;
    } else if (parent.place == Place::shots) {
        opened.place = Place::shot;
        opened.row = parent.row;
    } else {
        opened.place = place;
        opened.row = parent.row;
    }
    open_.push_back(opened);
    if (object) out_.begin_object();
    else out_.begin_array();
}

void NormalisingWriter::close(bool object) {
    if (dropping_ > 0) {
        --dropping_;
        return;
    }
    open_.pop_back();
    if (object) out_.end_object();
    else out_.end_array();
}

void NormalisingWriter::begin_array() { open(false); }
void NormalisingWriter::end_array() { close(false); }
void NormalisingWriter::begin_object() { open(true); }
void NormalisingWriter::end_object() { close(true); }

void NormalisingWriter::key(std::string_view name) {
    if (dropping_ > 0) return;
    const auto& object = open_.back();
    if (left_out(object, name)) {
        drop_next_ = true;
        return;
    }
    member_place_ = Place::other;
    if (object.place == Place::root && name == "layers") member_place_ = Place::layers;
    else if (object.place == Place::layer && name == "shots") member_place_ = Place::shots;
    out_.key(name);
}

void NormalisingWriter::null() {
    if (next_kept()) out_.null();
}
void NormalisingWriter::boolean(bool value) {
    if (next_kept()) out_.boolean(value);
}
void NormalisingWriter::u64(std::uint64_t value) {
    if (next_kept()) out_.u64(value);
}
void NormalisingWriter::i64(std::int64_t value) {
    if (next_kept()) out_.i64(value);
}
void NormalisingWriter::f32(float value) {
    if (next_kept()) out_.f32(value);
}
void NormalisingWriter::f64(double value) {
    if (next_kept()) out_.f64(value);
}

void NormalisingWriter::string(std::string_view text) {
    if (!next_kept()) return;
    // Most texts carry no guest link: written as they are.
    if (text.find("kvn=") == std::string_view::npos) return out_.string(text);
    // `normalise_show_value` changes a JSON value in place, so the text is wrapped in one and must
    // still be a string afterwards for `get_ref`.
    nlohmann::json normalised = std::string(text);
    normalise_show_value(normalised);
    out_.string(normalised.get_ref<const std::string&>());
}

void NormalisingWriter::value(const nlohmann::json& value) {
    if (!next_kept()) return;
    nlohmann::json normalised = value;
    normalise_show_value(normalised);
    out_.value(normalised);
}

}  // namespace app
