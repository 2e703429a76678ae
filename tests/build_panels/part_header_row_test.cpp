// Properties' part header row: on air, the part's name, "✏" for the kinds that can change, and
// what the part is (a label, or "Content…" for an empty box).
#include "app/build/part_header_row.h"
#include "picture_panels/panel_frames.h"

#include <gtest/gtest.h>
#include <imgui.h>

using picture_panels_test::PanelFrames;
using K = show::SourceType;

// Draws the row once per set of facts and checks each mark both ways, present where it should be
// and absent elsewhere.
TEST(PartHeaderRow, OnAirNameChangeAndKindFollowTheBox) {
    struct Case {
        const char* what;
        app::ui::PartHeaderFacts facts;
        bool pencil;
        const char* kind;  // the label drawn, or "box_content" for the combo
    };
    // The part's own kind does not settle the label. K::Image reads "Image/Color" outside a box,
    // becomes the content combo in a box with no kind set, and gives way to "Camera" or "Guest"
    // when the last fact names one. That last fact also brings the pencil back, even for
    // K::BrowserSource, which has none as a plain web page.
    const Case cases[] = {
        {"a video", {false, true, K::Video, std::nullopt, std::nullopt}, true, "Video"},
        {"a picture", {true, true, K::Image, std::nullopt, std::nullopt}, true, "Image/Color"},
        {"a sound", {false, true, K::Audio, std::nullopt, std::nullopt}, false, "Audio"},
        {"a web page", {false, true, K::BrowserSource, std::nullopt, std::nullopt}, false, "Guest / Web Page"},
        {"changing not allowed", {false, false, K::Video, std::nullopt, std::nullopt}, false, "Video"},
        {"an empty box", {false, true, K::Image, std::string("Host"), std::nullopt}, false, "box_content"},
        {"a box for a camera", {false, true, K::Image, std::string("Host"), K::Camera}, true, "Camera"},
        {"a box for a guest", {false, true, K::Image, std::string("Guest 1"), K::BrowserSource}, true, "Guest"},
    };
    for (const auto& c : cases) {
        std::string name = "Wide";
        bool changed = false;
        app::ui::PartHeaderChoosers choosers;
        // The row only calls this; the flag shows that the click reached the caller's chooser.
        choosers.change = [&] { changed = true; };
        PanelFrames frames{[&] { app::ui::part_header_row(c.facts, name, choosers); }};
        frames.frame();
        EXPECT_EQ(frames.drawn.has("● On air"), c.facts.on_air) << c.what;
        EXPECT_TRUE(frames.drawn.has("This part's name")) << c.what;
        EXPECT_EQ(frames.drawn.has("✏"), c.pencil) << c.what;
        EXPECT_TRUE(frames.drawn.has(c.kind)) << c.what;
        // Without a pencil there is nothing to press, so the click is tried only where the button
        // was drawn.
        if (!c.pencil) continue;
        frames.frame({"✏"});
        EXPECT_TRUE(changed) << c.what << ": the panel's change chooser";
    }
}

TEST(PartHeaderRow, TheNameFieldEditsThePartsName) {
    std::string name = "Wide";
    // The choosers are left empty because this test presses nothing that would call one.
    PanelFrames frames{[&] { app::ui::part_header_row({false, true, K::Video, std::nullopt, std::nullopt}, name, {}); }};
    frames.frame();
    const auto* field = frames.drawn.find("This part's name");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->value, "Wide");
    // Typed text is taken up by the next frame, so name still holds "Wide" until that frame has
    // run.
    frames.drawn.type["This part's name"] = "Close";
    frames.frame();
    EXPECT_EQ(name, "Close");
}

// In a narrow Properties panel the name gives way: what the part is stays inside the row.
TEST(PartHeaderRow, WhatThePartIsStaysInANarrowRow) {
    struct Case {
        const char* what;
        app::ui::PartHeaderFacts facts;
    };
    const Case cases[] = {
        {"an empty box", {false, true, K::Image, std::string("Main"), std::nullopt}},
        {"a title", {false, true, K::Title, std::nullopt, std::nullopt}},
        {"a box for a camera", {false, true, K::Image, std::string("Host"), K::Camera}},
    };
    for (const auto& c : cases)
        for (const float width : {145.0f, 380.0f}) {
            std::string name = "A long part name";
            // Both are set inside the draw and compared after it, since ImGui's last item and
            // current window can be asked about only while the child is open.
            float right = 0, edge = 0;
            PanelFrames frames{[&] {
                // The child window gives the row an exact width. Its scrollbar is off, so a bar
                // cannot take part of that width and shift the edge.
                ImGui::BeginChild("##control", ImVec2(width, 26), false, ImGuiWindowFlags_NoScrollbar);
                app::ui::part_header_row(c.facts, name, {});
                // This is the right side of the last item submitted, so the check covers the kind
                // label or combo only as long as the row draws it last.
                right = ImGui::GetItemRectMax().x;
                // The content region is measured from the window's corner while the item's
                // rectangle is in screen coordinates; adding the window's position makes the two
                // comparable.
                edge = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
                ImGui::EndChild();
            }};
            frames.frame();
            // Half a unit is allowed for rounding in the layout.
            EXPECT_LE(right, edge + 0.5f) << c.what << " in " << width;
        }
}
