// The side panel's Guests tab: the cue's guest tiles, the two director pages as answering or not,
// then one of three sections: "Guests" (the room panel: start the room, then its guests),
// "Guest setup" (the show name, the room, the New Show row) and "Advanced" (the private keys).
#include "app/guests/guest_desk.h"
#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/desk_hooks/onboarding_facts.h"
#include "app/desk_hooks/feeds_port.h"
#include "app/guests/guest_list_watch.h"
#include "app/guests/issue_row.h"
#include "app/guests/room_health.h"
#include "app/guests/room_life.h"
#include "app/desk_hooks/web_pages_notes.h"

#include "app/ui/widgets.h"
#include "base/unicode_text.h"
#include "ui/fonts.h"
#include "vdo_ninja/guest_api.h"
#include "vdo_ninja/service_switch.h"

#include <fmt/format.h>
#include <imgui.h>

using namespace std::chrono_literals;

namespace {

const ImVec4 room_amber(230 / 255.0f, 160 / 255.0f, 40 / 255.0f, 1.0f);

// Compares the text, not the pointer, so a name from another buffer still matches. Whatever is not
// the director page is labelled "Waiting Room", so a third page would need a case of its own here.
const char* page_name(const char* page) {
    return std::string_view(page) == app::director_page ? "Director" : "Waiting Room";
}

// What the render check says of the room's pages here: in OBS's browser source nothing, else
// whether Korvane's own windows show them.
void draw_web_pages_note(const app::Onboarding* onboarding, bool room_made) {
    if (!onboarding) return;
    // The note depends on the render check's result and on whether a room is set. Both early
    // returns come before the wrap position is pushed, so the push and pop below stay paired.
    auto note = app::guest_pages_note(onboarding->check_facts.render_probe_result, room_made);
    if (!note) return;
    ImGui::PushTextWrapPos(0.0f);
    app::ui::text(note->text, note->warning ? room_amber : ImGui::GetStyle().Colors[ImGuiCol_TextDisabled],
                  fonts::TextStyle::Body, note->hover.c_str());
    ImGui::PopTextWrapPos();
}

}  // namespace

// Draws the tab with one section at a time. The chosen section's index lives in the room's state,
// so it survives from frame to frame. The order of the section names, the index and the switch
// cases must agree: 0 is the room panel, 1 the setup, 2 the keys.
void app::GuestDesk::guests_tab() {
    feeds_.feed_picker_tiles();
    auto& life = room_life();
    ImGui::Dummy(ImVec2(6, 0));
    ImGui::SameLine();
    const char* sections[] = {"Guests", "Guest setup", "Advanced"};
    for (int i = 0; i < 3; ++i) {
        if (i > 0) ImGui::SameLine();
        const char* hover = i == 2 ? "Private director keys — only needed if you think one has leaked." : nullptr;
        if (app::ui::selectable(sections[i], std::nullopt, life.guests_section == i, hover)) life.guests_section = i;
    }
    director_pages_row();
    draw_web_pages_note(hooks_->onboarding(), settings().vdo_ninja_room.has_value());
    app::ui::separator(6);
    // The two form sections get child windows that fill the space left, each with its own id and
    // so its own scroll position. ImGui needs EndChild whatever BeginChild returned. The default
    // case takes 0 and any unexpected index, so some section is drawn in any case.
    switch (life.guests_section) {
        case 1:
            ImGui::BeginChild("guest_setup", ImVec2(0, 0));
            guest_setup_section();
            ImGui::EndChild();
            break;
        case 2:
            ImGui::BeginChild("guest_advanced", ImVec2(0, 0));
            guest_advanced_section();
            ImGui::EndChild();
            break;
        default: guest_room_panel(); break;
    }
}

// The same content with all three sections below one another. It neither reads nor changes the
// chosen section, and leaves out the feed tiles and the section row.
void app::GuestDesk::guests_tab_unfolded() {
    director_pages_row();
    draw_web_pages_note(hooks_->onboarding(), settings().vdo_ninja_room.has_value());
    guest_room_panel();
    guest_setup_section();
    guest_advanced_section();
}

// Answers for one page from the settings and that page's own guest list. The method is const and
// reads the state pointers directly, so it must cope with either being null.
app::PageState app::GuestDesk::director_page_state(const char* page) const {
    const bool waiting = std::string_view(page) == app::waiting_director_page;
    const auto& key = waiting ? settings().vdo_ninja_waiting_api_id : settings().vdo_ninja_api_id;
    // The order of the tests matters: room_life_ is checked before started_at is read through it,
    // and guest_lists_ before the return below uses it. A room with a name and keys that was not
    // started still counts as not set up.
    const bool set_up = settings().vdo_ninja_room && key && room_life_ && room_life_->started_at && guest_lists_;
    if (!set_up) return app::PageState::NotSetUp;
    return app::page_state(waiting ? guest_lists_->waiting : guest_lists_->room, true, context_.now());
}

// Draws a state symbol, a name and at most one button per page. An open window gives "Hide", a
// window on its way gives a disabled "Opening…", a set room gives "Open", and without a room there
// is no button. The window test comes first, so a page with a window can be hidden whatever the
// other states say.
void app::GuestDesk::director_pages_row() {
    auto& life = room_life();
    bool first = true;
    for (const char* page : {app::director_page, app::waiting_director_page}) {
        if (!first) ImGui::SameLine();
        first = false;
        const bool has_window = std::any_of(life.browsers.begin(), life.browsers.end(),
                                            [&](const vdo_ninja::AppBrowser& b) { return b.page == page; });
        const auto look = app::page_look(director_page_state(page), has_window);
        app::ui::text(look.symbol, look.colour, fonts::TextStyle::Body, look.hover);
        ImGui::SameLine();
        app::ui::text(page_name(page), std::nullopt, fonts::TextStyle::Body, look.hover);
        ImGui::SameLine();
        // ImGui doesn't show what follows "##" but counts it in the widget's id. Without the page
        // name there, two "Open" buttons in this row would share one id and clash.
        const std::string id = std::string("##") + page;
        if (has_window) {
            if (app::ui::button("Hide" + id, true, "Closes its window and runs it hidden in OBS again")) hide_director_window(page);
        } else if (life.opening_pages.contains(page)) {
            app::ui::button("Opening…" + id, false,
                            "Its window opens once its hidden copy has left the room: a few seconds.");
        } else if (settings().vdo_ninja_room) {
            if (app::ui::button("Open" + id, true,
                                "Opens it in a window of its own, for the room's director controls: chat, talking to "
                                "a guest, their settings. Hide, or closing the window, runs it hidden again."))
                open_director_window(page);
        }
        ImGui::SameLine();
        ImGui::Dummy(ImVec2(10, 0));
    }
}

// Has two forms: the full guest list once the room runs, and otherwise the way to start it. Both
// forms put the invite row after the same 2-pixel gap, and the two gaps have to stay equal for the
// row to keep its place.
void app::GuestDesk::guest_room_panel() {
    auto& life = room_life();
    // Both pages must answer. With the director page answering and the waiting room silent, the
    // panel still shows the start form rather than a guest list that is half known.
    const bool running = director_page_state(app::director_page) == app::PageState::Answering &&
                         director_page_state(app::waiting_director_page) == app::PageState::Answering;
    if (!running) {
        // An invite needs only the room's name: a guest invited now joins once the room answers.
        // The row stands where the running room draws it, so it stays under the pointer when
        // the room starts answering.
        if (settings().vdo_ninja_room) {
            ImGui::Dummy(ImVec2(0, 2));
            invite_row();
        }
        ImGui::Dummy(ImVec2(0, 6));
        // For a while after the start, silence is expected. Until room_settling_time has passed,
        // the panel shows a spinner instead of a warning or a second start button.
        const bool settling = life.started_at && context_.now() - *life.started_at < app::room_settling_time;
        if (guest_lists_ && life.started_at && !settling) {
            const auto status = app::guest_room_status(*guest_lists_, context_.now(), settings().vdo_ninja_api_id.has_value(),
                                                       settings().vdo_ninja_waiting_api_id.has_value());
            if (const auto& warning = status.problem)
                app::ui::text(warning->text, room_amber, fonts::TextStyle::Body, warning->explanation.c_str());
        }
        bool start = false;
        if (!life.started_at) {
            app::ui::text("Start the guest room to invite guests and see who's waiting.");
            ImGui::Dummy(ImVec2(0, 4));
            start = app::ui::button("▶ Start guest room", true,
                                    "Runs the room's director pages hidden inside OBS: no browser windows.");
        } else if (settling) {
            app::ui::spinner();
            ImGui::SameLine();
            app::ui::text("Starting the guest room…");
            // Asks for another frame in half a second, so the panel can leave the spinner when the
            // room answers or the settling time ends, even if the operator doesn't touch anything.
            hooks_->request_repaint_after(500ms);
        } else {
            app::ui::text("⚠ The guest room isn't answering · start it again", room_amber, fonts::TextStyle::Body,
                          "Its two pages run hidden inside OBS and should answer within a few seconds. Check the "
                          "internet connection, then start it again.");
            start = app::ui::button("▶ Start guest room");
        }
        // Both start buttons, for the first start and for a retry, only set the flag. The reset
        // then runs in one place after this form has been drawn, so the room's state doesn't
        // change halfway through it.
        if (start) reset_guest_room();
        return;
    }
    ImGui::Dummy(ImVec2(0, 2));
    invite_row();
    room_issue_rows();
    spotlight_row();
    guests_list();
    guest_card();
}

void app::GuestDesk::guest_setup_section() {
    auto& life = room_life();
    if (vdo_ninja::plain_vdo_ninja_requested())
        app::issue_row("⚠ Guests on VDO.Ninja: the emergency switch is on",
                       "Korvane was started with KORVANE_GUEST_SERVICE=VDO.Ninja, for an outage of Korvane Guests. "
                       "Unsupported: VDO.Ninja's own service changes without us. Start Korvane without it to go back; "
                       "🎬 New Show sends new links either way.");
    // Filled from the settings once, while the optional is still empty. From then on the field
    // keeps exactly what was typed and the settings get the trimmed text: "Late " is stored as
    // "Late", yet the space stays in the field so a second word can follow. Copying the setting
    // back on each frame would eat that space.
    if (!life.show_name_text) life.show_name_text = settings().vdo_ninja_room_base.value_or("");
    auto label = [](const char* text) {
        ImGui::AlignTextToFramePadding();
        app::ui::text(text);
        ImGui::SameLine(90);
    };
    label("Show name:");
    const bool edited = app::ui::text_field("Show name:", *life.show_name_text, -1);
    // The hover test refers to the item drawn last, so it has to stay directly behind the text
    // field.
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Your own name for this show — your organisation, channel or programme");
    if (edited) {
        set_room_base(std::string(unicode_text::trim(*life.show_name_text)));
    }
    label("Room:");
    if (settings().vdo_ninja_room) app::ui::text(*settings().vdo_ninja_room, std::nullopt, fonts::TextStyle::Monospace);
    else app::ui::weak_text("none yet — start a show to create one", fonts::TextStyle::Small);

    if (app::ui::button("🎬 New Show", true,
                        "Start a fresh room for today, with new keys. Any links you already sent out will stop working."))
        ask_new_show();
    // The stop button depends on a room being set, not on its pages answering, so a room that has
    // gone silent can still be stopped.
    if (settings().vdo_ninja_room) {
        ImGui::SameLine();
        if (app::ui::button("⏹ Stop guest room", true,
                            "Closes the room and hangs up every guest still in it. Start guest room on the Guests tab "
                            "opens it again."))
            request_stop_guest_room();
    } else {
        ImGui::Dummy(ImVec2(0, 4));
        app::ui::weak_text("Set a room name to enable the links below and Preview.");
    }
}

void app::GuestDesk::guest_advanced_section() {
    auto& life = room_life();
    if (settings().show_tooltips) {
        ImGui::PushTextWrapPos(0.0f);
        app::ui::weak_text("Private remote-control keys for your own director tabs. New Show rotates them, and they "
                           "never appear in a guest's link.");
        ImGui::PopTextWrapPos();
        ImGui::Dummy(ImVec2(0, 4));
    }
    // The stored key is copied in only while the field is empty, so a key being typed is not
    // overwritten on the next frame.
    if (life.room_key_text.empty() && settings().vdo_ninja_api_id) life.room_key_text = *settings().vdo_ninja_api_id;
    if (life.waiting_key_text.empty() && settings().vdo_ninja_waiting_api_id)
        life.waiting_key_text = *settings().vdo_ninja_waiting_api_id;
    // One row of the key form. The text pointer leads into the room's state, so edits made through
    // the row outlast this frame although the rows themselves are built anew on each call.
    struct KeyRow {
        const char* label;
        std::string* text;
        bool waiting;
        const char* hover;
    };
    const KeyRow rows[] = {
        {"API Key:", &life.room_key_text, false,
         "Regenerate this key. Only needed if you think it has leaked — anyone with it can remote-control your room. "
         "The room's hidden page restarts with the new key."},
        {"Waiting Key:", &life.waiting_key_text, true,
         "Regenerate this key. Only needed if you think it has leaked — anyone with it can remote-control your waiting "
         "room. The waiting room's hidden page restarts with the new key."},
    };
    for (const auto& row : rows) {
        ImGui::AlignTextToFramePadding();
        app::ui::text(row.label);
        ImGui::SameLine(90);
        // Leaves 40 pixels at the right for the 🎲 button on the same line.
        bool changed = app::ui::text_field(row.label, *row.text, ImGui::GetContentRegionAvail().x - 40);
        ImGui::SameLine();
        const bool regenerate = app::ui::button(std::string("🎲##") + row.label, true, row.hover);
        // The comma puts both assignments under the if: a regenerated key counts as a change and
        // is stored by the same path as a typed one.
        if (regenerate) *row.text = vdo_ninja::new_id(), changed = true;
        if (!changed) continue;
        set_room_key(row.waiting, std::string(unicode_text::trim(*row.text)));
        // Comes after set_room_key, so the start finds the new key already stored. A typed edit
        // doesn't start the room, otherwise each keystroke would do so.
        if (regenerate) start_guest_room();
    }
}

// Puts the key in two places, the settings and the page's guest list watch, which would otherwise
// go on with the old key. The watches are created here if there are none yet.
void app::GuestDesk::set_room_key(bool waiting, const std::string& key) {
    context_.set_room_key(waiting, key);
    if (!guest_lists_) guest_lists_ = std::make_shared<app::GuestListWatches>();
    auto& shared = waiting ? guest_lists_->waiting.shared : guest_lists_->room.shared;
    // The watch's shared part has its own lock, and api_id must be written under it. A new
    // GuestListWatches has to come with both shared parts made, because they are used straight
    // away.
    std::lock_guard lock(shared->lock);
    shared->api_id = key;
}
