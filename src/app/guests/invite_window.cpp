// The invite link and QR code window: opened for a guest's own link or the room's public one,
// drawn at its place in the frame, and the way out the operator chose carried out after drawing.
#include "app/guests/guest_desk.h"
#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/desk_hooks/show_file_port.h"
#include "app/guests/invite_desk.h"
#include "app/guests/invite_window_body.h"
#include "app/desk_hooks/live_guests.h"
#include "app/desk_hooks/library_port.h"
#include "app/show/join_card_place.h"
#include "app/show/show_model.h"
#include "show_records/live/shot_names.h"
#include "app/ui/widgets.h"

#include "ui/texture_host.h"
#include "app/ui/widgets.h"
#include "graphics/join_card.h"
#include "graphics/png_file.h"
#include "graphics/qr.h"
#include "graphics/picture_size.h"
#include "platform/files.h"
#include "vdo_ninja/links.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>

namespace {

// The window's QR code is drawn at its own size; the saved and copied pictures are twice as fine.
constexpr std::uint32_t window_module_pixels = 6;

}  // namespace

// Made on first use. invite_window tests the pointer itself instead of calling this, so drawing
// frames doesn't create the desk.
app::InviteDesk& app::GuestDesk::invite_desk() {
    if (!invite_desk_) invite_desk_ = std::make_shared<app::InviteDesk>();
    return *invite_desk_;
}

void app::GuestDesk::use_invite_outlets(InviteOutlets outlets) { invite_desk().outlets = std::move(outlets); }

// The room's name with "_waiting" added: a room called "studio" gives a link to "studio_waiting".
// Empty without a room.
std::optional<std::string> app::GuestDesk::waiting_room_link() const {
    if (!settings().vdo_ninja_room) return std::nullopt;
    return vdo_ninja::room_link(*settings().vdo_ninja_room + "_waiting", settings().vdo_ninja_room_password);
}

// Setting the link is what opens the window. Clearing the guest id matters when a guest's invite
// was open before, or the window would still be tied to that guest.
void app::GuestDesk::open_public_invite() {
    auto link = waiting_room_link();
    if (!link) {
        context_.set_status("Set up the room in Guest setup first", true);
        return;
    }
    invite_desk().link = *link;
    invite_desk().guest_id.reset();
}

// Does nothing for an id that isn't on the saved list or when no room is set; a window already
// open then keeps its link.
void app::GuestDesk::open_guest_invite(const std::string& stream_id) {
    const auto* guest = app::listed_guest(settings(), stream_id);
    if (!settings().vdo_ninja_room || !guest) return;
    const auto canvas = show().obs().canvas_size();
    invite_desk().link = vdo_ninja::guest_invite_link(*settings().vdo_ninja_room, *guest,
                                                      settings().vdo_ninja_room_password, canvas.height > canvas.width);
    invite_desk().guest_id = stream_id;
}

// The finer picture for copying and saving, at 12 pixels a module. Its buffer is measured against
// four bytes a pixel before the encoders get it; a failure has been reported by the time this
// returns empty.
std::optional<banner::RgbaPicture> app::GuestDesk::invite_qr_image(const std::string& link) {
    auto picture = qr::qr_image(link, 12);
    if (!picture || picture->rgba.size() < std::size_t(picture->width) * picture->height * 4) {
        context_.set_status("Couldn't render that link as a QR code.", true);
        return std::nullopt;
    }
    return picture;
}

// Returns the written file, or nothing once the reason is in the status line, so callers needn't
// report a failure again.
std::optional<std::filesystem::path> app::GuestDesk::save_join_card(const std::string& link) {
    const auto folder = show_files_.show_media_folder();
    if (!folder) {
        context_.set_status("No media folder set — can't save the join card.", true);
        return std::nullopt;
    }
    auto card = join_card::render(link, room_display_name());
    if (!card) {
        context_.set_status("Couldn't make the join card.", true);
        return std::nullopt;
    }
    std::error_code ec;
    std::filesystem::create_directories(*folder, ec);
    // The file name is fixed, so saving again writes to the same path. put_join_card_on_screen
    // relies on that to recognise a card already in the show.
    const auto file = *folder / join_card::file_name;
    // A folder error is tested first, so no write is tried then, and the message can tell the two
    // failures apart.
    if (ec || !png_file::write_rgba(file, card->width, card->height, card->rgba)) {
        context_.set_status(fmt::format("Couldn't save the join card: {}", ec ? ec.message() : "the file can't be written"),
                   true);
        return std::nullopt;
    }
    context_.say("Saved the join card to this show's Library.");
    // Comes after the write, so that the scan can find the new file.
    library_.rescan_media_library();
    return file;
}

// Reuses the show's join card shot if there is one and adds a shot otherwise. True tells the
// window to close; false leaves it open with the reason in the status line.
bool app::GuestDesk::put_join_card_on_screen(const std::string& link) {
    const auto file = save_join_card(link);
    if (!file) return false;
    auto& model = show_;
    // If the picture's size can't be read, the box is worked out for a 1 by 1 square instead of
    // failing.
    const auto box = app::join_card_placement(model.obs().canvas_size(),
                                   picture_check::picture_size(*file).value_or(std::pair<std::uint32_t, std::uint32_t>{1, 1}));
    for (std::size_t row = 0; row < model.layers.size(); ++row)
        for (std::size_t i = 0; i < model.layers[row].shots.size(); ++i) {
            // Only an image shot whose path equals the saved file's counts as the card; the first
            // one found, from the top layer down, is used.
            if (model.layers[row].shots[i].source_type != show::SourceType::Image ||
                std::filesystem::path(model.layers[row].shots[i].source_ref) != *file)
                continue;
            // Works on a copy that goes back through update_shot. Placement and crop are set
            // again, so changes made to the card by hand are lost.
            app::Shot shot = model.layers[row].shots[i];
            shot.placement = box;
            shot.crop = {};
            model.update_shot(row, i, shot);
            model.push_shot(shot);
            model.mark_changed();
            model.select_shot(row, i);
            model.services().stage_shot(row, i);
            context_.say("Staged the join card in Preview.");
            return true;
        }
    // By now the card is saved in the Library, and it stays there although there is no layer to
    // put it on.
    if (model.layers.empty()) {
        context_.set_status("Add a layer first.", true);
        return false;
    }
    // The top layer: the card stands over everything else.
    const std::size_t row = 0;
    auto card = app::Shot::make("Join card", show::SourceType::Image, file->string());
    // The id has to be fresh among all the show's shots, and set before the shot is handed to OBS
    // or the model.
    card.id = shot::fresh_id(model.all_shot_ids());
    card.placement = box;
    card.refresh_input_names();
    model.obs().create_shot(model.shot_for_obs(card), std::nullopt);
    // Kept aside because the card is moved into the model on the next line, while staging still
    // needs its id.
    const auto id = card.id;
    model.add_shot(row, std::move(card));
    // A new shot's source may not exist in OBS yet, so staging is booked by id rather than done
    // here as it is for an existing card.
    model.stage_once_created(id);
    model.select_shot(row, model.layers[row].shots.size() - 1);
    model.mark_changed();
    context_.say(fmt::format("Added the join card to Layer {}; it goes to Preview in a moment.", row + 1));
    return true;
}

// Runs each frame: takes the save dialog's answer, makes the QR texture if the link changed, draws
// the window, then carries out the choice. Closing comes last, after both the window's own close
// button and the choice have had their say.
void app::GuestDesk::invite_window() {
    if (!invite_desk_) return;
    auto& desk = *invite_desk_;
    // Before the test for an open window, because a save dialog can outlive the window it was
    // started from.
    take_invite_save_answer();
    if (!desk.link) return;
    // A copy, so the rest of the frame works on one link even if the desk's own is cleared.
    const std::string link = *desk.link;
    // The texture is made once per link, not every frame.
    if (desk.texture_link != link || (!desk.texture && !desk.texture_failed)) {
        drop_still(desk.texture);
        desk.texture_link = link;
        desk.texture_failed = false;
        auto picture = qr::qr_image(link, window_module_pixels);
        if (picture)
            if (void* id = hooks_->texture_host().create("vdo_qr", picture->width, picture->height, picture->rgba.data()))
                desk.texture = app::StillTexture{id, picture->width, picture->height};
        // The flag keeps a link that can't be drawn from being tried, and reported, again each
        // frame. It is reset above when another link comes.
        if (!desk.texture) {
            desk.texture_failed = true;
            context_.set_status("Couldn't render that link as a QR code.", true);
        }
    }
    // Compared with the public link as it is now: once the room or its password changes, a window
    // opened earlier no longer counts as public. Without a room this is false.
    const bool public_link = link == waiting_room_link();
    // Looked up each frame, so a rename shows in the title; a guest who has left the list gives
    // null and the general title.
    const auto* guest = desk.guest_id && !public_link ? app::listed_guest(settings(), *desk.guest_id) : nullptr;
    const std::string title = guest                ? fmt::format("Invite: {}", guest->label)
                              : public_link        ? std::string("Public join QR")
                                                   : std::string("Scan to join");
    bool open = true;
    app::InviteChoice choice;
    ImGui::SetNextWindowSize(ImVec2(360, 0), ImGuiCond_Appearing);
    const auto& viewport = *ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(ImVec2(viewport.WorkPos.x + viewport.WorkSize.x / 2, viewport.WorkPos.y + 60),
                            ImGuiCond_Appearing, ImVec2(0.5f, 0));
    app::ui::note_window(title);
    // A window per title: a window whose id is only its "###" part keeps its first title as its
    // name, so a guest's window opened after another's would go by the other's name.
    if (ImGui::Begin((title + "##invite_window").c_str(), &open, ImGuiWindowFlags_NoCollapse))
        app::invite_window_body(desk.texture, guest ? std::optional<std::string>(guest->label) : std::nullopt, choice);
    // ImGui wants End after each Begin, even when Begin returned false and the body was skipped.
    ImGui::End();
    if (carry_out_invite_choice(link, guest ? std::optional<std::string>(guest->label) : std::nullopt, public_link,
                                choice))
        open = false;
    if (!open) close_invite_window();
}

// Leaves a save dialog in flight alone, so its answer is still taken. Clearing the texture's link
// makes the next opening draw its code anew, even for the same link.
void app::GuestDesk::close_invite_window() {
    if (!invite_desk_) return;
    invite_desk_->link.reset();
    invite_desk_->guest_id.reset();
    invite_desk_->texture_link.clear();
    drop_still(invite_desk_->texture);
}

// Carries out one frame's choice and returns whether the window should close, which only a join
// card put on screen brings about. Copying the link and saving to the Library are separate flags
// and can come along with an action.
bool app::GuestDesk::carry_out_invite_choice(const std::string& link, const std::optional<std::string>& guest_name,
                                  bool public_link, const app::InviteChoice& choice) {
    auto& desk = invite_desk();
    if (choice.copy_link) {
        desk.outlets.copy_text(link);
        context_.say("Copied the link.");
    }
    bool closes = false;
    if (choice.action) switch (*choice.action) {
        case app::InviteAction::Email: {
            // The mail names the show, or says "our show" if the room has no display name. A
            // guest's mail greets them by name; the public one tells of the waiting room.
            const std::string show = room_display_name().value_or("our show");
            const auto mail =
                guest_name
                    ? vdo_ninja::mailto_invite(fmt::format("Your link to join {}", show),
                                               fmt::format("Hi {},\n\nHere is your link to join {}. Open it on your "
                                                           "phone or computer when it's time:\n\n{}\n",
                                                           *guest_name, show, link))
                    : vdo_ninja::mailto_invite(fmt::format("Join {} as a guest", show),
                                               fmt::format("Open this link on your phone or computer to join {} as a "
                                                           "guest. You'll wait in the waiting room until we bring you "
                                                           "in:\n\n{}\n",
                                                           show, link));
            if (!desk.outlets.open_mail(mail))
                context_.set_status("Couldn't open an email: no mail program could be started (xdg-open)", true);
            break;
        }
        case app::InviteAction::CopyImage: {
            auto picture = invite_qr_image(link);
            // invite_qr_image has already reported this failure, so there is nothing to add.
            if (!picture) break;
            auto png = png_file::encode_rgba(picture->width, picture->height, picture->rgba);
            // A failed encoding is turned into the same kind of result as a failed copy, so both
            // end in one message.
            auto copied = png ? desk.outlets.copy_png(*png) : korvane::Result<void>(korvane::fail("it can't be encoded"));
            if (copied) context_.say("Copied the QR code. Paste it into a message.");
            else context_.set_status(fmt::format("Couldn't copy the QR code: {}", copied.error()), true);
            break;
        }
        case app::InviteAction::SaveAs: {
            // One dialog at a time: while one is open, a second request is ignored and the first
            // keeps its link and name.
            if (desk.save_pick) break;
            // The name and link are stored with the dialog, because the window may show another
            // invite by the time the answer comes.
            desk.saving_for = guest_name.value_or("guest");
            desk.save_pick.emplace();
            desk.saving_link = link;
            // An empty name makes the proposal "Invite - guest.png".
            desk.outlets.choose_save_file(*desk.save_pick, app::invite_file_name(guest_name.value_or("")));
            break;
        }
        case app::InviteAction::Screen:
            // Only the public link goes on screen; the same request with a guest's own link does
            // nothing.
            if (public_link) closes = put_join_card_on_screen(link);
            break;
    }
    if (choice.save_to_library && public_link) save_join_card(link);
    return closes;
}

// Needs the desk to exist, which invite_window checks before calling.
void app::GuestDesk::take_invite_save_answer() {
    auto& desk = *invite_desk_;
    if (!desk.save_pick) return;
    // Doesn't wait: no answer yet means the dialog is still open, and the next frame asks again.
    auto answer = desk.save_pick->answers->try_recv();
    if (!answer) return;
    const std::string link = desk.saving_link;
    // Let go before the answer is looked at, so Save as can be used again whether this one
    // succeeded, failed or was cancelled.
    desk.save_pick.reset();
    // The answer has three layers: whether it has come, whether the dialog worked, and whether a
    // file was chosen. Each star takes off one, so the path itself is behind three.
    if (!*answer) {
        context_.set_status(fmt::format("Couldn't save the QR code: {}", answer->error()), true);
        return;
    }
    if (!**answer) return;  // cancelled
    // The code is drawn again from the stored link at the finer size; the window's own texture
    // isn't used.
    auto picture = invite_qr_image(link);
    if (!picture) return;
    if (!png_file::write_rgba(***answer, picture->width, picture->height, picture->rgba)) {
        context_.set_status(fmt::format("Couldn't save the QR code: {} can't be written", (***answer).string()), true);
        return;
    }
    context_.say(fmt::format("Saved {}'s QR code.", desk.saving_for));
}
