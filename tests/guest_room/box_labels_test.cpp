// A guest put into a place: the name bands that follow the place take the guest's name, unless
// the operator holds a band's words or wrote words of their own there.
#include "room_rig.h"
#include "app/guests/guest_desk.h"

namespace {

using namespace room_test;

TEST(GuestBoxLabels, BandsOfThePlaceTakeTheGuestsNameUnlessTheOperatorWroteTheirOwn) {
    settings::AppSettings settings;
    settings.vdo_ninja_room = "Sunday_Ser_0407_a1b2c3";
    settings.vdo_ninja_guests = {{"g1", "Ann"}, {"g2", "Bo"}};
    RoomRig rig(settings);
    auto& show = rig.a().show();
    // The place's own name matters: a band reading "Guest 1" counts as not yet filled in.
    auto place = app::Shot::make("Guest 1", show::SourceType::BrowserSource, "");
    place.box_wants = show::SourceType::BrowserSource;
    show.add_shot(0, place);
    struct Case {
        const char* text;
        const char* after;
    };
    // Placeholder words, an empty text, the place's name and another listed guest's name (Bo) all
    // give way to Ann. "  Ann " already reads as her name once trimmed, so it keeps its spaces.
    const Case cases[] = {{"Name", "Ann"},     {"", "Ann"},           {"Guest 1", "Ann"},
                          {"Bo", "Ann"},       {"Our host", "Our host"}, {"  Ann ", "  Ann "}};
    std::vector<app::ShotId> bands;
    for (const auto& c : cases) {
        auto band = app::Shot::make(std::string("band ") + c.text, show::SourceType::LowerThird, "");
        band.band_of = place.id;
        band.lower_third_text = c.text;
        // The ids are kept in the order of the cases, so band i can be looked up and compared with
        // case i wherever it lies in the row.
        bands.push_back(band.id);
        show.add_shot(0, band);
    }
    auto backing = app::Shot::make("backing", show::SourceType::LowerThird, "");
    backing.band_of = place.id;
    backing.backing = true;
    // The same word gives way in an ordinary band, so only the backing mark, and below it the
    // hold, can be what keeps it.
    backing.lower_third_text = "Name";
    show.add_shot(0, backing);
    auto held = app::Shot::make("held", show::SourceType::LowerThird, "");
    held.band_of = place.id;
    held.band_hold = true;
    held.lower_third_text = "Name";
    show.add_shot(0, held);

    rig.a().guest_desk().assign_guest_to_shot(place.id, "g1");
    for (std::size_t i = 0; i < bands.size(); ++i) {
        const auto* band = show.shot_by_id(bands[i]);
        ASSERT_NE(band, nullptr);
        EXPECT_EQ(band->lower_third_text, cases[i].after) << "was \"" << cases[i].text << "\"";
    }
    EXPECT_EQ(show.shot_by_id(backing.id)->lower_third_text, "Name") << "a band's backing keeps its words";
    EXPECT_EQ(show.shot_by_id(held.id)->lower_third_text, "Name") << "a held band keeps its words";

    // Renaming the guest relabels the bands that read their name; the operator's words stay.
    rig.a().guest_desk().rename_guest("g1", "Anne");
    // The old name is matched with the spaces around it ignored, so the last band, left at "  Ann
    // " before, now becomes "Anne".
    const char* renamed[] = {"Anne", "Anne", "Anne", "Anne", "Our host", "Anne"};
    for (std::size_t i = 0; i < bands.size(); ++i)
        EXPECT_EQ(show.shot_by_id(bands[i])->lower_third_text, renamed[i]) << "was \"" << cases[i].after << "\"";
    EXPECT_EQ(show.shot_by_id(held.id)->lower_third_text, "Name");
    // Without this rule a name of spaces would blank the bands on screen.
    rig.a().guest_desk().rename_guest("g1", "  ");
    EXPECT_EQ(show.shot_by_id(bands[0])->lower_third_text, "Anne") << "a blank name changes no band";
}

}  // namespace
