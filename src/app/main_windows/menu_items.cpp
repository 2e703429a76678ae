/*
 * Builds the entries of the File and Help menus, in display order, from small structs of facts
 * passed in. Nothing here draws or acts: an entry carries a MenuAction, which draw_menu_items
 * hands back to its caller on a click. Both builders make their entries through the item helper
 * and divide the groups with separator. No state is kept, so a changed label or enabled flag comes
 * from calling the builder again with new facts.
 */
#include "app/main_windows/menu_items.h"

#include <fmt/format.h>

namespace app {

// The base address comes from maker_web_site, which decides what a missing setting means. The path
// brings its own leading slash, so the base is expected to end without one.
std::string user_manual_address(const std::optional<std::string>& setting) {
    return maker_web_site(setting) + "/docs/korvane-user-manual.pdf";
}

namespace {

// Takes enabled before disabled_hover so that an entry that can be disabled without a reason text
// needs one extra argument; this is not the order of MenuItem's fields.
MenuItem item(MenuAction action, std::string label, std::string hover = {}, bool enabled = true,
              std::string disabled_hover = {}) {
    // Aggregate initialisation follows MenuItem's declaration order. The label and both hover
    // fields are strings, so reordering them there would still compile and show the wrong text.
    return {action, std::move(label), std::move(hover), std::move(disabled_hover), enabled};
}

// A default MenuItem has action None and an empty label, the pair draw_menu_items turns into a
// line.
MenuItem separator() { return {}; }

}  // namespace

// The luggage and broom emoji of the travel-pack and clear-content items are newer than every
// outline emoji face Debian has (colour-bitmap faces draw blank here): those items go without.
std::vector<MenuItem> file_menu_items(const FileMenuFacts& facts) {
    // Only exactly "Untitled" counts as unnamed: a show called "untitled" can travel.
    const bool packable = !facts.travel_job_running && facts.show_has_file && facts.show_name &&
                          !facts.show_name->empty() && *facts.show_name != "Untitled";
    // A running travel job disables packing and unpacking alike; unpacking depends on nothing
    // else, so it is offered without a named show. It passes no disabled hover and therefore shows
    // no tooltip while disabled. The "Current show" entry has action None with a label that is
    // never empty, which makes it a line of text instead of a separator.
    return {
        item(MenuAction::NewShow, "🆕 New Show…", "Name a new show, and choose whether it starts empty."),
        item(MenuAction::OpenShow, "📂 Open Show…", "Pick a saved show - its shots, layout, room and cast."),
        item(MenuAction::SaveShow, "💾 Save Show",
             "Saves this show - its shots and how it is set up. An untitled show asks for a name first."),
        item(MenuAction::SaveShowAs, "💾 Save Show As…",
             "Saves what is on screen as a SEPARATE show under a new name. The show you started from is left as it "
             "was."),
        item(MenuAction::PackForTravel, "Pack Show for Travel…",
             "One zip with this show and every file it uses - media, crops and trims - to open it on another "
             "computer. Nothing is copied until you do this.",
             packable, "Save the show first."),
        item(MenuAction::UnpackTravelPack, "Unpack a Travel Pack…",
             "Opens a show packed on another computer. Its files go into your Media Library and the show into your "
             "Shows folder; nothing already here is overwritten.",
             !facts.travel_job_running),
        separator(),
        item(MenuAction::PreShow, "🩺 Pre-show…",
             "Which show, and is it ready — the picker and the show's own checks in one place. Opens by itself at "
             "launch."),
        item(MenuAction::ShowStructure, "🗺 Show Structure…",
             "Every layer and the Overlay it owns — where a name banner or lower third for that role lives."),
        item(MenuAction::ClearShowContent, "Clear This Show's Content…",
             "Clears this show's content and leaves the structure standing — everything you marked in Show Content "
             "stays, along with your placeholders, layers and layout. To start a SEPARATE show from this one, use "
             "Save Show As."),
        item(MenuAction::None, facts.show_name && !facts.show_name->empty()
                                   ? fmt::format("Current show: {}", *facts.show_name)
                                   : std::string("Current show: none")),
        item(MenuAction::ShowContent, "🗂 Show Content…",
             "Everything this show holds, in one list. Mark what comes back every show, and drop a labelled "
             "placeholder wherever this show's content still has to land."),
        item(MenuAction::CheckMedia, "⚠ Check Media…",
             "Re-checks that every file this show points at is still on this machine. Worth a look before a show — a "
             "missing file is a black shot with no warning otherwise."),
        separator(),
        item(MenuAction::Settings, "⚙ Settings…"),
    };
}

// The facts change only a few entries: the sample show, the update slot, the crash reports and the
// two that name the web site. The rest are fixed and stay enabled.
std::vector<MenuItem> help_menu_items(const HelpMenuFacts& facts) {
    std::vector<MenuItem> items;
    // Without a carried sample the entry stays in its place but disabled, and the last argument
    // explains why on hover.
    items.push_back(item(MenuAction::SampleShow, "🎬 Sample show",
                         "Opens a fresh copy of “Sunday Service”, a finished show to play with: eight cues, lyrics, a "
                         "lower third, music, a camera's place and a guest's. Nothing of yours is changed.",
                         facts.sample_show_carried, "This copy of Korvane has no sample show."));
    // HelpMenuFacts says nothing about the OBS connection, so this entry is enabled regardless and
    // its hover states the condition.
    items.push_back(item(MenuAction::WelcomeTour, "🎓 Take the tour",
                         "Five minutes on a show of its own: build a show, go live. Your shows stay as they are. "
                         "Korvane carries the tour; it runs once Korvane is connected to OBS."));
    items.push_back(separator());
    // One slot, two possible entries: a found version "2.1" gives "⬆ Update Available (2.1)…", no
    // version gives the manual check. The actions differ too, so the caller can tell them apart
    // without looking at the label.
    if (facts.update_version)
        items.push_back(item(MenuAction::UpdateAvailable, fmt::format("⬆ Update Available ({})…", *facts.update_version),
                             "A newer Korvane is out: what changed, and the download link. Never downloads or installs "
                             "anything on its own."));
    else
        items.push_back(item(MenuAction::CheckForUpdates, "🔄 Check for Updates…",
                             "Asks Korvane's update service which version is current. Never downloads or installs "
                             "anything on its own — replacing a running app's own files is how an install goes wrong "
                             "mid-show."));
    items.push_back(separator());
    items.push_back(item(MenuAction::ObsCrashLog, "🗒 Show OBS Crash Log…",
                         "Opens OBS's own log folder. The log for a crashed session simply stops mid-line, and it is "
                         "the file OBS support asks for."));
    // Three reports give "… (3)" and an enabled entry; zero gives "(none)" and a disabled one,
    // which has no tooltip because no disabled hover is passed.
    items.push_back(item(MenuAction::KorvaneCrashReport,
                         facts.crash_reports ? fmt::format("🗒 Show Korvane Crash Report… ({})", facts.crash_reports)
                                             : std::string("🗒 Show Korvane Crash Report… (none)"),
                         "Korvane's own crash files, written by its panic handler. Paths and personal details are "
                         "scrubbed before they are stored.",
                         facts.crash_reports > 0));
    items.push_back(item(MenuAction::StreamHealthReport, "📊 Stream Health Report…",
                         "What fell behind during this session, and which part of the machine it was — so the next "
                         "show can be set up for what this one actually managed."));
    items.push_back(separator());
    items.push_back(item(MenuAction::QuickStartGuide, "🚀 Quick Start Guide",
                         "Korvane's first steps, in a window of its own: it comes with Korvane, no internet needed."));
    // The address only fills the hover text here. The entry carries no target, so whoever handles
    // the action has to find the page, as user_manual_address does.
    items.push_back(item(MenuAction::UserManual, "📖 User Manual",
                         fmt::format("Opens the User Manual on {} in your browser: it needs the internet.", facts.web_site)));
    items.push_back(item(MenuAction::WebSite, "🌐 " + facts.web_site,
                         fmt::format("Opens {} in your browser: it needs the internet.", facts.web_site)));
    items.push_back(separator());
    items.push_back(item(MenuAction::ReportProblem, "📤 Report a Problem…",
                         "Opens Settings › Diagnostics, which packages the logs and machine details we would otherwise "
                         "have to ask you for."));
    return items;
}

}  // namespace app
