#pragma once
// The cue Build panel's face for a selected guest: the guest's name (renamed as it is typed),
// where the guest is (waiting, in the room or not here), their live picture while they are in a
// room, and the guest's actions, reported for the App to carry out.
#include <cstdint>
#include <optional>
#include <string>

namespace app::ui {

enum class GuestPresence : std::uint8_t { Waiting, InRoom, NotHere };

struct GuestFacePicture {
    void* texture = nullptr;  // none: no still has come yet
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

struct GuestFaceInputs {
    std::string stream_id;
    std::string label;
    GuestPresence presence = GuestPresence::NotHere;
    std::optional<GuestFacePicture> picture;  // drawn only while they are waiting or in the room
    float action_area_height = 0;             // as the previous frame measured it
    bool in_lineup = false;                   // in one of the Live guests places
    bool in_preview = false;                  // their Live guests picture is in Preview
    bool on_program = false;                  // or on air
    bool has_group = false;                   // they have a Live guests group to open
    std::optional<std::string> admit_refusal;
    std::optional<std::string> invite_link;   // a listed guest's private link, when a room exists
};

struct GuestFaceReports {
    std::optional<std::string> rename;  // the name field's text when it changed this frame
    bool admit = false;
    bool take_out = false;        // out of Preview, or off at the next TAKE
    bool out_of_lineup = false;
    bool back_into_live = false;
    bool open_group = false;
    bool feature = false;
    bool kick = false;
    bool remove = false;
    std::optional<float> action_area_height;  // when it changed
};

void guest_face(const GuestFaceInputs& guest, std::string& name_edit, GuestFaceReports& reports);

}  // namespace app::ui
