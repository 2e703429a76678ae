#pragma once
// The File and Help menus as lists: each item's label, hover texts and whether it can be used
// now, decided from a few facts so the rules can be read (and tested) apart from the drawing.
#include "app/ui/maker_site.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

enum class MenuAction {
    // File
    NewShow,
    OpenShow,
    SaveShow,
    SaveShowAs,
    PackForTravel,
    UnpackTravelPack,
    PreShow,
    ShowStructure,
    ClearShowContent,
    ShowContent,
    CheckMedia,
    Settings,
    // Help
    SampleShow,
    WelcomeTour,
    UpdateAvailable,
    CheckForUpdates,
    ObsCrashLog,
    KorvaneCrashReport,
    StreamHealthReport,
    QuickStartGuide,
    UserManual,
    WebSite,
    ReportProblem,
    // Neither: a line of text, or a separator when the label is empty.
    None,
};

struct MenuItem {
    MenuAction action = MenuAction::None;
    std::string label;          // empty with MenuAction::None: a separator
    std::string hover;          // shown while the item can be used
    std::string disabled_hover; // shown while it can't; empty: none
    bool enabled = true;
    bool operator==(const MenuItem&) const = default;
};

struct FileMenuFacts {
    std::optional<std::string> show_name;  // none: the show has no name
    bool show_has_file = false;
    bool travel_job_running = false;
};

struct HelpMenuFacts {
    bool sample_show_carried = false;
    std::optional<std::string> update_version;  // an update was found
    std::size_t crash_reports = 0;
    std::string web_site;  // the maker's web address, shown in its item
};

// The online User Manual on the maker's web site (app/ui/maker_site.h).
std::string user_manual_address(const std::optional<std::string>& setting);

std::vector<MenuItem> file_menu_items(const FileMenuFacts& facts);
std::vector<MenuItem> help_menu_items(const HelpMenuFacts& facts);

}  // namespace app

namespace app {

// Draws the items as the open menu's buttons (separators as lines, a label as text) and answers
// the one clicked; the caller closes the menu.
std::optional<MenuAction> draw_menu_items(const std::vector<MenuItem>& items);

}  // namespace app
