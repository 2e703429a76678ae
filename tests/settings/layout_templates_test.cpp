/*
 * Checks stored layout templates through their whole path: storing, filtering and deleting them in
 * a list, reading them from settings JSON, making one from a layout group, and applying template
 * parts back to a group. Templates carry arrangement but no shots, so applying one has to find the
 * group's matching parts and leave their shots alone. The helpers below build group parts with
 * everything but the role at its default.
 */
#include "settings/app_settings.h"
#include "settings/layout_templates.h"
#include "show_records/template_parts.h"

#include <gtest/gtest.h>

using namespace settings;

TEST(LayoutTemplates, AreKeyedByNameAndPresetTogether) {
    Templates templates{{"Panel", "Duo", {}}, {"Wide", "Solo", {}}};
    show::LayoutTemplate panel{"Panel", "Solo", {show::TemplatePart{}}};
    // The return value tells a replacement (true) from an append (false). Name and preset must
    // both match, so Panel with Solo does not overwrite Panel with Duo.
    EXPECT_FALSE(store_template(templates, panel)) << "the only Panel has another preset: appended";
    ASSERT_EQ(templates.size(), 3u);
    EXPECT_EQ(templates[0].preset, "Duo");

    panel.parts.push_back(show::TemplatePart{});
    EXPECT_TRUE(store_template(templates, panel));
    ASSERT_EQ(templates.size(), 3u);
    EXPECT_EQ(templates[2].parts.size(), 2u) << "replaced where it stands";

    auto solo = templates_for_preset(templates, "Solo");
    ASSERT_EQ(solo.size(), 2u);
    // The first of each pair is the position in the full list, not in the filtered one: Wide is at
    // 1 and the appended Panel at 2. That makes it usable as the index for delete_template.
    EXPECT_EQ(solo[0].first, 1u);
    EXPECT_EQ(solo[0].second->name, "Wide");
    EXPECT_EQ(solo[1].first, 2u);
    EXPECT_TRUE(templates_for_preset(templates, "solo").empty());

    // Deleting index 1 moves the Solo Panel from 2 down to 1. Index 2 is then past the end, and
    // the second delete returns nothing, so positions fetched before a deletion must not be reused
    // after it.
    EXPECT_EQ(delete_template(templates, 1)->name, "Wide");
    EXPECT_EQ(templates.size(), 2u);
    EXPECT_EQ(templates[1].name, "Panel");
    EXPECT_FALSE(delete_template(templates, 2));
}

TEST(LayoutTemplates, ASettingsFileWithoutThemReadsAnEmptyList) {
    auto settings = read_app_settings(R"({"layout_templates": [{"name": "P", "preset": "Solo"}]})");
    ASSERT_TRUE(settings) << settings.error();
    ASSERT_EQ(settings->layout_templates.size(), 1u);
    EXPECT_TRUE(settings->layout_templates[0].parts.empty());
    EXPECT_TRUE(read_app_settings("{}")->layout_templates.empty());
}

namespace {

app::GroupPart part_of(show::LayoutPart part) {
    app::GroupPart made;
    made.part = std::move(part);
    return made;
}

show::Placement full_screen() {
    // Built from JSON text, the form settings are read from. The check is an EXPECT because
    // gtest's ASSERT macros need a function returning void; on a failed parse a default placement
    // is returned instead.
    auto placement = json::from_text<show::Placement>(R"("Fullscreen")");
    EXPECT_TRUE(placement) << placement.error();
    return placement ? *placement : show::Placement{};
}

}  // namespace

TEST(LayoutTemplates, AGroupsArrangementWithoutItsShots) {
    app::LayoutGroup group;
    group.name = "Panel";
    group.preset = "Solo";
    app::GroupPart host = part_of(show::LayoutPart::Host{});
    host.shot = app::ShotId::new_v4();
    host.placement = full_screen();
    host.portrait_pan = {0.25f, -0.5f};
    // The second part has neither shot nor placement, and its number 2 has to come through
    // unchanged although it is the first guest in the group.
    group.parts = {host, part_of(show::LayoutPart::Guest{2})};
    auto made = template_from_group(group);
    EXPECT_EQ(made.name, "Panel");
    EXPECT_EQ(made.preset, "Solo");
    ASSERT_EQ(made.parts.size(), 2u);
    EXPECT_EQ(made.parts[0].placement, host.placement);
    EXPECT_EQ(made.parts[0].portrait_pan, (std::array<float, 2>{0.25f, -0.5f}));
    EXPECT_EQ(made.parts[1].part, (show::LayoutPart{show::LayoutPart::Guest{2}}));
    EXPECT_TRUE(template_from_group(app::LayoutGroup{}).parts.empty());
}

TEST(LayoutTemplates, ApplyingReachesPartsByRoleAndNumber) {
    app::LayoutGroup group;
    app::GroupPart host = part_of(show::LayoutPart::Host{});
    host.shot = app::ShotId::new_v4();
    host.placement = full_screen();
    app::GroupPart guest1 = part_of(show::LayoutPart::Guest{1});
    guest1.shot = app::ShotId::new_v4();
    guest1.placement = full_screen();
    group.parts = {host, guest1};

    show::TemplatePart template_host;  // no placement: takes it away
    template_host.part = show::LayoutPart::Host{};  // no placement: takes the group's away
    template_host.in_portrait = false;
    show::TemplatePart template_guest2;
    template_guest2.part = show::LayoutPart::Guest{2};
    template_guest2.placement = full_screen();
    template_guest2.portrait_gap = show::GapFill::Black;
    // The host role finds part 0 and overwrites its placement and portrait flag. Guest 2 finds no
    // match, since guest 1 differs in number, so a third part is appended, without a shot because
    // the template has none to give.
    layout_shot::apply_template_parts({template_host, template_guest2}, group);

    ASSERT_EQ(group.parts.size(), 3u);
    EXPECT_EQ(group.parts[0].placement, std::nullopt);
    EXPECT_FALSE(group.parts[0].in_portrait);
    EXPECT_EQ(group.parts[0].shot, host.shot) << "the part keeps its shot";
    EXPECT_EQ(group.parts[1].placement, guest1.placement) << "guest 1 is not guest 2";
    EXPECT_EQ(group.parts[2].part, (show::LayoutPart{show::LayoutPart::Guest{2}}));
    EXPECT_EQ(group.parts[2].shot, std::nullopt);
    EXPECT_EQ(group.parts[2].banner, std::nullopt);
    EXPECT_EQ(group.parts[2].portrait_gap, show::GapFill::Black);

    // Two template parts of the same role land on the same part; the later one wins.
    show::TemplatePart again = template_host;
    again.in_portrait = true;
    // The group already has a host, so its size stays 3. The first part sets in_portrait to false
    // and the second sets it back to true.
    layout_shot::apply_template_parts({template_host, again}, group);
    EXPECT_EQ(group.parts.size(), 3u);
    EXPECT_TRUE(group.parts[0].in_portrait);

    auto before = group.parts.size();
    layout_shot::apply_template_parts({}, group);
    EXPECT_EQ(group.parts.size(), before) << "a template without parts changes nothing";
}
