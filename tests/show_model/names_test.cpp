/*
 * Checks how free names are found for shots and groups, and what a copied shot takes from its
 * original. A name that is taken gets the next free number: a trailing number is counted on from,
 * and anything else gets " 2" added. Copying a shot uses the same naming, so the input name built
 * from it follows.
 */
#include "fixture.h"
#include "app/show/edited_copies.h"

namespace show_model_test {
namespace {

class Names : public ShowFixture {};

TEST_F(Names, UniqueShotNames) {
    struct Case {
        std::vector<std::string> taken;
        std::string base;
        std::string expected;
    } cases[] = {
        {{}, "  Cam  ", "Cam"},
        {{"Cam"}, " Cam ", "Cam 2"},
        {{"Cam", "Cam 2"}, "Cam", "Cam 3"},
        {{"Cam 2"}, "Cam 2", "Cam 3"},
        {{"Intro 9", "Intro 10"}, "Intro 9", "Intro 11"},
        {{"Take -3"}, "Take -3", "Take -3 2"},
        {{"Take +4"}, "Take +4", "Take 5"},
        {{"Take +"}, "Take +", "Take + 2"},
        {{"Take"}, "Take ", "Take 2"},  // names compare trimmed
        {{"Cam 4294967294"}, "Cam 4294967294", "Cam 4294967295"},
        // At the 32-bit limit the number is no longer counted on.
        {{"Cam 4294967295"}, "Cam 4294967295", "Cam 4294967295 2"},
        {{"Cam 4294967296"}, "Cam 4294967296", "Cam 4294967296 2"},
        {{"Cam 99999999999"}, "Cam 99999999999", "Cam 99999999999 2"},
        {{}, "   ", ""},
    };
    // Intro 9 shows that counting goes on past numbers in use: 10 is taken, so 11 is given. A sign
    // is read like a number's own, so +4 leads to 5, but a negative number counts as plain text. A
    // blank name stays empty and gets no number.
    for (const auto& c : cases) {
        app::edit_layer_copy(model, 0, [&](app::Layer& layer_copy) { layer_copy.shots.clear(); });
        // The leading spaces make the taken names differ from the base unless both are trimmed.
        for (const auto& name : c.taken) add(0, "  " + name);
        EXPECT_EQ(model.unique_shot_name(c.base), c.expected) << c.base;
    }
}

TEST_F(Names, UniqueGroupNames) {
    struct Case {
        std::vector<std::string> taken;
        std::string base;
        std::string expected;
    } cases[] = {
        {{}, "Group", "Group"},
        {{"Group"}, "Group", "Group 2"},
        {{"Group 2"}, "Group 2", "Group 3"},
        {{"Group 7", "Group 8"}, "Group 7", "Group 9"},
        {{"Group x"}, "Group x", "Group x 2"},
        {{"Group -3"}, "Group -3", "Group -3 2"},
        {{"Main + PiP"}, "Main + PiP", "Main + PiP 2"},
        {{"G 4294967295"}, "G 4294967295", "G 4294967295 2"},
    };
    for (const auto& c : cases) {
        model.set_layout_groups({});
        for (const auto& name : c.taken) model.add_group(app::LayoutGroup{.name = name});
        EXPECT_EQ(model.unique_group_name(c.base), c.expected) << c.base;
    }
}

// The scene item belongs to the original in OBS, so the copy must start without one, while
// shares_input is a setting and goes along. The input name is built from the new id and the new
// name, which keeps the two inputs apart.
TEST_F(Names, CopiesGetAFreeNameAFreshIdAndNoItems) {
    auto original = add(0, " Cam ", show::SourceType::Camera, "dev0");
    app::edit_shot_copy(model, 0, 0, [&](app::Shot& shot_copy) { shot_copy.item_a = 4; });
    app::edit_shot_copy(model, 0, 0, [&](app::Shot& shot_copy) { shot_copy.shares_input = true; });
    auto copy = model.copy_shot(at(0, 0));
    EXPECT_NE(copy.id, original.id);
    EXPECT_EQ(copy.name, "Cam 2");
    EXPECT_EQ(copy.input_name, shot::input_name(copy.id, "Cam 2"));
    EXPECT_FALSE(copy.item_a);
    EXPECT_TRUE(copy.shares_input);
}

}  // namespace
}  // namespace show_model_test
