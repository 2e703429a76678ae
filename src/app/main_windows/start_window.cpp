// The Start screen: one card per way of beginning, the Bulk Media folder under them. Nothing
// is loaded until the operator chooses; the choices are carried out after the window.
#include "app/main_windows/main_windows_desk.h"

#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/show/show_model.h"
#include "settings/app_settings.h"
#include "app/desk_hooks/show_file_port.h"

#include "app/ui/folder_pick.h"
#include "app/ui/preflight_chip.h"
#include "app/ui/window_frame.h"
#include "app/not_available.h"
#include "app/desk_hooks/status_lights.h"
#include "app/desk_hooks/update_checks_state.h"
#include "app/show/show_structure.h"
#include "app/desk_hooks/status_checks.h"
#include "app/ui/labels.h"
#include "app/ui/menu_bar_rules.h"
#include "app/ui/text_fit.h"
#include "app/ui/widgets.h"
#include "base/unicode_text.h"
#include "diagnostics/log.h"
#include "private_obs/discovery.h"
#include "ui/colors.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>

namespace {

using colors::rgb;

// A fresh set of flags for each frame. The window only sets them; the actions follow after End, so
// nothing that changes the show or opens another window runs in the middle of drawing.
struct StartChoices {
    bool sample = false, open = false, create = false, empty = false, recover = false, tour = false;
    bool preflight = false, toggle_paths = false, change_folder = false, see_whats_new = false;
};

// The icon and title are plain pointers and must outlive the card, as string literals do. The
// subtitle owns its text because the Recover card builds it at run time.
struct CardText {
    const char* icon;
    const char* title;
    std::string subtitle;
};

// The card's words wrap at its inner edge (`inner_width` past where they start), never past it.
void card_content(const CardText& card, bool enabled, float inner_width) {
    // ImGui takes the wrap position in window coordinates, not as a width, so the cursor's x is
    // added. Without it, cards further right would wrap at the wrong place.
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + inner_width);
    app::ui::text(card.icon, std::nullopt, fonts::TextStyle::Heading);
    ImGui::Dummy(ImVec2(0, 2));
    app::ui::text(card.title, std::nullopt, fonts::TextStyle::Button);
    ImGui::Dummy(ImVec2(0, 3));
    app::ui::text(card.subtitle, enabled ? rgb(0xa6adc8) : rgb(0x585b70), fonts::TextStyle::Small);
    ImGui::PopTextWrapPos();
}

std::size_t total_shots(const app::RecoverySnapshot& snapshot) {
    std::size_t n = 0;
    for (const auto& layer : snapshot.content.layers) n += layer.shots.size();
    return n;
}

}  // namespace

// Polls a folder pick started earlier. Until an answer arrives it returns and leaves the pick in
// place for the next call.
void app::MainWindowsDesk::folder_pick_upkeep() {
    if (!folder_pick_) return;
    auto answer = folder_pick_->answers->try_recv();
    if (!answer) return;
    // Copied before the reset, which destroys the pick that holds it. The answer is a local of its
    // own and outlives the reset.
    const auto kind = folder_pick_->kind;
    folder_pick_.reset();
    // The answer has three layers: whether one came, whether the picker failed, and whether a
    // folder was chosen. Each is tested before the next is opened, so the triple dereference at
    // the end is reached only with a path in hand.
    if (!*answer) {
        ctx_.set_status(fmt::format("Couldn't open a folder picker: {}.", answer->error()), true);
        return;
    }
    if (!**answer) return;  // cancelled
    if (kind == app::FolderKind::BulkMediaFolder) app::log_path("changed the media folder from the start screen");
    // The chosen folder is not written to the settings here; it goes through
    // `validate_folder_setting` together with its kind.
    validate_folder_setting(kind, (***answer).string());
}

// Draws the cards and the folder line, gathers the clicks in `chose`, and carries them out once
// the window has ended.
void app::MainWindowsDesk::draw_start_window() {
    auto& w = windows_;
    if (!w.start_screen_open) return;
    // This is the window's own close flag. It is not `chose.open`, which stands for the "Open a
    // show" card; both are tested at the end.
    bool open = true;
    StartChoices chose;
    const bool has_saved_shows = !w.listed_shows.empty();
    const auto at = ctx_.now();
    // The sample show is looked up at most once a second and not on each frame: a result from
    // second 10.0 serves until 11.0. With saved shows listed the lookup is skipped, as the card is
    // not offered then.
    if (!has_saved_shows && (!w.sample_seen || at - w.sample_seen->first >= std::chrono::seconds(1)))
        w.sample_seen = std::pair{at, private_obs::sample_show_path().has_value()};
    const bool sample_available = !has_saved_shows && w.sample_seen && w.sample_seen->second;
    // A reference into the show file's state, not a copy. It is used only while drawing, before
    // the choices below can hand the recovery over.
    const auto& recovery = show_files_.show_file().pending_recovery;
    const bool offer_recovery = recovery.has_value() && show_files_.show_file().recovery_held_back;
    // Each card keeps room for its subtitle on one line.
    const int cards_shown = 4 + (sample_available ? 1 : 0) + (offer_recovery ? 1 : 0);
    // The width allows 175 points per card: four cards give 700 and all six give 1050. The 560
    // floor would matter only with three cards or fewer. A card added below must also be counted
    // in `cards_shown`.
    if (app::begin_centred_window("Start", open, std::max(560.0f, 175.0f * static_cast<float>(cards_shown)), false)) {
        ImGui::Dummy(ImVec2(0, 2));
        app::ui::text("How do you want to start?", std::nullopt, fonts::TextStyle::Heading);
        ImGui::SameLine();
        // The machine's quick status.
        const auto counts = app::bar_counts(hooks_.quick_status_checks());
        app::preflight_chip(counts.failed, counts.warnings, chose.preflight,
                            show_files_.show_name() ? app::show_structure_lines(hooks_.loaded_show_structure()) : std::vector<std::string>{});
        ImGui::Dummy(ImVec2(0, 12));

        // Each card carries a pointer to the flag it sets, and a null pointer marks a card that is
        // shown but disabled.
        std::vector<std::pair<CardText, bool*>> cards;
        if (sample_available) cards.push_back({{"🎬", "Sample show", "A finished show to play with"}, &chose.sample});
        // This card stays in place without saved shows, disabled and with a subtitle that says
        // why, so the row does not lose it.
        cards.push_back({{"📅", "Open a show", has_saved_shows ? "Pick one and open it" : "No shows saved yet"},
                         has_saved_shows ? &chose.open : nullptr});
        cards.push_back({{"✚", "Create a show", "Name it and pick when it runs"}, &chose.create});
        cards.push_back({{"▶", "An empty show", "Untitled, ready for its first cue"}, &chose.empty});
        cards.push_back({{"🎓", "Take the tour", "Five minutes: build a show, go live"}, &chose.tour});
        if (offer_recovery) {
            // Dereferencing is allowed here because `offer_recovery` already includes the check
            // that a recovery is present.
            const auto shots = total_shots(*recovery);
            std::string from = "an earlier session";
            if (recovery->show_path) from = std::filesystem::path(*recovery->show_path).stem().string();
            // The name is the file's name without folder or extension, so a path ending in
            // "Friday.json" reads "Interrupted Friday". The plural is dropped for exactly one: "1
            // shot", but "0 shots".
            cards.push_back({{"⟲", "Recover", fmt::format("Interrupted {} — {} shot{}", from, shots, shots == 1 ? "" : "s")},
                             &chose.recover});
        }
        const float spacing = ImGui::GetStyle().ItemSpacing.x;
        // There is one gap fewer than there are cards. With 700 points, a spacing of 8 and four
        // cards, each is (700 - 24) / 4 = 169 wide.
        const float width = (ImGui::GetContentRegionAvail().x - spacing * static_cast<float>(cards.size() - 1)) /
                            static_cast<float>(cards.size());
        for (std::size_t i = 0; i < cards.size(); ++i) {
            if (i > 0) ImGui::SameLine();
            const auto& [text, flag] = cards[i];
            const bool enabled = flag != nullptr;
            // The card keeps 10 points inside each edge.
            if (app::ui::card(text.title, enabled, ImVec2(width, 110), [&] { card_content(text, enabled, width - 20); }) && flag)
                *flag = true;
        }
        ImGui::Dummy(ImVec2(0, 10));
        ImGui::PushTextWrapPos(0);
        app::ui::text("A show carries everything — its shots, its layout, its guest room and its regulars — in one "
                      "file. Nothing is loaded until you choose.",
                      rgb(0xa6adc8), fonts::TextStyle::Small);
        ImGui::PopTextWrapPos();
        ImGui::Dummy(ImVec2(0, 10));
        app::ui::separator(6);
        ImGui::Dummy(ImVec2(0, 6));
        app::ui::text("Bulk Media folder", rgb(0xa6adc8));
        ImGui::SameLine();
        const auto& folder = ctx_.settings().bulk_media_folder;
        // A folder made only of blanks counts as not set, the same as none at all.
        if (folder && !unicode_text::is_blank(*folder)) {
            // HOME may be unset, and a string must not be built from a null pointer, so that case
            // is passed on as no home folder.
            const char* home = std::getenv("HOME");
            const std::string shown = app::display_path(std::filesystem::path(*folder),
                                                        ctx_.settings().mask_private_info && !w.paths_revealed,
                                                        home ? std::optional<std::string>(home) : std::nullopt);
            const std::string hover = std::string("Your shows are saved in its Shows folder.\n\n") +
                                      (w.paths_revealed ? "Click to shorten it again."
                                                        : "Click to show the full path. Shortened by default so your "
                                                          "username stays out of screenshots and recordings — File → "
                                                          "⚙ Settings… → Basic turns the masking off.");
            app::ui::text(shown, rgb(0xcdd6f4), fonts::TextStyle::Body, hover.c_str());
            // The recorded press is matched against the text as displayed, so its name changes
            // when the path is revealed or shortened.
            if (ImGui::IsItemClicked() || app::ui::recorded_press(shown)) chose.toggle_paths = true;
        } else {
            app::ui::text("not set yet", rgb(0xfab387));
        }
        ImGui::SameLine();
        // Disabled while a place pick is already open, so a second one cannot be started from
        // here.
        if (app::ui::button("Change…", !place_pick_open(),
                            "Pick your Bulk Media folder: your media archive, with your shows in its Shows folder. "
                            "Changing it asks first, and the previous one is kept in the Recent list."))
            chose.change_folder = true;
        if (hooks_.update_checks().offer) {
            ImGui::Dummy(ImVec2(0, 4));
            chose.see_whats_new = hooks_.update_banner();
        }
    }
    ImGui::End();

    // The choices, in their order.
    if (chose.see_whats_new) hooks_.open_update_offer();
    // Only logged here; the work for "open" and "create" is shared and comes further down.
    if (chose.open) app::log_path("chose: open a show");
    if (chose.create) app::log_path("chose: create a show");
    if (chose.empty) {
        app::log_path("chose: straight to the layers — unnamed show");
        // Only a show without a name becomes "Untitled"; one that already has a name keeps it.
        if (!show_files_.show_name()) show_files_.name_show("Untitled", show_files_.show_format_record("Untitled"));
    }
    if (chose.recover) {
        w.start_answered = true;
        show_files_.recover_interrupted_session();
    }
    if (chose.toggle_paths) w.paths_revealed = !w.paths_revealed;
    // Starts the pick and returns at once; `folder_pick_upkeep` collects the answer in a later
    // call.
    if (chose.change_folder) start_place_pick(app::FolderKind::BulkMediaFolder);
    if (chose.preflight) {
        app::log_path("opened the Preflight checklist from the start screen");
        w.preflight_open = true;
    }
    // Both cards lead to the pre-show window, and the list of shows is read again first so that it
    // opens up to date. Creating also resets the schedule.
    if (chose.open || chose.create) {
        w.listed_shows = show_files_.saved_shows();
        w.preshow_open = true;
        if (chose.create) show_files_.reset_show_schedule(false);
    }
    if (chose.sample) {
        app::log_path("chose: the sample show");
        open_sample_show();
    }
    if (chose.tour) {
        app::log_path("chose: take the tour");
        hooks_.start_welcome_tour();
    }
    // The preflight, folder, path and update choices are not in this list, so the Start screen
    // stays up behind them.
    if (chose.empty || chose.sample || chose.create || chose.open || chose.tour || !open) w.start_screen_open = false;
    // Closing the window without choosing a card counts as an answer, just as the empty show does,
    // and both bring up the monitors.
    if (!open || chose.empty) {
        w.start_answered = true;
        w.monitors_shown = true;
    }
}
