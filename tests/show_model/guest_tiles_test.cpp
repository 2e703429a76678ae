// The guest tiles at the top of the Guests tab: which places of the open cue become tiles, the
// line under them, the hint for the chosen tile and the Live guests who get a button.
#include "fixture.h"

#include "app/show/rundown.h"
#include "app/feeds/feed_picker.h"
#include "app/desk_hooks/guest_room_state.h"
#include "settings/app_settings.h"
#include "vdo_ninja/links.h"

namespace show_model_test {
namespace {

// Builds a cue place by place in row 0 and asks for the picker's view of it. The view is made anew
// on each call from the model, settings, room and cue, so a test changes one of them and calls
// view() again.
class GuestTiles : public ShowFixture {
protected:
    settings::AppSettings settings;
    app::GuestRoomState room;
    app::Cue cue;

    void SetUp() override {
        ShowFixture::SetUp();
        // The room's name must match the one in the links that place() makes, or their pages would
        // not count as guests of this room.
        settings.vdo_ninja_room = "R";
        // Stream id first, then the name shown. The tests' lineups hold the ids, and the buttons
        // show the names.
        settings.vdo_ninja_guests = {{"ab", "Ann"}, {"cd", "Bob"}, {"ef", "Eve"}};
    }
    // A place of the cue: a box waiting for `wants`, or a guest's page.
    std::size_t place(const std::string& name, std::optional<show::SourceType> wants, const std::string& guest = "") {
        // An empty guest name gives a plain picture, which counts as an empty place only if
        // `wants` is set as well. With both left out it is an ordinary picture such as a logo.
        auto shot = guest.empty() ? app::Shot::make(name, show::SourceType::Image, "/m/box.png")
                                  : app::Shot::make(name, show::SourceType::BrowserSource,
                                                    vdo_ninja::solo_link("R", {guest, ""}, std::nullopt));
        shot.box_wants = wants;
        model.add_shot(0, shot);
        cue.picks.push_back({app::CuePick::Kind::Shot, shot.id});
        // The index is the shot's position in row 0, not its position among the cue's picks or the
        // tiles. Clearing the picks leaves the shots in the row, so the index keeps growing within
        // a test.
        return model.layers[0].shots.size() - 1;
    }
    app::FeedPickerView view(std::optional<std::size_t> chosen = std::nullopt) {
        std::optional<app::PickerPlace> selection;
        // Takes the index that place() returned; the row is 0 for every place made here.
        if (chosen) selection = app::PickerPlace{0, *chosen};
        return app::guest_picker_view({model, settings, room}, cue, room.lineup, selection);
    }
    static std::vector<std::string> labels(const app::FeedPickerView& v) {
        std::vector<std::string> out;
        for (const auto& b : v.buttons) out.push_back(b.label);
        return out;
    }
};

TEST_F(GuestTiles, TheLineUnderTheTilesWithNothingChosen) {
    place("Guest 1", show::SourceType::BrowserSource);
    place("Cam 1", show::SourceType::Camera);
    auto v = view();
    ASSERT_EQ(v.tiles.size(), 1u) << "only the guest place is a tile";
    EXPECT_TRUE(v.tiles[0].empty);
    EXPECT_EQ(v.tiles[0].hover, "Guest 1: empty, needs a guest. Click to fill it.");
    EXPECT_EQ(v.guidance, "Click an empty tile (amber) to fill it.");

    // Empties the cue but not the row. The earlier shots are still in the model, so what follows
    // also shows that only the cue's picks are read.
    cue.picks.clear();
    place("Cam 1", show::SourceType::Camera);
    place("Clip", show::SourceType::Video);
    v = view();
    // Still drawn without a tile, because the cue has empty places of other kinds and the line has
    // to say where those are filled.
    EXPECT_TRUE(v.drawn);
    EXPECT_TRUE(v.tiles.empty());
    EXPECT_EQ(v.guidance, "Cam 1, Clip: in Feeds");

    cue.picks.clear();
    place("Guest 1", std::nullopt, "ab");
    v = view();
    EXPECT_EQ(v.guidance, "Click a guest's tile to change it.");
    EXPECT_EQ(v.tiles.at(0).hover, "Guest 1: click to change its guest.");

    cue.picks.clear();
    place("Logo", std::nullopt);
    EXPECT_FALSE(view().drawn) << "no guest place and no empty place: nothing at all";
}

TEST_F(GuestTiles, HintsForTheChosenPlace) {
    struct Case {
        const char* what;
        std::string name;
        std::string guest;  // filled by this guest, else an empty guest box
        std::vector<std::string> lineup;
        std::map<std::string, std::string> seats;
        std::string hint;
        std::vector<std::string> buttons;
    };
    // Seats map a stream id to a place's name. A seat held for Ann changes the hint but does not
    // take away Bob's button. "xx" is live but not among the listed guests, so it gets no button,
    // and a guest already in the place is not offered for it again.
    const std::vector<Case> cases{
        {"spotlight, nobody live", "Spotlight", "", {}, {}, "Spotlight: the player to feature goes here: none in the room yet", {}},
        {"spotlight, someone live", "Spotlight", "", {"cd"}, {}, "Spotlight: pick the player to feature", {"→ Bob"}},
        {"a seat for Ann", "Guest 2", "", {"cd"}, {{"ab", "Guest 2"}}, "Guest 2: Ann goes in here when they join", {"→ Bob"}},
        {"a seat for an unlisted guest", "Guest 2", "", {}, {{"zz", "Guest 2"}},
         "Guest 2: invite a guest by name below: they go in here when they join", {}},
        {"an empty place", "Guest 3", "", {"ab", "xx", "cd"}, {}, "Guest 3: pick who goes here", {"→ Ann", "→ Bob"}},
        {"filled, others live", "Guest 1", "ab", {"ab", "cd"}, {}, "Guest 1: connected · pick another to change it", {"→ Bob"}},
        {"filled, nobody else", "Guest 1", "ab", {"ab"}, {}, "Guest 1: connected · admit another guest below to change it", {}},
    };
    for (const auto& c : cases) {
        // Cue, lineup and seats are all set anew, as the cases share one fixture and would
        // otherwise see what the case before left behind.
        cue.picks.clear();
        room.lineup = c.lineup;
        settings.guest_seats = c.seats;
        const auto at = place(c.name, c.guest.empty() ? std::optional(show::SourceType::BrowserSource) : std::nullopt, c.guest);
        const auto v = view(at);
        // Checked first, as a place that was not recognised as chosen would make the hint and
        // buttons meaningless.
        ASSERT_TRUE(v.chosen) << c.what;
        EXPECT_EQ(v.hint, c.hint) << c.what;
        EXPECT_EQ(labels(v), c.buttons) << c.what;
    }
}

TEST_F(GuestTiles, AGuestOnProgramIsChangedThroughPreview) {
    const auto at = place("Guest 1", std::nullopt, "ab");
    room.lineup = {"cd"};
    // Being on Program is what changes the hover text; the button itself still carries the id of
    // the guest to put in.
    put_on_air(0, model.layers[0].shots[at].id);
    const auto v = view(at);
    ASSERT_EQ(v.buttons.size(), 1u);
    EXPECT_EQ(v.buttons[0].hover, "Bob in Guest 1. On air: the new one goes to Preview, TAKE puts it up.");
    EXPECT_EQ(v.buttons[0].stream_id, "cd");

    // A selection that names no tile any more draws the guidance line instead.
    EXPECT_FALSE(view(at + 5).chosen);
}

TEST_F(GuestTiles, AnotherRoomsPageIsNoTile) {
    // Made by hand because place() always links to room "R". The stream id is one the settings
    // list, so the room alone decides that this page is not a guest.
    auto shot = app::Shot::make("Guest 1", show::SourceType::BrowserSource,
                                vdo_ninja::solo_link("Other", {"ab", ""}, std::nullopt));
    model.add_shot(0, shot);
    cue.picks.push_back({app::CuePick::Kind::Shot, shot.id});
    EXPECT_FALSE(view().drawn);
}

}  // namespace
}  // namespace show_model_test
