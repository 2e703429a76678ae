#pragma once
// The changes to the guest room's settings and the live stage's that the Guests desk asks of
// whoever holds the settings, made there. None of them writes the file: the holder saves after
// each as the desk's call for it says.
#include "settings/app_settings.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace settings {

// A new show room on this machine: its name and its two director keys.
struct GuestRoomOpening {
    std::string room;
    std::string api_id;
    std::string waiting_api_id;
};

void drop_guest_entries(std::vector<guests::Guest>& guests, const std::string& stream_id);
// Keeps the walk-ins that are listed guests and have not left.
void prune_walk_ins(std::vector<std::string>& walk_ins, const std::vector<guests::Guest>& guests,
                    const std::set<std::string>& left);

// The room opened on `device_id`, no password yet, nobody invited or seated; the guest service
// is Korvane's when none was chosen.
void open_guest_room(AppSettings& settings, const GuestRoomOpening& opening);
// The room's (or the waiting room's) director key; an empty key is none.
void set_room_key(AppSettings& settings, bool waiting, const std::string& key);
// Guests in the room neither listed, kept out nor already walk-ins become walk-ins. Answers
// whether any did.
bool note_walk_ins(AppSettings& settings, const std::vector<std::string>& in_room, const std::set<std::string>& kept_out);
// Walk-ins no longer listed, and those who `left`, dropped: the latter off the guest list too.
// Answers whether anything changed.
bool walk_ins_gone(AppSettings& settings, const std::set<std::string>& left);
// The guest off the guest list, the walk-ins and the seats; answers whether the list or the
// seats changed (a walk-in alone is not worth a save).
bool forget_guest(AppSettings& settings, const std::string& stream_id);
// An invited guest listed, seated in `seat` when there is one.
void invite_guest(AppSettings& settings, guests::Guest guest, const std::optional<std::string>& seat);
// A guest admitted from the waiting room listed as a walk-in; false when already listed.
bool list_admitted_guest(AppSettings& settings, guests::Guest guest);
void rename_guest(AppSettings& settings, const std::string& stream_id, const std::string& name);
// The Live guests lineup kept, as the current room's.
void keep_live_lineup(AppSettings& settings, std::vector<std::string> lineup);

// The live stage as its editor changes it: the stage, its saved looks, the look shown and who
// is in the corner box.
struct LiveStageSet {
    LiveStage stage;
    std::vector<StageLook> looks;
    std::string shown_look;
    bool host_pip = false;
};
LiveStageSet live_stage_set(const AppSettings& settings);
void put_live_stage_set(AppSettings& settings, LiveStageSet set);
// The shown look becomes the current stage and corner choice (every look of its name).
void stage_into_shown_look(AppSettings& settings);

}  // namespace settings
