#pragma once
// The cue Build panel's face for a selected guest: the guest's name (renamed as it is typed) and
// where the guest is: waiting, in the room or not here.
#include <cstdint>
#include <optional>
#include <string>

namespace app::ui {

enum class GuestPresence : std::uint8_t { Waiting, InRoom, NotHere };

struct GuestFaceInputs {
    std::string stream_id;
    std::string label;
    GuestPresence presence = GuestPresence::NotHere;
};

struct GuestFaceReports {
    std::optional<std::string> rename;  // the name field's text when it changed this frame
};

void guest_face(const GuestFaceInputs& guest, std::string& name_edit, GuestFaceReports& reports);

}  // namespace app::ui
