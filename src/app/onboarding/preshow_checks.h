#pragma once
// The open show's own checks, where Quick Status checks the machine: do its files exist, are its
// microphones plugged in, are its sounds levelled, does what is on air and in Preview reach the
// stream, do its guest layers fit its layout, and is its guest room up. Read only, rebuilt on
// every call from the show and a few facts the App holds.
#include "app/desk_hooks/status_checks.h"
#include "app/show/media_gathering.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace show_format {
struct ShowFormat;
}  // namespace show_format

namespace app {

class ShowModel;

// The show room's guest-list poll, which answers only while the director page runs in OBS:
// not expected, no answer yet, an answer within 10 seconds, or none for longer.
enum class RoomPoll : std::uint8_t { Off, Waiting, Fresh, Stale };
RoomPoll room_poll_state(bool expected, std::optional<std::chrono::steady_clock::time_point> armed_at,
                         std::optional<std::chrono::steady_clock::time_point> last_answer,
                         std::chrono::steady_clock::time_point now);

struct PreshowFacts {
    std::vector<MissingMedia> missing_media;   // shots whose files aren't there, as last looked
    std::map<std::string, float> heard_lufs;   // the files' measured loudness, by source
    const show_format::ShowFormat* format = nullptr;  // none: the open show's format isn't known
    std::optional<std::string> room;           // the guest room setting
    RoomPoll director = RoomPoll::Off;
};

// The rows in display order; rows whose facts are missing are left out.
std::vector<StatusCheck> preshow_rows(const ShowModel& model, const PreshowFacts& facts);

}  // namespace app
