/*
 * Checks a show before it goes on air and words the result as status rows. Most checks read only
 * the show model; the missing files, measured loudness, saved format, room and director state are
 * handed in as facts. A check with nothing to look at answers nullopt and gets no row, so the list
 * is shorter for a simple show, but its order stays the same. Nothing is kept between calls and
 * the time is passed in, so the same input gives the same rows.
 */
#include "app/onboarding/preshow_checks.h"

#include "app/show/row_queries.h"
#include "app/show/show_model.h"
#include "app/show/show_queries.h"
#include "show_format/show_format.h"
#include "show_records/level.h"
#include "show_records/media_refs.h"
#include "vdo_ninja/links.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unordered_set>

namespace app {

namespace cs = check_state;
using show::SourceType;

namespace {

const char* check_plural(std::size_t count) { return count == 1 ? "" : "s"; }

std::string joined(const std::vector<std::string>& names) { return fmt::format("{}", fmt::join(names, ", ")); }

// A shot that points at a media file: the shots the missing-media list looks at.
bool file_shot(const Shot& shot) {
    // The second test leaves out shots with no file picked yet, which would otherwise be counted
    // as files that resolve.
    return show::media_refs::holds_media_file(shot.source_type, shot.audio_capture_mode) && !shot.source_ref.empty();
}

// The missing files by name beside the title (a few, then how many more); every shot and its
// full path in the tooltip, so the operator knows what to put back where.
std::string missing_file_names(const std::vector<MissingMedia>& missing) {
    constexpr std::size_t named_at_most = 3;
    std::vector<std::string> names;
    for (const auto& entry : missing) {
        auto name = std::filesystem::path(entry.path).filename().string();
        // A path that ends in a separator has no file name, so the whole path stands in for it.
        if (name.empty()) name = entry.path;
        // Two shots on the same missing file name it once, in the order first met. The row's count
        // still goes by shots, so it can be higher than the names listed.
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
    }
    // Five names a to e read "a, b, c and 2 more". The rest is counted before the list is cut,
    // since the cut changes its size.
    if (names.size() <= named_at_most) return joined(names);
    const auto more = names.size() - named_at_most;
    names.resize(named_at_most);
    return fmt::format("{} and {} more", joined(names), more);
}

StatusCheck media_files_row(const ShowModel& model, const std::vector<MissingMedia>& missing) {
    if (!missing.empty()) {
        const bool one = missing.size() == 1;
        std::vector<std::string> shots;
        for (const auto& entry : missing) shots.push_back(fmt::format("{} ({})", entry.shot_name, entry.path));
        return {"Media files resolve",
                cs::Failed{fmt::format("{} missing · {} — {} shot{} point{} at {} that {} here: {}. Put {} back, or "
                                       "pick {} again in {}.",
                                       missing.size(), missing_file_names(missing), missing.size(),
                                       check_plural(missing.size()), one ? "s" : "", one ? "a file" : "files",
                                       one ? "isn't" : "aren't", fmt::join(shots, "; "),
                                       one ? "the file" : "the files", one ? "it" : "them",
                                       one ? "the shot" : "their shots")}};
    }
    // Reached only when nothing is missing. It counts shots that hold a file, not different files:
    // two shots on one clip count as 2.
    std::size_t files = 0;
    for (const auto& layer : model.layers)
        files += static_cast<std::size_t>(std::count_if(layer.shots.begin(), layer.shots.end(), file_shot));
    return {"Media files resolve", cs::Ok{fmt::format("{} file{}", files, check_plural(files))}};
}

std::optional<StatusCheck> microphones_row(const ShowModel& model) {
    // Without a list of audio inputs every microphone would look unplugged, so there is no row
    // until the model has one.
    if (!model.audio_inputs()) return std::nullopt;
    const auto [count, missing] = rows::missing_microphones(model, *model.audio_inputs());
    if (count == 0) return std::nullopt;
    if (!missing.empty())
        return StatusCheck{"Microphones connected",
                           cs::Warning{fmt::format("{} not connected · {} — OBS doesn't list this microphone now, so "
                                                   "it records and streams no sound. Plug it in, or pick it again in "
                                                   "the shot's 🔊 tab.",
                                                   missing.size(), joined(missing))}};
    return StatusCheck{"Microphones connected", cs::Ok{fmt::format("{} mic{}", count, check_plural(count))}};
}

// A shot's sound: a video or audio shot's source, or a camera's own microphone; none for the
// rest and for an empty source.
struct Sound {
    // Points into the shot it was made from, so a Sound must not outlive that shot. Null means the
    // shot has no sound to check.
    const std::string* source = nullptr;
    bool live = false;
};
Sound sound_of(const Shot& shot) {
    if (shot.source_type == SourceType::Camera && shot.mic_device) return {&*shot.mic_device, true};
    if (shot.source_type == SourceType::Video) return {&shot.source_ref, false};
    if (shot.source_type == SourceType::Audio) return {&shot.source_ref, rows::live_input(shot)};
    return {};
}

// Sorts each sound into levelled, listed as a warning, or passed over. A live source without a
// level is listed at once; a file is listed only if its loudness has been heard and no fix can be
// found for it.
std::optional<StatusCheck> sound_levels_row(const ShowModel& model, const std::map<std::string, float>& heard_lufs) {
    std::unordered_set<std::string> counted;
    std::size_t levelled = 0;
    std::vector<std::string> listed;
    for (const auto& layer : model.layers)
        for (const auto& shot : layer.shots) {
            const Sound sound = sound_of(shot);
            if (!sound.source || sound.source->empty()) continue;
            // Shots that share an input are judged once, by the first one met; later ones are
            // skipped even if their own level differs.
            if (!counted.insert(rows::sound_input(shot)).second) continue;
            // A level counts only for the source it was measured on, so picking another file or
            // microphone makes the shot unlevelled again.
            if (shot.level && shot.level->measured_for == *sound.source) {
                ++levelled;
            } else if (sound.live) {
                listed.push_back(shot.name);
            } else if (auto heard = heard_lufs.find(*sound.source); heard != heard_lufs.end()) {
                // Only a file too far off for levelling to bring back is worth a warning.
                if (!show::level_fix_for(*sound.source, heard->second)) listed.push_back(shot.name);
            }
        }
    // Files not heard yet are in neither count, so a show with only those gets no row instead of a
    // claim that its sounds are levelled.
    if (levelled == 0 && listed.empty()) return std::nullopt;
    if (!listed.empty())
        return StatusCheck{"Sound levels",
                           cs::Warning{fmt::format("{} not levelled · {} — Tools › Level the show's sound, one at a "
                                                   "time, while each plays or someone speaks. Until then it plays at "
                                                   "whatever its device sends.",
                                                   listed.size(), joined(listed))}};
    return StatusCheck{"Sound levels", cs::Ok{fmt::format("{} sound{}", levelled, check_plural(levelled))}};
}

// The audible shots of a staging that are heard by the operator only.
std::vector<std::string> monitor_only_names(const ShowModel& model, const Staging& staging) {
    return monitor_only_shot_names(model, rows::audible_staged_shots(model, staging, false));
}

StatusCheck program_routing_row(const ShowModel& model) {
    // Looks at what is on Program now, while the next check asks the same of Preview, so a shot
    // can be put right before it is taken.
    const auto names = monitor_only_names(model, model.program());
    if (names.empty()) return {"On-air audio reaches the stream", cs::Ok{}};
    const bool one = names.size() == 1;
    return {"On-air audio reaches the stream",
            cs::Warning{fmt::format("Not on the stream · Monitor Only — {} on Program {} set to Monitor Only, so {} "
                                    "audible to you but not in the stream or recording. Set {} to Monitor + Output to "
                                    "put {} back on air.",
                                    joined(names), one ? "is" : "are", one ? "it is" : "they are",
                                    one ? "it" : "them", one ? "it" : "them")}};
}

StatusCheck preview_routing_row(const ShowModel& model) {
    const auto names = monitor_only_names(model, model.preview());
    if (names.empty()) return {"Staged audio will reach the stream", cs::Ok{}};
    return {"Staged audio will reach the stream",
            cs::Warning{fmt::format("Won't reach the stream · Monitor Only — {}: set to Monitor Only, so not on the "
                                    "stream when taken. Set Monitor + Output to put it on air.",
                                    joined(names))}};
}

// A level in whole decibels with a true minus sign; nothing rounds to "−0".
std::string decibels(float db) {
    // Rounded first, sign chosen after: -0.4 becomes 0 and reads "0", while -6.4 reads "−6".
    const long whole = std::lround(db);
    return whole < 0 ? fmt::format("\u2212{}", -whole) : fmt::format("{}", whole);
}

StatusCheck buses_row(const ShowModel& model) {
    // Slightly above -60, so a level that misses the bottom by a rounding error still counts as
    // silent. The -60 in the texts is fixed wording, not the level read.
    constexpr float silent_at = -59.9f;
    const bool program = model.program_level_db() <= silent_at;
    const bool preview = model.preview_level_db() <= silent_at;
    const char* title = "Program Out and Preview Out are up";
    // Both are tested first; otherwise the Program warning would return alone and hide that
    // Preview is down too.
    if (program && preview) return {title, cs::Warning{"Program Out and Preview Out at \u221260 dB — raise both."}};
    if (program) return {title, cs::Warning{"Program Out at \u221260 dB — a TAKE is nearly silent on the stream."}};
    if (preview) return {title, cs::Warning{"Preview Out at \u221260 dB — staged shots are silent in Preview."}};
    return {title, cs::Ok{fmt::format("Program {} dB · Preview {} dB", decibels(model.program_level_db()),
                                      decibels(model.preview_level_db()))}};
}

std::optional<StatusCheck> layers_row(const ShowModel& model, const show_format::ShowFormat* format) {
    if (!format) return std::nullopt;
    const auto kind = format->layout_kind();
    const bool builtin = kind && std::holds_alternative<show_format::LayoutKind::Builtin>(kind->value);
    // With no cast and no built-in layout there is nothing to compare against, so the row is
    // neutral and not a warning.
    if (format->cast.empty() && !builtin)
        return StatusCheck{"Layers match the show",
                           cs::Neutral{"No layout saved yet — this show doesn't set a layout, so there's nothing to "
                                       "match against. Open it, arrange the layout, then save the show."}};
    const auto places = format->guest_places();
    std::vector<std::string> extra;
    for (const auto& layer : model.layers) {
        const auto* guest = layer.role ? std::get_if<show::LayerRole::Guest>(&layer.role->value) : nullptr;
        // Layers without a guest role and guest layers without shots are passed over: only kept
        // content is worth reporting.
        if (!guest || layer.shots.empty()) continue;
        // Relies on guest_places being in ascending order, as binary_search needs. With places 1
        // and 2, a Guest 3 layer that holds a shot is listed as extra.
        if (!std::binary_search(places.begin(), places.end(), guest->number)) extra.push_back(std::to_string(guest->number));
    }
    if (!extra.empty())
        return StatusCheck{"Layers match the show",
                           cs::Warning{fmt::format("Extra guest layers kept — this show uses {} guest layer{}; Guest {} "
                                                   "also hold content and were left alone.",
                                                   places.size(), check_plural(places.size()), joined(extra))}};
    return StatusCheck{"Layers match the show", cs::Ok{fmt::format("{} guest{}", places.size(), check_plural(places.size()))}};
}

// A guest box, a guest's solo link, or a cue that brings the live guests on.
bool guests_used(const ShowModel& model) {
    for (const auto& layer : model.layers)
        for (const auto& shot : layer.shots) {
            // A box that wants a browser source counts even before it is filled, so the room is
            // checked before the first guest is placed.
            if (shot.box_wants == SourceType::BrowserSource) return true;
            if (shot.source_type == SourceType::BrowserSource && vdo_ninja::parse_solo_link(shot.source_ref)) return true;
        }
    // Guards the index below; with no rundowns at all the active one is out of range too, and no
    // cue can bring guests on.
    if (model.active_rundown() >= model.rundowns.size()) return false;
    const auto& cues = model.rundowns[model.active_rundown()].cues;
    return std::any_of(cues.begin(), cues.end(), [](const Cue& cue) { return cue.live_guests; });
}

StatusCheck director_row(RoomPoll poll) {
    const char* title = "Director answering";
    switch (poll) {
    case RoomPoll::Off: return {title, cs::Neutral{"No room configured yet."}};
    case RoomPoll::Waiting: return {title, cs::Checking{}};
    case RoomPoll::Fresh: return {title, cs::Ok{}};
    // Stale leaves the switch for the failed row below; the other states have returned by then.
    case RoomPoll::Stale: break;
    }
    return {title, cs::Failed{"Not answering · start the guest room — nothing has answered in the show room for a "
                              "while. Start guest room, on the Guests tab, starts its hidden pages in OBS again."}};
}

}  // namespace

// Tells how the room's polling stands from two moments, both measured against the caller's `now`.
// Off comes first: when no answer is expected, old times don't matter.
RoomPoll room_poll_state(bool expected, std::optional<std::chrono::steady_clock::time_point> armed_at,
                         std::optional<std::chrono::steady_clock::time_point> last_answer,
                         std::chrono::steady_clock::time_point now) {
    using namespace std::chrono_literals;
    if (!expected) return RoomPoll::Off;
    // Once there has been an answer, only its age decides: exactly 10 seconds is still fresh,
    // anything more is stale.
    if (last_answer) return now - *last_answer <= 10s ? RoomPoll::Fresh : RoomPoll::Stale;
    // No answer yet: 4 seconds after arming it is waiting, 11 seconds after it is stale. Without
    // an arming time the wait hasn't begun to count, so it stays waiting.
    return !armed_at || now - *armed_at <= 10s ? RoomPoll::Waiting : RoomPoll::Stale;
}

// Puts the rows together in the order they are listed. Files, routing and buses give a row for any
// show; microphones, sound levels and layers only when there is something to say.
std::vector<StatusCheck> preshow_rows(const ShowModel& model, const PreshowFacts& facts) {
    std::vector<StatusCheck> rows;
    rows.push_back(media_files_row(model, facts.missing_media));
    if (auto row = microphones_row(model)) rows.push_back(std::move(*row));
    if (auto row = sound_levels_row(model, facts.heard_lufs)) rows.push_back(std::move(*row));
    rows.push_back(program_routing_row(model));
    rows.push_back(preview_routing_row(model));
    rows.push_back(buses_row(model));
    if (auto row = layers_row(model, facts.format)) rows.push_back(std::move(*row));
    // The room and director rows come as a pair and only for a show that uses guests, so a show
    // without them isn't failed for having no room.
    if (guests_used(model)) {
        if (facts.room && !facts.room->empty()) rows.push_back({"Guest room set", cs::Ok{*facts.room}});
        else
            rows.push_back({"Guest room set", cs::Failed{"No room · set one in Guests — without a room, no invite links "
                                                         "can be sent. Set one in the Guests tab."}});
        rows.push_back(director_row(facts.director));
    }
    return rows;
}

}  // namespace app
