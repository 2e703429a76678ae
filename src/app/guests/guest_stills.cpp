// Stills of the room's people as GUI textures: the properties panel's green room (a hidden page
// on the selected guest's link, a still every second while the panel draws it, closed 0.6 s after
// it stopped) and the Live guest looks' stills of the host and the guest in focus.
#include "app/guests/guest_desk.h"
#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/guests/room_life.h"

#include "ui/texture_host.h"
#include "obs/guest_sources.h"
#include "obs/stills.h"

using namespace std::chrono_literals;

namespace {

// The slot is emptied even when there is no host to release to, so a dropped texture's id isn't
// drawn or released again.
void release_texture(app::TextureHost* host, std::optional<app::StillTexture>& texture) {
    if (texture && host) host->release(texture->id);
    texture.reset();
}

}  // namespace

void app::GuestDesk::put_still(std::optional<app::StillTexture>& slot, const char* name, const obs::StillPicture& picture) {
    // Four bytes a pixel, widened before multiplying: 640 by 360 needs 921600. A picture with a
    // zero side or fewer bytes than that leaves the old still standing.
    const std::size_t bytes = std::size_t(picture.width) * picture.height * 4;
    if (picture.width == 0 || picture.height == 0 || picture.rgba.size() < bytes) return;
    // The same size keeps the texture and its id and replaces the pixels. A new size releases the
    // old texture first, so a failed create leaves the slot empty.
    if (slot && slot->width == picture.width && slot->height == picture.height) {
        hooks_->texture_host().update(slot->id, picture.width, picture.height, picture.rgba.data());
        return;
    }
    release_texture(hooks_->made_texture_host(), slot);
    if (void* id = hooks_->texture_host().create(name, picture.width, picture.height, picture.rgba.data()))
        slot = app::StillTexture{id, picture.width, picture.height};
}

void app::GuestDesk::drop_still(std::optional<app::StillTexture>& slot) { release_texture(hooks_->made_texture_host(), slot); }

// Each call also renews seen_at, which green_room_upkeep measures against. The result is empty
// until a first still has come in through take_green_room_still.
app::ui::GuestFacePicture app::GuestDesk::green_room_picture(const std::string& link) {
    auto& life = room_life();
    auto* obs = context_.obs_control().handle();
    if (!context_.obs_control().is_connected()) return {};
    if (!life.green_room || life.green_room->link != link) {
        if (life.green_room) drop_still(life.green_room->picture);
        if (obs) obs::open_green_room(*obs, link);
        // No request time is set yet, so the check below asks for the new link's first still in
        // this same call.
        life.green_room = app::GreenRoom{std::nullopt, link, context_.now(), std::nullopt};
    }
    auto& room = *life.green_room;
    room.seen_at = context_.now();
    if (!room.snapshot_requested_at || context_.now() - *room.snapshot_requested_at > 1s) {
        room.snapshot_requested_at = context_.now();
        if (obs) obs::green_room_snapshot(*obs);
    }
    hooks_->request_repaint_after(200ms);
    if (!room.picture) return {};
    return {room.picture->id, room.picture->width, room.picture->height};
}

// Has to run in frames that don't draw the panel too: 500 ms after the last call the page stays,
// at 700 ms it is closed and its texture released.
void app::GuestDesk::green_room_upkeep() {
    if (!room_life_ || !room_life_->green_room) return;
    auto& life = *room_life_;
    if (context_.now() - life.green_room->seen_at <= 600ms) return;
    if (auto* obs = context_.obs_control().handle()) obs::close_green_room(*obs);
    drop_still(life.green_room->picture);
    life.green_room.reset();
}

void app::GuestDesk::take_green_room_still(const obs::StillPicture& picture) {
    if (room_life_ && room_life_->green_room) put_still(room_life_->green_room->picture, "green-room", picture);
}

// Both looks may follow the same input, so both are checked; a still for an input neither follows
// is dropped.
void app::GuestDesk::take_guest_still(const std::string& source, const obs::StillPicture& picture) {
    if (!room_life_) return;
    auto& life = *room_life_;
    if (life.host_still.input == source) put_still(life.host_still.texture, "stage-host", picture);
    if (life.guest_still.input == source) put_still(life.guest_still.texture, "stage-guest", picture);
}

void app::GuestDesk::keep_input_still(app::InputStill& still, const std::optional<std::string>& input) {
    if (!input) {
        drop_still(still.texture);
        still = {};
        return;
    }
    // One input is asked for at most every 330 ms: a call 100 ms after the last request only books
    // a repaint, one after 400 ms asks again.
    if (still.input == *input && still.requested_at && context_.now() - *still.requested_at < 330ms) {
        hooks_->request_repaint_after(330ms);
        return;
    }
    // A changed input loses its texture at once, so the former input's picture doesn't stand in
    // for the new one.
    if (still.input != *input) {
        drop_still(still.texture);
        still = {*input, std::nullopt, std::nullopt};
    }
    still.requested_at = context_.now();
    if (auto* obs = context_.obs_control().handle()) obs::guest_snapshot(*obs, *input);
    hooks_->request_repaint_after(330ms);
}
