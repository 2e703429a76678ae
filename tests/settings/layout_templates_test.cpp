#include "settings/app_settings.h"
#include "settings/layout_templates.h"

#include <gtest/gtest.h>

using namespace settings;

TEST(LayoutTemplates, AreKeyedByNameAndPresetTogether) {
    Templates templates{{"Panel", "Duo", {}}, {"Wide", "Solo", {}}};
    show::LayoutTemplate panel{"Panel", "Solo", {show::TemplatePart{}}};
    EXPECT_FALSE(store_template(templates, panel)) << "the only Panel has another preset: appended";
    ASSERT_EQ(templates.size(), 3u);
    EXPECT_EQ(templates[0].preset, "Duo");

    panel.parts.push_back(show::TemplatePart{});
    EXPECT_TRUE(store_template(templates, panel));
    ASSERT_EQ(templates.size(), 3u);
    EXPECT_EQ(templates[2].parts.size(), 2u) << "replaced where it stands";

    auto solo = templates_for_preset(templates, "Solo");
    ASSERT_EQ(solo.size(), 2u);
    EXPECT_EQ(solo[0].first, 1u);
    EXPECT_EQ(solo[0].second->name, "Wide");
    EXPECT_EQ(solo[1].first, 2u);
    EXPECT_TRUE(templates_for_preset(templates, "solo").empty());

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
