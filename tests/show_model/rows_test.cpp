/*
 * Checks what happens to a show's rows when they are added, deleted, tagged and stacked, and how
 * the rest of the model follows. The Rows tests begin with the three rows of a new show, change a
 * row through edit_layer_copy and then question the model, so the first row a test pushes has
 * index 3 unless it empties the list first. Deleting reaches furthest: later indices shift, and
 * groups, selection, both stagings and OBS have to follow. The closing test needs no model and
 * checks the captions of single shots.
 */
#include "fixture.h"
#include "app/show/edited_copies.h"

namespace show_model_test {
namespace {

class Rows : public ShowFixture {
protected:
    // Copies the names in row order, so one comparison covers the number of rows, their order and
    // their names.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& layer : model.layers) out.emplace_back(layer.name_text());
        return out;
    }
    // Preview and program keep one entry per row, matched by index, so adding or deleting a row
    // must resize both. This compares the sizes, not what the entries hold.
    void expect_stagings_aligned() {
        EXPECT_EQ(model.preview().rows.size(), model.layers.size());
        EXPECT_EQ(model.program().rows.size(), model.layers.size());
    }
};

TEST_F(Rows, ANewShowHasThreeRowsAndNewRowsStackBehind) {
    EXPECT_EQ(names(), (std::vector<std::string>{"Layer 1", "Badge", "Audio"}));
    EXPECT_EQ(model.layers[0].priority, 3);
    EXPECT_EQ(model.layers[1].priority, 2);
    EXPECT_EQ(model.layers[2].priority, 1);
    model.push_layer();
    EXPECT_EQ(model.layers[3].name_text(), "Layer 4");
    EXPECT_EQ(model.layers[3].priority, 0);
    expect_stagings_aligned();

    // A new row goes one below the lowest priority of all rows, not below that of the last row:
    // here row 0 holds the minimum while the last row holds 0. One less than the minimum would
    // overflow, so the new row shares that value.
    app::edit_layer_copy(model, 0, [&](app::Layer& layer_copy) {
        layer_copy.priority = std::numeric_limits<std::int64_t>::min();
    });
    model.push_layer();
    EXPECT_EQ(model.layers.back().priority, std::numeric_limits<std::int64_t>::min());
}

TEST_F(Rows, AudioAndBadgeRowsAreNamedByCount) {
    model.add_audio_layer();
    EXPECT_EQ(model.layers.back().name_text(), "Audio 2");
    EXPECT_TRUE(model.layers.back().audio);
    model.add_badge_layer();
    EXPECT_EQ(model.layers.back().name_text(), "Badge 2");
    // With no rows left to count or to go below, numbering starts over: the plain row gets
    // priority -1, as if the lowest were 0, and the first audio row is called "Audio" without a
    // number.
    model.set_layers({});
    model.push_layer();
    model.add_audio_layer();
    EXPECT_EQ(model.layers.back().name_text(), "Audio");
    EXPECT_EQ(model.layers[0].priority, -1);
}

TEST_F(Rows, DeletingRenumbersOnlyPlainLayerNames) {
    model.set_layers({});
    // Just the names made of "Layer " and a number are renumbered. "Layer 2b" has a letter after
    // the digit and "Layer " has no digit, so both count as the user's own names, like "Intro".
    for (auto name : {"Layer 1", "Layer 2", "Layer 3", "Intro", "Layer 2b", "Layer "}) {
        model.push_layer();
        app::edit_layer_copy(model, model.layers.size() - 1, [&](app::Layer& layer_copy) { layer_copy.name = name; });
    }
    // Index 1 is "Layer 2". The old "Layer 3" moves up to index 1 and takes the name "Layer 2".
    model.delete_layer(1);
    EXPECT_EQ(names(), (std::vector<std::string>{"Layer 1", "Layer 2", "Intro", "Layer 2b", "Layer "}));
    expect_stagings_aligned();
}

TEST_F(Rows, TheLastRowIsNeverDeleted) {
    model.set_layers({});
    model.push_layer();
    model.delete_layer(0);
    // An index past the end must leave the rows as they are too.
    model.delete_layer(5);
    EXPECT_EQ(model.layers.size(), 1u);
}

TEST_F(Rows, DeletingOneBadgeRowDeletesThemAll) {
    model.add_badge_layer();
    model.add_badge_layer();
    ASSERT_EQ(model.badge_rows().size(), 3u);
    // The badge rows are at 1, 3 and 4, on both sides of the audio row. Removing them shifts
    // indices on the way, yet "Layer 1" and "Audio" have to survive.
    model.delete_layer(4);
    EXPECT_TRUE(model.badge_rows().empty());
    EXPECT_EQ(names(), (std::vector<std::string>{"Layer 1", "Audio"}));
    expect_stagings_aligned();
}

TEST_F(Rows, NameBandRowsAreRefusedWithAnError) {
    for (int i = 0; i < 6; ++i) {
        model.push_layer();
        app::edit_layer_copy(model, model.layers.size() - 1, [&](app::Layer& layer_copy) {
            layer_copy.group = "Overlays";
        });
    }
    // The six "Overlays" rows at 3 to 8 become the name band once the structure starts at 3, so
    // row 5 lies inside it. The refusal leaves the row count alone and posts exactly one status,
    // marked as an error.
    model.place_structure_at(3);
    const auto before = model.layers.size();
    model.delete_layer(5);
    EXPECT_EQ(model.layers.size(), before);
    ASSERT_EQ(services.statuses.size(), 1u);
    EXPECT_EQ(services.statuses[0].text,
              "That layer holds a person's name banner, part of the layout: it can't be deleted.");
    EXPECT_TRUE(services.statuses[0].error);
    // A row before the structure moves it up.
    model.delete_layer(0);
    EXPECT_EQ(model.structure_start(), 2u);
}

TEST_F(Rows, DeletingARowDropsItsShotsFromGroupsAndOBS) {
    // The title is held by value, so its id and input name can still be compared after the row and
    // its shot are gone.
    auto title = add(0, "Title");
    app::edit_shot_copy(model, 0, 0, [&](app::Shot& shot_copy) { shot_copy.item_a = 7; });
    app::edit_shot_copy(model, 0, 0, [&](app::Shot& shot_copy) { shot_copy.item_b = 8; });
    put_on_air(0, title.id);
    model.add_group(app::LayoutGroup{.name = "G", .parts = {app::GroupPart{.shot = title.id}}, .layer = 2});
    // Selection and group both point at row 2, behind the row to be deleted, so both must come out
    // pointing at row 1. The group and its part stay; the part merely loses its shot.
    model.select_shot(2, 0);
    model.delete_layer(0);
    EXPECT_FALSE(model.layout_groups[0].parts[0].shot);
    EXPECT_EQ(model.layout_groups[0].layer, 1u);
    EXPECT_EQ(model.selection(), app::BuildSelection::of_shot(1, 0));
    // One call is expected although the shot has both item_a and item_b set: the removal goes by
    // shot, not by item.
    ASSERT_EQ(obs.calls_of("remove_shot").size(), 1u);
    EXPECT_EQ(obs.calls_of("remove_shot")[0]->input, title.input_name);
    EXPECT_FALSE(model.program().holds(title.id));
}

TEST_F(Rows, AGroupRowTakesItsCustomPartRowsAlong) {
    // The row field ties custom part rows to their group row. Rows 3 and 4 carry 1 like row 0 and
    // go with it, while row 5 carries 2 and stays. Part names count within one number, which is
    // why the survivor is "Part 1" and not "Part 3".
    app::edit_layer_copy(model, 0, [&](app::Layer& layer_copy) { layer_copy.row = 1; });
    model.add_custom_part_layer(1);
    model.add_custom_part_layer(1);
    model.add_custom_part_layer(2);
    EXPECT_EQ(model.layers[4].name_text(), "Part 2");
    model.delete_layer(0);
    EXPECT_EQ(names(), (std::vector<std::string>{"Badge", "Audio", "Part 1"}));
    // The number is a key and not an index, so it stays 2 although the row itself has moved from 5
    // to 2.
    EXPECT_EQ(model.layers[2].row, 2u);
}

TEST_F(Rows, CustomRowsPlayCustomPartsInRowOrder) {
    for (int i = 0; i < 3; ++i) {
        model.push_layer();
        app::edit_layer_copy(model, model.layers.size() - 1, [&](app::Layer& layer_copy) {
            layer_copy.group = "Show Custom";
        });
    }
    // The first custom row plays the plain Custom part and numbering starts with 2 for the second.
    // A plain row and an index past the end have no part.
    EXPECT_EQ(model.layer_layout_part(3), (app::RowPart{show::LayoutPart::Custom{}, false}));
    EXPECT_EQ(model.layer_layout_part(4), (app::RowPart{show::LayoutPart::CustomN{2}, false}));
    EXPECT_EQ(model.layer_layout_part(5), (app::RowPart{show::LayoutPart::CustomN{3}, false}));
    EXPECT_FALSE(model.layer_layout_part(0));
    EXPECT_FALSE(model.layer_layout_part(99));

    // Deleting the first custom row renumbers the groups' custom parts.
    model.add_group(app::LayoutGroup{
        .name = "G",
        .parts = {app::GroupPart{.part = show::LayoutPart::Custom{}}, app::GroupPart{.part = show::LayoutPart::CustomN{2}},
                  app::GroupPart{.part = show::LayoutPart::CustomN{3}}, app::GroupPart{.part = show::LayoutPart::Title{}}}});
    // The group follows the rows: its list goes from Custom, 2, 3, Title to Custom, 2, Title.
    // Parts that are not custom keep their place in the order.
    model.delete_layer(3);
    const auto& parts = model.layout_groups[0].parts;
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].part, show::LayoutPart(show::LayoutPart::Custom{}));
    EXPECT_EQ(parts[1].part, show::LayoutPart(show::LayoutPart::CustomN{2}));
    EXPECT_EQ(parts[2].part, show::LayoutPart(show::LayoutPart::Title{}));
}

TEST_F(Rows, NameBandRowsPlayTheirPersonsPart) {
    for (int i = 0; i < 7; ++i) {
        model.push_layer();
        app::edit_layer_copy(model, model.layers.size() - 1, [&](app::Layer& layer_copy) {
            layer_copy.group = "Overlays";
        });
    }
    EXPECT_FALSE(model.layer_layout_part(3));  // no structure yet
    model.place_structure_at(3);
    // The part follows from the distance to the start of the structure: row 3 is at 0 and plays
    // the host, row 5 at 2 the second guest, row 8 at 5 the screen. Row 9 is a seventh "Overlays"
    // row, beyond the band, and gets nothing. The flag is true here and false for custom rows.
    EXPECT_EQ(model.layer_layout_part(3), (app::RowPart{show::LayoutPart::Host{}, true}));
    EXPECT_EQ(model.layer_layout_part(5), (app::RowPart{show::LayoutPart::Guest{2}, true}));
    EXPECT_EQ(model.layer_layout_part(8), (app::RowPart{show::LayoutPart::Screen{}, true}));
    EXPECT_FALSE(model.layer_layout_part(9));
}

TEST_F(Rows, Tags) {
    model.set_layers({});
    for (auto name : {"Layer 1", "Live guests", "Layer 2", "Live guests"}) {
        model.push_layer();
        app::edit_layer_copy(model, model.layers.size() - 1, [&](app::Layer& layer_copy) { layer_copy.name = name; });
    }
    app::edit_layer_copy(model, 3, [&](app::Layer& layer_copy) { layer_copy.audio = true; });
    model.push_layer();
    app::edit_layer_copy(model, model.layers.size() - 1, [&](app::Layer& layer_copy) {
        layer_copy.group = "Show Title";
    });
    EXPECT_EQ(model.layer_tag(0), "G1");
    EXPECT_EQ(model.layer_tag(1), "Live");
    // The live guests row shows "Live" but still uses up a number, so the next plain row is G3 and
    // not G2.
    EXPECT_EQ(model.layer_tag(2), "G3");
    // Audio outranks the name: this row is also called "Live guests" but is tagged as the first
    // audio row.
    EXPECT_EQ(model.layer_tag(3), "A1");
    EXPECT_FALSE(model.layer_tag(4));
    EXPECT_FALSE(model.layer_tag(5));
    // A row that changes kind after the tags were asked is counted anew, and so are those after it.
    app::edit_layer_copy(model, 2, [&](app::Layer& layer_copy) { layer_copy.audio = true; });
    EXPECT_EQ(model.layer_tag(0), "G1");
    EXPECT_EQ(model.layer_tag(2), "A1");
    EXPECT_EQ(model.layer_tag(3), "A2");
}

TEST_F(Rows, StackBands) {
    app::Layer row;
    auto shot = app::Shot::make("x", show::SourceType::Title, "");
    // The shot may be null, in which case the row alone decides. The shot's custom_stack matters
    // just for "Show Custom" rows, which without a shot go in front of people.
    EXPECT_EQ(app::layer_stack_band(row, nullptr), app::StackBand::OwnRows);
    row.group = "Show Custom";
    EXPECT_EQ(app::layer_stack_band(row, nullptr), app::StackBand::CustomInFrontOfPeople);
    shot.custom_stack = show::CustomStack::BehindPeople;
    EXPECT_EQ(app::layer_stack_band(row, &shot), app::StackBand::CustomBehindPeople);
    shot.custom_stack = show::CustomStack::InFrontOfTitles;
    EXPECT_EQ(app::layer_stack_band(row, &shot), app::StackBand::CustomInFrontOfTitles);
    // The shot still asks to be in front of titles, but the row's group wins.
    row.group = "Show Background";
    EXPECT_EQ(app::layer_stack_band(row, &shot), app::StackBand::Background);
    row.group = "Show Lower Third";
    EXPECT_EQ(app::layer_stack_band(row, nullptr), app::StackBand::Titles);
    row.group = "Overlays";
    EXPECT_EQ(app::layer_stack_band(row, nullptr), app::StackBand::People);
    // With the group cleared, the host role is enough to put the row among the people.
    row.group.reset();
    row.role = show::LayerRole::Host{};
    EXPECT_EQ(app::layer_stack_band(row, nullptr), app::StackBand::People);
}

TEST_F(Rows, TheCurrentShotPrefersPreviewThenProgramThenTheFirst) {
    auto a = add(0, "A");
    auto b = add(0, "B");
    auto c = add(0, "C");
    EXPECT_EQ(model.staged_shot_index(0), 0u);
    put_on_air(0, b.id);
    EXPECT_EQ(model.staged_shot_index(0), 1u);
    put_in_preview(0, c.id);
    EXPECT_EQ(model.staged_shot_index(0), 2u);
    // An empty row and a row that does not exist both give no index.
    EXPECT_FALSE(model.staged_shot_index(1));
    EXPECT_FALSE(model.staged_shot_index(9));
}

TEST_F(Rows, EnsureCustomLayersSettlesOneAboveTheFilledParts) {
    app::edit_layer_copy(model, 0, [&](app::Layer& layer_copy) { layer_copy.row = 1; });
    auto s1 = app::ShotId::new_v4();
    auto s2 = app::ShotId::new_v4();
    model.add_group(app::LayoutGroup{
        .name = "Group",
        .parts = {app::GroupPart{.part = show::LayoutPart::Custom{}, .shot = s1},
                  app::GroupPart{.part = show::LayoutPart::CustomN{2}, .shot = s2}},
        .layer = 0});
    // Two filled parts plus one spare make three rows. The repeated calls show that the count
    // settles there: a spare row without a shot must not bring about another one.
    for (int i = 0; i < 5; ++i) model.ensure_custom_layers();
    EXPECT_EQ(model.custom_part_layers(1).size(), 3u);
    EXPECT_TRUE(model.custom_part_layers(0).empty());
    expect_stagings_aligned();
}

TEST(BoxCaptions, ByWantedKindLabelAndDevice) {
    auto shot = app::Shot::make("Cam", show::SourceType::Camera, "dev0");
    shot.device_name = "USB Cam";
    EXPECT_EQ(app::box_caption(shot, "Cam", std::nullopt), (app::BoxCaption{"Camera", "Cam (USB Cam)", false}));
    // The extra text is trimmed before it is quoted, so " Ann " shows as Ann.
    EXPECT_EQ(app::box_caption(shot, "Cam", " Ann "),
              (app::BoxCaption{"Camera", "Cam (USB Cam)  \u00b7  \u201cAnn\u201d", false}));
    shot.box_wants = show::SourceType::Camera;
    shot.box_label = "HOST";
    // What the box waits for takes precedence over the device the shot already has, the label
    // replaces the kind as title, and the blank text adds no empty quotes.
    EXPECT_EQ(app::box_caption(shot, "Cam", "  "), (app::BoxCaption{"HOST", "Camera to connect", true}));
    shot.box_wants = show::SourceType::BrowserSource;
    EXPECT_EQ(app::box_caption(shot, "x", std::nullopt).detail, "Guest not here yet");
    shot.box_wants = show::SourceType::Image;
    EXPECT_EQ(app::box_caption(shot, "x", std::nullopt).detail, "To choose");
    shot.box_wants.reset();
    // The label is still set but nothing is wanted any more, so the detail reads "Empty" even
    // though the shot keeps its device.
    EXPECT_EQ(app::box_caption(shot, "x", std::nullopt), (app::BoxCaption{"HOST", "Empty", false}));
    auto screen = app::Shot::make("S", show::SourceType::ScreenCapture, "");
    EXPECT_EQ(app::box_caption(screen, "S", std::nullopt).title, "Screen capture");
    auto ndi = app::Shot::make("N", show::SourceType::NdiSource, "");
    EXPECT_EQ(app::box_caption(ndi, "N", std::nullopt).title, "NDI");
    auto color = app::Shot::make("C", show::SourceType::Image, "");
    color.image_mode = show::ImageMode::SolidColor;
    EXPECT_EQ(app::box_caption(color, "C", std::nullopt).title, "Color");
}

}  // namespace
}  // namespace show_model_test
