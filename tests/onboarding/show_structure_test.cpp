// The open show's structure: names staged on Program and in Preview looked up in their own row,
// the outputs cut to four, the fallbacks without a show or a guest layout.
#include "app/show/show_structure.h"
#include "app/show/edited_copies.h"

#include "app/show/show_model.h"
#include "show_model/fixture.h"

#include <gtest/gtest.h>

namespace {

using show::SourceType;

struct StructureShow {
    testing_support::RecordingShotObs obs;
    show_model_test::RecordingServices services;
    app::ShowModel model{obs, services};

    StructureShow() {
        model.set_layers(app::ShowModel::default_layers());
        model.ensure_layer_count(3);
        for (std::size_t row = 0; row < model.layers.size(); ++row)
            app::edit_layer_copy(model, row, [](app::Layer& layer) { layer.shots.clear(); });
    }
    const app::Shot& add(std::size_t row, const std::string& name) {
        model.add_shot(row, app::Shot::make(name, SourceType::Image, "/pictures/" + name + ".png"));
        return model.layers.at(row).shots.back();
    }
};

}  // namespace

TEST(ShowStructure, RowsNameWhatIsStagedInTheirOwnRow) {
    StructureShow s;
    const auto host = s.add(0, "Host cam");
    s.add(0, "Wide");
    const auto logo = s.add(1, "Logo");
    s.model.put_on_program(0, host.id);
    s.model.put_in_preview(0, host.id);
    // Preview's slot of row 1 names a shot no longer in that row: no name.
    s.model.put_in_preview(1, app::ShotId::new_v4());
    // Row 2's Program slot holds row 1's shot: it is not in row 2, so no name either.
    s.model.put_on_program(2, logo.id);

    const auto structure = app::show_structure({"Morning", std::nullopt, false, false, {}}, s.model);
    ASSERT_EQ(structure.layers.size(), 3u);
    EXPECT_EQ(structure.layers[0].detail, "2 shots");
    EXPECT_EQ(structure.layers[0].on_program, "Host cam");
    EXPECT_EQ(structure.layers[0].in_preview, "Host cam");
    EXPECT_EQ(structure.layers[1].detail, "Logo");
    EXPECT_EQ(structure.layers[1].in_preview, std::nullopt);
    EXPECT_EQ(structure.layers[2].detail, "empty");
    EXPECT_EQ(structure.layers[2].on_program, std::nullopt);
    EXPECT_EQ(structure.show_line, "Morning");
    EXPECT_EQ(structure.layout_line, "no guest layout applied");
    EXPECT_EQ(structure.note, "No guest layout applied yet, so no overlays are reserved.");
}

TEST(ShowStructure, OutputsAndFallbacks) {
    StructureShow s;
    const struct {
        bool stream, record;
        std::vector<std::string> others;
        std::vector<std::string> listed;
    } cases[] = {
        {false, false, {}, {"No outputs"}},
        {true, false, {}, {"Stream"}},
        {false, true, {"replay buffer"}, {"Record", "replay buffer"}},
        {true, true, {"a", "b", "c", "d", "e"}, {"Stream", "Record", "a", "b"}},
        {false, false, {"a", "b", "c", "d", "e"}, {"a", "b", "c", "d"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::show_structure({std::nullopt, std::nullopt, c.stream, c.record, c.others}, s.model).outputs,
                  c.listed);

    const auto none = app::show_structure({}, s.model);
    EXPECT_EQ(none.show_line, "No show open");
    const auto laid_out = app::show_structure({"Morning", 0, false, false, {}}, s.model);
    EXPECT_EQ(laid_out.layout_line, app::guest_layouts()[0].name);
    EXPECT_FALSE(laid_out.note);
    EXPECT_TRUE(laid_out.is_loaded);
}
