#pragma once
// The invite window's state between frames: the link it shows, the QR texture made once per link,
// a save dialog in flight, and the desktop outlets it hands links and pictures to (korvane-dev
// swaps them for recorders).
#include "app/guests/room_life.h"
#include "app/ui/folder_pick.h"
#include "base/result.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// What the operator chose in the window this frame.
enum class InviteAction { Screen, CopyImage, Email, SaveAs };

struct InviteChoice {
    std::optional<InviteAction> action;
    bool save_to_library = false;
    bool copy_link = false;
};

struct InviteOutlets {
    // A mailto: link to the desktop's mail program, as one argument; false when it couldn't start.
    std::function<bool(const std::string& link)> open_mail;
    // The PNG bytes onto the clipboard as image/png.
    std::function<korvane::Result<void>(std::span<const std::uint8_t> png)> copy_png;
    // The save dialog, proposing `file_name`; its answer comes on the pick's channel.
    std::function<void(FolderPick& pick, const std::string& file_name)> choose_save_file;
    // The link as text onto the clipboard.
    std::function<void(const std::string& text)> copy_text;
};

// xdg-open, xclip and zenity, and the window's own clipboard for text.
InviteOutlets desktop_invite_outlets();

struct InviteDesk {
    std::optional<std::string> link;       // the window is open while set
    std::optional<std::string> guest_id;   // whose own invite it is; none for the room's public link
    std::string texture_link;              // the link the texture was made for
    std::optional<StillTexture> texture;   // "vdo_qr"
    bool texture_failed = false;
    std::optional<FolderPick> save_pick;   // the "Save QR code" dialog while it is open
    std::string saving_link;               // the link whose code the dialog saves
    std::string saving_for;                // the guest's name the saved code is for
    InviteOutlets outlets = desktop_invite_outlets();
};

// "Invite - {}.png" from the guest's name, safe as a file name; "guest" when nothing is left.
std::string invite_file_name(std::string_view guest_name);

}  // namespace app
