#include "fixture.h"
#include "app/show/edited_copies.h"

#include "show_records/live/guest_layouts.h"

namespace show_model_test {
namespace {

using show::LayerRole;
using show::Placement;

// Services that stage and unstage as the staging code does, on the model itself.
class StagingServices : public RecordingServices {
public:
    // Borrowed pointers into the fixture, which owns both objects. They have to be set before the
    // model asks for staging, because the overrides below use them without a null check.
    app::ShowModel* model = nullptr;
    testing_support::RecordingShotObs* obs = nullptr;
    // Row and shot index of each staging request, in the order they came. It is not cleared
    // between applies, so an empty list means that nothing was staged since the test began.
    std::vector<std::pair<std::size_t, std::size_t>> staged;
    int restacks = 0;
    int retired_removals = 0;
    // A set, so a row named twice counts once. The tests ask which rows go dark, not how often
    // they were named.
    std::set<std::size_t> dark_at_take;
    int show_all = 0;
    std::vector<std::size_t> layouts_set;

    // The index counts within the row's shots. Both at() calls throw on a row or index that does
    // not exist, so a wrong request fails the test instead of staging something else.
    void stage_shot(std::size_t row, std::size_t index) override {
        staged.emplace_back(row, index);
        model->put_in_preview(row, model->layers.at(row).shots.at(index).id);
    }
    bool unstage_preview_row(std::size_t row) override {
        // False means there was nothing to take out: OBS is not connected, the row lies past
        // Preview's rows, or the row is already empty. The size check has to come before the row
        // is read.
        if (!obs->is_connected() || row >= model->preview().rows.size() || !model->preview().rows[row]) return false;
        model->put_in_preview(row, std::nullopt);
        return true;
    }
    void restack_scenes() override { ++restacks; }
    void remove_retired_inputs() override { ++retired_removals; }
    void leave_dark_at_take(std::size_t row) override { dark_at_take.insert(row); }
    void show_all_rows() override { ++show_all; }
    void set_show_layout(std::size_t layout) override { layouts_set.push_back(layout); }
};

class GuestLayouts : public ::testing::Test {
protected:
    // The order of these three matters. The model is built from the other two, so they must be
    // declared before it, and as members are destroyed in reverse they also outlive it.
    testing_support::RecordingShotObs obs;
    StagingServices services;
    app::ShowModel model{obs, services};

    // The services get the model only here because the model's constructor already needs the
    // services. The pointers are set before the first call that changes rows.
    void SetUp() override {
        services.model = &model;
        services.obs = &obs;
        model.set_layers(app::ShowModel::default_layers());
    }
    // Takes a name that is in the table: the index is dereferenced without a check, so a misspelt
    // name is undefined behaviour and not a failed expectation.
    const app::GuestLayout& layout(std::string_view name) { return app::guest_layouts()[*app::guest_layout_index(name)]; }
    // Looks the row up by role, so the tests do not depend on where an apply put it. With no match
    // it records a failure and returns 0, and the test then goes on with the first row.
    std::size_t row_of(const LayerRole& role) {
        for (std::size_t i = 0; i < model.layers.size(); ++i)
            if (model.layers[i].role == role) return i;
        ADD_FAILURE() << "no such row";
        return 0;
    }
    // The reference points into the model's own row and may not survive a later change to that
    // row. The tests that need the shot later copy its id at once.
    const app::Shot& add_shot(std::size_t row, show::SourceType kind = show::SourceType::Camera) {
        model.add_shot(row, app::Shot::make("s", kind, "dev"));
        return model.layers.at(row).shots.back();
    }
    std::vector<std::string> labels() {
        std::vector<std::string> texts;
        for (const auto& label : model.guest_layout().labels) texts.push_back(label.label);
        return texts;
    }
};

TEST_F(GuestLayouts, SoloOnANewShowGivesTheGuestStructure) {
    model.apply_guest_layout(layout("Solo"));
    struct Row {
        std::string name;
        std::optional<std::string> group;
        std::optional<LayerRole> role;
    };
    // The three default rows keep their places and the host goes in at 3. The six band rows follow
    // at 4 to 9, the four guests at 10 to 13, and the show's own rows come last. All four guest
    // rows are made although Solo has no guest box.
    const Row want[] = {
        {"Layer 1", std::nullopt, std::nullopt},
        {"Badge", std::nullopt, std::nullopt},
        {"Audio", std::nullopt, std::nullopt},
        {"Host", "Host", LayerRole::Host{}},
        {"Host Overlay", "Overlays", std::nullopt},
        {"Guest 1 Overlay", "Overlays", std::nullopt},
        {"Guest 2 Overlay", "Overlays", std::nullopt},
        {"Guest 3 Overlay", "Overlays", std::nullopt},
        {"Guest 4 Overlay", "Overlays", std::nullopt},
        {"Layer 10", "Overlays", std::nullopt},
        {"Guest 1", "Guests", LayerRole::Guest{1}},
        {"Guest 2", "Guests", LayerRole::Guest{2}},
        {"Guest 3", "Guests", LayerRole::Guest{3}},
        {"Guest 4", "Guests", LayerRole::Guest{4}},
        {"Background", "Show Background", std::nullopt},
        {"Title", "Show Title", std::nullopt},
        {"Lower Third", "Show Lower Third", std::nullopt},
        {"Custom", "Show Custom", std::nullopt},
    };
    // Has to stop the test on a mismatch, since the loop below indexes the model's rows by the
    // length of the expected list.
    ASSERT_EQ(model.layers.size(), std::size(want));
    for (std::size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(model.layers[i].name_text(), want[i].name);
        EXPECT_EQ(model.layers[i].group, want[i].group);
        EXPECT_EQ(model.layers[i].role, want[i].role);
    }
    // The structure starts at the first band row, 4, and not at the host's row, 3. Other tests
    // reach band rows by adding to this value.
    EXPECT_EQ(model.structure_start(), std::optional<std::size_t>{4});
    EXPECT_EQ(model.preview().rows.size(), model.layers.size());
    EXPECT_EQ(labels(), std::vector<std::string>{"HOST"});
    EXPECT_EQ(model.guest_layout().labels[0].row, 3u);
    EXPECT_EQ(model.layers[3].default_placement, Placement(Placement::Fullscreen{}));
    EXPECT_EQ(services.show_all, 1);
    // The whole apply, with its fifteen new rows, ends in a single push.
    EXPECT_EQ(services.pushes, 1);
}

// Rows made by the first apply must be found again by the second, with the same priorities. The
// vectors are compared whole, so an added or lost row fails as well.
TEST_F(GuestLayouts, ApplyingTwiceKeepsThePriorities) {
    model.apply_guest_layout(layout("2-Guest Side-by-Side"));
    std::vector<std::optional<std::int64_t>> first;
    for (const auto& layer : model.layers) first.push_back(layer.priority);
    model.apply_guest_layout(layout("2-Guest Side-by-Side"));
    std::vector<std::optional<std::int64_t>> second;
    for (const auto& layer : model.layers) second.push_back(layer.priority);
    EXPECT_EQ(first, second);
}

// Without a guest list the model picks the guests itself. With one, its order is the order of the
// boxes, and its length may be less than the number of guest boxes.
struct GuestNumbersCase {
    const char* name;
    const char* layout;
    std::optional<std::vector<std::uint32_t>> guests;
    std::vector<std::string> labels;
};

class GuestNumbers : public GuestLayouts, public ::testing::WithParamInterface<GuestNumbersCase> {};

TEST_P(GuestNumbers, ForTheBoxesOfANewShow) {
    const GuestNumbersCase& c = GetParam();
    SCOPED_TRACE(c.name);
    // Each case gets a fresh fixture, so no guest has a shot and the numbers come from the list or
    // from the new rows alone.
    model.apply_guest_layout(layout(c.layout), c.guests);
    EXPECT_EQ(labels(), c.labels);
    // Never a row past the four guests, never a band row outside the six.
    for (const auto& layer : model.layers)
        if (layer.role)
            if (auto* guest = std::get_if<LayerRole::Guest>(&layer.role->value)) EXPECT_LE(guest->number, 4u);
    for (std::size_t i = 0; i < model.layers.size(); ++i)
        if (model.layers[i].group == "Overlays") {
            // The band group must stay inside the six rows from the structure's start, 4 to 9 on a
            // new show, whichever guests the layout uses.
            EXPECT_GE(i, *model.structure_start());
            EXPECT_LT(i, *model.structure_start() + 6);
        }
}

INSTANTIATE_TEST_SUITE_P(
    GuestLayouts, GuestNumbers,
    ::testing::Values(
        GuestNumbersCase{"existing guests in order", "3-Guest Grid", std::nullopt, {"1", "2", "3"}},
        GuestNumbersCase{"the caller's order", "2-Guest Side-by-Side", std::vector<std::uint32_t>{4, 2}, {"4", "2"}},
        GuestNumbersCase{"no free number: the box is skipped", "2-Guest Side-by-Side", std::vector<std::uint32_t>{3},
                         {"3"}},
        GuestNumbersCase{"numbers outside 1..4 are refused", "2-Guest Side-by-Side", std::vector<std::uint32_t>{5, 0},
                         {}},
        GuestNumbersCase{"host and guests", "Host + 2 Guest PIP", std::nullopt, {"HOST", "1", "2"}},
        GuestNumbersCase{"screen share", "Screen Share + Host PiP", std::nullopt, {"HOST", "SHARE"}}));

// The list decides the side, not the row order: guest 4's row lies below guest 2's, yet with {4,
// 2} guest 4 gets the left half (x 0, width 0.5) and guest 2 the half from x 0.5.
TEST_F(GuestLayouts, LeftBoxGoesToTheFirstGuestOfTheList) {
    model.apply_guest_layout(layout("2-Guest Side-by-Side"), std::vector<std::uint32_t>{4, 2});
    EXPECT_EQ(model.layers[row_of(LayerRole::Guest{4})].default_placement,
              Placement(Placement::Custom{0, 0, 0.5f, 1}));
    EXPECT_EQ(model.layers[row_of(LayerRole::Guest{2})].default_placement,
              Placement(Placement::Custom{0.5f, 0, 0.5f, 1}));
}

TEST_F(GuestLayouts, PipBoxesAlongTheTopOrDownTheRight) {
    const auto& pip4 = layout("Host + 4 Guest PIP");
    auto top = app::guest_layout_box_placements(pip4, show::PipOrientation::Top);
    auto right = app::guest_layout_box_placements(pip4, show::PipOrientation::Right);
    // Five boxes, the host's full picture first and then one per guest, so guest box k is at k +
    // 1.
    ASSERT_EQ(top.size(), 5u);
    EXPECT_EQ(top[0], Placement(Placement::Fullscreen{}));
    // Each box is 0.2 wide with a gap of 0.02, so the starts are 0.02 + k * 0.22; for k = 3 that
    // is 0.02 + 0.66 = 0.68. The column on the right has its x at 1 - 0.2 - 0.02 = 0.78.
    const float steps[] = {0.02f, 0.24f, 0.46f, 0.68f};
    for (std::size_t k = 0; k < 4; ++k) {
        const auto& t = std::get<Placement::Custom>(top[k + 1].value);
        EXPECT_NEAR(t.x_pct, steps[k], 1e-6);
        EXPECT_EQ(t.y_pct, 0.02f);
        EXPECT_EQ(t.w_pct, 0.2f);
        EXPECT_EQ(t.h_pct, 0.2f);
        const auto& r = std::get<Placement::Custom>(right[k + 1].value);
        EXPECT_EQ(r.x_pct, 0.78f);
        EXPECT_NEAR(r.y_pct, steps[k], 1e-6);
    }
    // Other layouts keep their stored boxes, thirds as 32-bit floats.
    const auto grid = app::guest_layout_box_placements(layout("3-Guest Grid"), show::PipOrientation::Top);
    // Compared exactly, not with a tolerance: these are the floats nearest to one third and two
    // thirds, and a value rounded to fewer digits would fail.
    EXPECT_EQ(std::get<Placement::Custom>(grid[1].value).x_pct, 0.33333334f);
    EXPECT_EQ(std::get<Placement::Custom>(grid[2].value).x_pct, 0.6666667f);
}

// Layouts are passed around as positions in this table, to apply_guest_layout_by_index,
// restore_guest_layout and set_show_layout. Moving an entry changes what an index means, which is
// why some positions are pinned here.
TEST_F(GuestLayouts, TheTable) {
    const auto table = app::guest_layouts();
    ASSERT_EQ(table.size(), 12u);
    EXPECT_EQ(table[6].name, "Screen Share + Host PiP");
    EXPECT_EQ(table[11].name, "Host + 4 Guest PIP");
    EXPECT_EQ(app::layout_family(table[0]), app::LayoutFamily::Host);
    EXPECT_EQ(app::layout_family(table[3]), app::LayoutFamily::Guests);
    EXPECT_EQ(app::layout_family(table[7]), app::LayoutFamily::Screen);
    // A step up adds one guest and keeps the kind of layout: Solo leads to the host with one PiP,
    // and both two-guest layouts lead to the same grid of three.
    const std::pair<const char*, const char*> larger[] = {
        {"Solo", "Host + 1 Guest PIP"},
        {"1-Guest Fullscreen", "2-Guest Side-by-Side"},
        {"2-Guest Side-by-Side", "3-Guest Grid"},
        {"2-Guest Stacked", "3-Guest Grid"},
        {"3-Guest Grid", "4-Guest Grid"},
        {"Host + 1 Guest PIP", "Host + 2 Guest PIP"},
        {"Host + 3 Guest PIP", "Host + 4 Guest PIP"},
    };
    for (auto [from, to] : larger) EXPECT_EQ(app::next_larger_layout(*app::guest_layout_index(from)), app::guest_layout_index(to)) << from;
    // The ends of the chains have no larger layout, and neither do the two screen share layouts
    // listed here.
    for (const char* last : {"4-Guest Grid", "Host + 4 Guest PIP", "Screen Share + Host PiP", "Screen Share + Guest PiP"})
        EXPECT_FALSE(app::next_larger_layout(*app::guest_layout_index(last))) << last;
}

// The lowest number from 1 to 4 that is not in the list, whatever the list's order. A number
// outside that range takes no place, so {7} still gives 1.
TEST_F(GuestLayouts, FreeGuestNumber) {
    EXPECT_EQ(app::free_guest_number(std::vector<std::uint32_t>{1, 3}), 2u);
    EXPECT_EQ(app::free_guest_number(std::vector<std::uint32_t>{4, 2, 1, 3}), std::nullopt);
    EXPECT_EQ(app::free_guest_number(std::vector<std::uint32_t>{7}), 1u);
}

TEST_F(GuestLayouts, OwnNameOfABandRowIsKept) {
    model.apply_guest_layout(layout("Solo"));
    // Row 5 is Guest 1's band. The second apply keeps its typed name but puts its group back to
    // "Overlays", so a name belongs to the user and the group to the layout.
    app::edit_layer_copy(model, 5, [&](app::Layer& layer_copy) { layer_copy.name = "Ana's band"; });
    app::edit_layer_copy(model, 5, [&](app::Layer& layer_copy) { layer_copy.group = "Mine"; });
    model.apply_guest_layout(layout("Solo"));
    EXPECT_EQ(model.layers[5].name_text(), "Ana's band");
    EXPECT_EQ(model.layers[5].group, std::optional<std::string>("Overlays"));
    // An automatic name follows its person's row name.
    app::edit_layer_copy(model, 3, [&](app::Layer& layer_copy) { layer_copy.name = "Presenter"; });
    model.apply_guest_layout(layout("Solo"));
    EXPECT_EQ(model.layers[4].name_text(), "Presenter Overlay");
}

TEST_F(GuestLayouts, StagesWhatIsMissingAndParksTheRest) {
    model.apply_guest_layout(layout("Solo"));
    const auto host = row_of(LayerRole::Host{});
    const auto guest1 = row_of(LayerRole::Guest{1});
    const auto guest2 = row_of(LayerRole::Guest{2});
    add_shot(host);
    const auto second = add_shot(host).id;
    // The host row holds two shots, and this marks the second as the one to bring back. Without
    // the mark, a test could not tell the remembered shot from the first in the row.
    app::edit_layer_copy(model, host, [&](app::Layer& layer_copy) { layer_copy.last_staged = second; });
    const auto g1 = add_shot(guest1).id;
    const auto g2 = add_shot(guest2).id;
    model.put_in_preview(guest1, g1);
    model.put_on_program(guest2, g2);  // on air: it stays there until TAKE

    model.apply_guest_layout(layout("Solo"));
    EXPECT_EQ(model.preview().rows[host], second);
    // Solo has no box for guest 1, so its shot leaves Preview at once. Guest 2 is on Program, so
    // its row is noted to go dark at the next TAKE instead.
    EXPECT_FALSE(model.preview().rows[guest1]);
    EXPECT_EQ(model.program().rows[guest2], g2);
    EXPECT_TRUE(services.dark_at_take.contains(guest2));
    EXPECT_FALSE(services.dark_at_take.contains(guest1));
    // The count covers both applies; the first one, on rows without shots, did not add to it.
    EXPECT_EQ(services.restacks, 1);
    // Parking empties Preview but leaves the shot in its row, ready for a later layout.
    EXPECT_EQ(model.layers[guest1].shots.size(), 1u);
}

TEST_F(GuestLayouts, NothingStagedOrSentWhileAShowOpensButRowsAreSet) {
    model.apply_guest_layout(layout("Solo"));
    const auto host = row_of(LayerRole::Host{});
    add_shot(host);
    const auto saved_place = model.layers[host].shots[0].placement;
    // Drops the calls made by the apply and the added shot, so the check below sees those of the
    // restore alone.
    obs.calls.clear();
    model.restore_guest_layout(*app::guest_layout_index("Screen Share + Host PiP"));
    EXPECT_TRUE(services.staged.empty());
    EXPECT_TRUE(std::none_of(obs.calls.begin(), obs.calls.end(),
                             [](const auto& call) { return call.op == "apply_shot_look"; }));
    EXPECT_EQ(model.layers[host].shots[0].placement, saved_place) << "the shot keeps the place it was saved with";
    EXPECT_EQ(labels(), (std::vector<std::string>{"HOST", "SHARE"}));
    // The screen share's band row got its name now.
    EXPECT_EQ(model.layers[*model.structure_start() + 5].name_text(), "Screen Share Overlay");
}

TEST_F(GuestLayouts, NoStagingOnceAGroupOrCueWasStaged) {
    model.apply_guest_layout(layout("Solo"));
    add_shot(row_of(LayerRole::Host{}));
    // The host has a shot that the next apply would otherwise stage, as in
    // StagesWhatIsMissingAndParksTheRest. This one note is what holds it back.
    model.note_group_or_cue_staged();
    model.apply_guest_layout(layout("Solo"));
    EXPECT_TRUE(services.staged.empty());
}

TEST_F(GuestLayouts, RetiredInputsAreRemovedFirst) {
    model.apply_guest_layout(layout("Solo"));
    EXPECT_EQ(services.retired_removals, 1);
}

TEST_F(GuestLayouts, ChoosingByIndex) {
    // A 9:16 canvas refuses every layout.
    obs.canvas = {1080, 1920};
    model.apply_guest_layout_by_index(0);
    EXPECT_EQ(services.last_status(), "Layouts aren't available in 9:16 shows yet.");
    // The refusal comes before any row is made: the three default rows are all there is.
    EXPECT_EQ(model.layers.size(), 3u);
    EXPECT_FALSE(model.guest_layout().pending);

    obs.canvas = {1920, 1080};
    model.apply_guest_layout_by_index(0);
    EXPECT_EQ(model.guest_layout().current, std::optional<std::size_t>{0});
    // Holds the one accepted choice, so the refused one before it was not passed on.
    EXPECT_EQ(services.layouts_set, std::vector<std::size_t>{0});

    // Guests 1, 3 and 4 with shots, a two-guest layout: the picker opens with 1 and 3 ticked.
    for (std::uint32_t n : {1u, 3u, 4u}) add_shot(row_of(LayerRole::Guest{n}));
    const auto stacked = *app::guest_layout_index("2-Guest Stacked");
    model.apply_guest_layout_by_index(stacked);
    EXPECT_EQ(model.guest_layout().pending, stacked);
    EXPECT_EQ(model.guest_layout().picked_guests, (std::vector<std::uint32_t>{1, 3}));
    EXPECT_TRUE(model.guest_layout().apply_layout_open);
    // While the question is open the old layout stays current; the new one is merely pending.
    EXPECT_EQ(model.guest_layout().current, std::optional<std::size_t>{0});

    // Solo has no guest box: never the picker.
    model.drop_layout_question();
    model.apply_guest_layout_by_index(0);
    EXPECT_FALSE(model.guest_layout().pending);

    // With exactly two guests holding shots it applies at once.
    app::edit_layer_copy(model, row_of(LayerRole::Guest{4}), [&](app::Layer& layer_copy) { layer_copy.shots.clear(); });
    model.apply_guest_layout_by_index(stacked);
    EXPECT_EQ(model.guest_layout().current, stacked);
    // The same step up from 2-Guest Stacked that TheTable lists, not the layout now in use.
    EXPECT_EQ(model.guest_layout_for_count(), app::guest_layout_index("3-Guest Grid"));
}

}  // namespace
}  // namespace show_model_test
