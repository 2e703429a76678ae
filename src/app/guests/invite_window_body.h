#pragma once
// The invite window's content: the link's QR code, who the link is for, and the row of ways to
// pass it on. It only reports the choice; the frame carries it out after drawing.
#include "app/guests/invite_desk.h"

#include <optional>
#include <string>

namespace app {

// `guest_name` is the guest whose own invite it is; none for the room's public link.
void invite_window_body(const std::optional<StillTexture>& qr, const std::optional<std::string>& guest_name,
                        InviteChoice& choice);
void invite_actions_row(bool public_link, InviteChoice& choice);

}  // namespace app
