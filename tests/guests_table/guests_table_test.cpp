// The guests table drawn headless: its columns, its buttons and their reasons, and the one action
// a frame that a click gives.
#include "app/ui/table_cells.h"
#include "app/ui/widgets.h"
#include "app/guests/guests_table.h"
#include "ui/headless.h"

#include <gtest/gtest.h>
#include <imgui.h>

using namespace guests_table;
using Kind = GuestTableAction::Kind;

namespace {

// Draws the table in a headless ImGui frame with a recorder installed, which both collects the
// drawn items and carries the labels to press. A test builds its rows, passes them through one
// call of the frame helper, then looks up items by label and kind and compares the single action
// returned. The tests of renaming, of row building and of status looks call their functions
// directly and draw nothing. The ImGui context is made once, inside the frame helper, so a test
// that drives ImGui itself has to call that helper first.
struct Drawn {
    app::ui::Recorder items;
    std::optional<GuestTableAction> action;
};

// One frame with the table in a window; `press` names buttons to click.
Drawn frame(const std::vector<GuestRow>& rows, std::set<std::string> press = {},
            std::optional<std::string> admit_unavailable = std::nullopt) {
    // A static initialised by a lambda, so the context is created on the first call only and every
    // later frame reuses it.
    static bool made = [] {
        headless::create_context(900, 600);
        return true;
    }();
    (void)made;
    Drawn drawn;
    drawn.items.press = std::move(press);
    app::ui::set_recorder(&drawn.items);
    ImGui::GetIO().DeltaTime = 1.0f / 30.0f;
    ImGui::NewFrame();
    ImGui::SetNextWindowSize({600, 400});
    ImGui::Begin("Guests");
    drawn.action = show(rows, std::nullopt, admit_unavailable, std::nullopt);
    ImGui::End();
    ImGui::Render();
    // The recorder points into the local `drawn`, so it is taken away before returning; left set,
    // later drawing would write through a dangling pointer.
    app::ui::set_recorder(nullptr);
    return drawn;
}

// Usage and place stay empty unless a test sets them. With the default `in_lineup` an InRoom row
// offers "→ Live"; passing true takes that button away.
GuestRow row(std::string id, GuestRowStatus status, bool in_lineup = false) {
    GuestRow r;
    r.stream_id = id;
    r.label = "Name " + id;
    r.status = status;
    r.in_lineup = in_lineup;
    return r;
}

TEST(GuestsTable, TheActionColumnAndItsButtons) {
    const std::vector<GuestRow> quiet{row("a", GuestRowStatus::NotHere), row("b", GuestRowStatus::InRoom, true)};
    EXPECT_FALSE(has_action_column(quiet));
    auto drawn = frame(quiet);
    EXPECT_FALSE(drawn.items.has("Admit"));
    EXPECT_FALSE(drawn.items.has("→ Live"));
    EXPECT_TRUE(drawn.items.has("● Not here"));
    EXPECT_TRUE(drawn.items.has("● In room"));

    // One row for each button: the waiting guest brings Admit, the guest in the room but outside
    // the lineup brings "→ Live". Either label occurs once, so a press by label is unambiguous.
    const std::vector<GuestRow> busy{row("w", GuestRowStatus::Waiting), row("r", GuestRowStatus::InRoom)};
    EXPECT_TRUE(has_action_column(busy));
    drawn = frame(busy, {}, std::string(admit_full_reason));
    const auto* admit = drawn.items.find("Admit", "button");
    ASSERT_TRUE(admit);
    EXPECT_FALSE(admit->enabled);
    EXPECT_EQ(admit->hover, admit_full_reason);
    const auto* live = drawn.items.find("→ Live", "button");
    ASSERT_TRUE(live);
    EXPECT_TRUE(live->enabled);

    // A click on a button of a row that is not selected gives its action, not Select.
    drawn = frame(busy, {"Admit"});
    EXPECT_EQ(drawn.action, (GuestTableAction{Kind::Admit, "w", {}}));
    drawn = frame(busy, {"→ Live"});
    EXPECT_EQ(drawn.action, (GuestTableAction{Kind::IntoLive, "r", {}}));
    // The same press as above, but with a reason why admitting is unavailable: the disabled button
    // must swallow it.
    drawn = frame(busy, {"Admit"}, std::string(admit_full_reason));
    EXPECT_EQ(drawn.action, std::nullopt);
}

TEST(GuestsTable, TheInUseCell) {
    auto used = row("u", GuestRowStatus::InRoom, true);
    // Read against the texts below: 2 gives "L2", the 1 gives "+1" or "1 more shot", and the last
    // 2 reads as live, where a 1 reads as staged.
    used.usage = Usage{2, "", 1, 2};
    used.place = "Spotlight";  // the usage wins over the place
    auto invited = row("i", GuestRowStatus::NotHere);
    invited.place = "Spotlight";
    auto drawn = frame({used, invited, row("n", GuestRowStatus::NotHere)});
    const auto* link = drawn.items.find("L2 +1", "selectable");
    ASSERT_TRUE(link);
    EXPECT_EQ(link->hover, "Layer 2 (and 1 more shot), live · click to open it");
    EXPECT_EQ(drawn.action, std::nullopt);
    EXPECT_EQ(frame({used}, {"L2 +1"}).action, (GuestTableAction{Kind::OpenUse, "u", {}}));
    EXPECT_TRUE(drawn.items.has("→ Spotlight"));
    // The dash comes from row n, which has neither a usage nor a place.
    EXPECT_TRUE(drawn.items.has("—"));
    EXPECT_EQ(usage_text(*used.usage), "Layer 2 (and 1 more shot), live");
    EXPECT_EQ(usage_text({std::nullopt, "Spotlight", 3, 1}), "Spotlight (and 3 more shots), staged");
    EXPECT_EQ(usage_short_text({std::nullopt, "Spotlight", 0, 0}), "Spotlight");
}

// The Library's and feeds' badge has nowhere to open: its place is plain text, and a press on it
// asks for nothing.
TEST(GuestsTable, ABadgeWithoutALinkPromisesNoClick) {
    // When this test runs alone, no other test has made the ImGui context, and NewFrame below
    // would have none to work on.
    frame({});  // the context
    app::ui::Recorder items;
    items.press = {"L3 +2"};
    app::ui::set_recorder(&items);
    ImGui::NewFrame();
    ImGui::Begin("Library");
    const bool clicked = app::ui::usage_badge_body({1, "L3 +2", "Intro · Layer 3, staged (and 2 more shots)"});
    ImGui::End();
    ImGui::Render();
    app::ui::set_recorder(nullptr);
    EXPECT_FALSE(clicked);
    const auto* place = items.find("L3 +2", "text");
    ASSERT_TRUE(place);
    EXPECT_EQ(place->hover, "Intro · Layer 3, staged (and 2 more shots)");
}

TEST(GuestsTable, RenameTakesTheTrimmedNewName) {
    // Trimming comes before the comparison: " Ann " becomes the old name and "   " becomes empty,
    // and both mean no rename.
    const std::vector<std::tuple<std::string, std::string, std::optional<std::string>>> cases = {
        {"Ann", "Anna", "Anna"},
        {"Ann", "  Anna  ", "Anna"},
        {"Ann", "Ann", std::nullopt},
        {"Ann", " Ann ", std::nullopt},
        {"Ann", "   ", std::nullopt},
    };
    for (const auto& [label, edited, chosen] : cases) EXPECT_EQ(rename_choice(label, edited), chosen) << edited;
}

TEST(GuestsTable, RowsOfTheGuestsTab) {
    const std::vector<guests::Guest> list{{"a", "Ann"}, {"w", "Walt"}, {"b", "Bo"}, {"c", "Cy"}};
    // Guest a has four uses. Layers 2 and 3 share the highest last value, 2, and the later one
    // wins; layer 4 comes after them but holds only 1. The extra count is worked out anew, 4 uses
    // - 1 = 3, so layer 3's own 5 is dropped, as is the 4 of b's single use.
    const std::vector<std::pair<std::string, Usage>> uses{
        {"a", {1, "", 0, 1}}, {"a", {2, "", 0, 2}}, {"a", {3, "", 5, 2}}, {"a", {4, "", 0, 1}}, {"b", {7, "", 4, 0}}};
    const auto rows = guest_tab_rows({{"w", "Walt waiting"}}, list, {"a", "w"}, uses);
    // Four rows, not five: w is both waiting and a listed guest, and appears once, at the top,
    // with the waiting entry's label. Waiting also wins over being among the ids in the room.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].label, "Walt waiting");
    EXPECT_EQ(rows[0].status, GuestRowStatus::Waiting);
    EXPECT_FALSE(rows[0].usage);
    EXPECT_EQ(rows[1].stream_id, "a");
    EXPECT_EQ(rows[1].status, GuestRowStatus::InRoom);
    EXPECT_EQ(rows[1].usage, (Usage{3, "", 3, 2}));  // the last live use, and its three others
    EXPECT_EQ(rows[2].status, GuestRowStatus::NotHere);
    EXPECT_EQ(rows[2].usage, (Usage{7, "", 0, 0}));
    EXPECT_FALSE(rows[3].usage);
    EXPECT_FALSE(rows[3].in_lineup);
    EXPECT_FALSE(rows[3].place);
}

TEST(GuestsTable, StatusLooks) {
    // The text and tooltip are C strings, so STREQ compares their characters; EXPECT_EQ would
    // compare pointers.
    EXPECT_STREQ(status_look(GuestRowStatus::Waiting).text, "Waiting");
    EXPECT_EQ(status_look(GuestRowStatus::Waiting).r, 250);
    EXPECT_STREQ(status_look(GuestRowStatus::InRoom).tooltip, "Connected to the show room now.");
    EXPECT_EQ(status_look(GuestRowStatus::NotHere).g, 140);
}

}  // namespace
