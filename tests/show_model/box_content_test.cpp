/*
 * Checks what a box in the show accepts as content and what the model looks like once it has taken
 * it. The refusal query reads the layers and answers with a message or nothing, while the
 * assigning and adding calls change the model and report through the status line, so most tests
 * compare both the shots and the last status. Content may go into the shot itself or replace it
 * with a new one, in which case whatever pointed at the old id has to follow. Placeholder titles
 * and name bands add shots of their own.
 */
#include "fixture.h"
#include "app/show/edited_copies.h"

#include "app/show/box_content.h"

namespace show_model_test {
namespace {

using media::MediaKind;
using K = show::SourceType;

class BoxContent : public ShowFixture {
protected:
    // Appends to layer 0 and returns a reference into that row, not a copy. Keep the id or the
    // needed values before another shot is added or the box is replaced.
    const app::Shot& put(show::SourceType kind, const std::string& name = "Shot") {
        model.add_shot(0, app::Shot::make(name, kind, ""));
        return model.layers[0].shots.back();
    }
    // Asks about the last shot of layer 0, the one put() just added. It needs at least one shot
    // there, as size() - 1 wraps round on an empty row.
    std::optional<std::string> refusal(MediaKind kind) {
        return app::box_content_refusal(model.layers, 0, model.layers[0].shots.size() - 1, kind);
    }
};

// Each case appends its own shot and the row keeps growing, which does no harm because refusal()
// looks at the last one.
TEST_F(BoxContent, ContentRules) {
    struct Case {
        const char* name;
        std::function<void(app::Shot&)> make;
        K kind;
        MediaKind media;
        // Empty means the content is accepted; otherwise this is the exact text the operator
        // reads.
        std::optional<std::string> refusal;
    };
    auto none = [](app::Shot&) {};
    // A place kept for a camera or guest refuses content even when the shot's kind would fit: the
    // first case offers a video to a video shot and is still turned down.
    auto camera_place = [](app::Shot& s) { s.box_wants = K::Camera; };
    auto guest_place = [](app::Shot& s) { s.box_wants = K::BrowserSource; };
    // A label loosens the match between kind and content: a labelled video shot takes a picture,
    // while an unlabelled camera refuses one. Sound and words stay refused, each with its own
    // hint.
    auto labelled = [](app::Shot& s) { s.box_label = "Sponsor"; };
    auto colour = [](app::Shot& s) { s.image_mode = show::ImageMode::SolidColor; };
    // One empty slide is enough to make an image shot count as a slide show.
    auto slides = [](app::Shot& s) { s.slideshow.slides.emplace_back(); };
    auto mic = [](app::Shot& s) { s.audio_capture_mode = show::AudioCaptureMode::MicInput; };
    const Case cases[] = {
        {"camera's place", camera_place, K::Video, MediaKind::Video, "A camera's place: choose its camera in Properties."},
        {"guest's place", guest_place, K::Video, MediaKind::Picture, "A guest's place: a guest admitted in Show goes here."},
        {"labelled box, sound", labelled, K::Video, MediaKind::Audio,
         "A box is for a picture: sound goes in the cue's AUDIO."},
        {"labelled box, words", labelled, K::Video, MediaKind::Text, "Words go in a title: + ADD \u203a Title."},
        {"labelled box, picture", labelled, K::Video, MediaKind::Picture, std::nullopt},
        {"video", none, K::Video, MediaKind::Video, std::nullopt},
        {"video into an image", none, K::Image, MediaKind::Video, "Only a video shot can take a video."},
        {"sound file into a mic", mic, K::Audio, MediaKind::Audio, "A live input (mic or system sound), not a file."},
        {"sound file", none, K::Audio, MediaKind::Audio, std::nullopt},
        {"sound into a title", none, K::Title, MediaKind::Audio, "Only a sound shot can take a sound file."},
        {"picture into a colour", colour, K::Image, MediaKind::Picture,
         "A solid colour has no picture. Switch it to Picture first."},
        {"picture into slides", slides, K::Image, MediaKind::Picture, "A slide show: add pictures in its Slides tab."},
        {"picture", none, K::Image, MediaKind::Picture, std::nullopt},
        {"picture into a lower third", none, K::LowerThird, MediaKind::Picture, std::nullopt},
        {"picture into a camera", none, K::Camera, MediaKind::Picture, "Only a picture shot can take a picture."},
        {"words into a title", none, K::Title, MediaKind::Text, std::nullopt},
        {"words into a slide show", none, K::SlideShow, MediaKind::Text,
         "Only a title, scrolling text or a lower third can take words."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app::edit_shot_copy(model, put(c.kind).id, c.make);
        EXPECT_EQ(refusal(c.media), c.refusal);
    }
    // Row 9 does not exist. The query answers with no refusal instead of reading past the layers,
    // so an empty answer does not prove that the box is there.
    EXPECT_FALSE(app::box_content_refusal(model.layers, 9, 0, MediaKind::Video));
}

// An image shot cannot hold a video, so the labelled box gives way to a new video shot with a new
// id. Placement and custom order carry over, and the band and the group part that named the old id
// are pointed at the new one.
TEST_F(BoxContent, AVideoReplacesTheBoxShot) {
    const app::Shot& box = put(K::Image, "Box");
    app::edit_shot_copy(model, box.id, [&](app::Shot& edited) { edited.box_label = "Sponsor"; });
    app::edit_shot_copy(model, box.id, [&](app::Shot& edited) {
        edited.placement = show::Placement::Custom{0.1f, 0.2f, 0.3f, 0.4f};
    });
    app::edit_shot_copy(model, box.id, [&](app::Shot& edited) { edited.custom_order = 3; });
    // Copied: the box's place in its row goes with the next shot added and with the replacement.
    const auto old = box.id;
    const auto placement = box.placement;
    // The band shares the box's row at index 1. Once the box is removed and the video appended,
    // the band is at 0 and the video at 1, which is why the checks below read those positions.
    const app::Shot& band = put(K::LowerThird, "Band");
    app::edit_shot_copy(model, band.id, [&](app::Shot& edited) { edited.band_of = old; });
    model.add_group(app::LayoutGroup{.name = "G", .parts = {app::GroupPart{.shot = old}}});

    app::assign_box_content(model, std::nullopt, 0, 0, "/media/Trailer cut.mp4");
    ASSERT_FALSE(model.find_shot(old));
    const auto& video = model.layers[0].shots.back();
    EXPECT_EQ(video.source_type, K::Video);
    EXPECT_EQ(video.name, "Trailer cut");
    EXPECT_EQ(video.source_ref, "/media/Trailer cut.mp4");
    EXPECT_EQ(video.placement, placement);
    EXPECT_EQ(video.custom_order, 3);
    EXPECT_EQ(model.layers[0].shots[0].band_of, video.id);
    EXPECT_EQ(model.layout_groups[0].parts[0].shot, video.id);
    EXPECT_EQ(model.selection(), app::BuildSelection::of_shot(0, 1));
    // The message uses the box's label, not the shot name "Box".
    EXPECT_EQ(services.last_status(), "Sponsor now shows Trailer cut.");
}

TEST_F(BoxContent, SoundAndWordsAreRefusedAndUnknownFilesIgnored) {
    app::edit_shot_copy(model, put(K::Image).id, [&](app::Shot& edited) { edited.box_label = "Sponsor"; });
    app::assign_box_content(model, std::nullopt, 0, 0, "/media/song.mp3");
    EXPECT_EQ(services.last_status(), "A box is for a picture: sound goes in the cue's AUDIO.");
    // Cleared so that an empty list after the next call proves the unknown file type was passed
    // over without a message.
    services.statuses.clear();
    app::assign_box_content(model, std::nullopt, 0, 0, "/media/file.xyz");
    EXPECT_TRUE(services.statuses.empty());
    EXPECT_EQ(model.layers[0].shots.size(), 1u);
}

// A picture fits an image shot, so nothing is replaced: the shot stays at index 0 and loses its
// label and name. The status still says Sponsor, so the label has to be read before it is cleared.
TEST_F(BoxContent, APictureGoesIntoTheShotItself) {
    app::edit_shot_copy(model, put(K::Image, "Box").id, [&](app::Shot& edited) { edited.box_label = "Sponsor"; });
    app::assign_box_content(model, std::nullopt, 0, 0, "/media/logo.png");
    EXPECT_FALSE(at(0, 0).box_label);
    EXPECT_EQ(at(0, 0).name, "");
    EXPECT_EQ(services.last_status(), "Sponsor now shows logo.");
}

TEST_F(BoxContent, PlaceholderTitles) {
    app::edit_layer_copy(model, 0, [&](app::Layer& layer_copy) {
        layer_copy.default_placement = show::Placement::LowerThird{};
    });
    // Trimming covers the no-break space at the end as well as plain spaces; the space between the
    // words stays. The placement comes from the row's default set above.
    app::add_placeholder_title(model, 0, "  Opening words \u00a0");
    ASSERT_EQ(model.layers[0].shots.size(), 1u);
    EXPECT_TRUE(at(0, 0).is_placeholder);
    EXPECT_EQ(at(0, 0).name, "Opening words");
    EXPECT_EQ(at(0, 0).placement, show::Placement(show::Placement::LowerThird{}));
    EXPECT_EQ(services.last_status(), "Placeholder added to Layer 1: Opening words");
    // Nothing is left after trimming, so no shot is added.
    app::add_placeholder_title(model, 0, " \t ");
    EXPECT_EQ(model.layers[0].shots.size(), 1u);
}

// The band goes to a "Show Custom" row, not to the person's own, and is tied to the person through
// band_of.
TEST_F(BoxContent, NameBandForAPerson) {
    model.push_layer();
    app::edit_layer_copy(model, model.layers.size() - 1, [&](app::Layer& layer_copy) {
        layer_copy.group = "Show Custom";
    });
    const auto custom_row = model.layers.size() - 1;
    const app::Shot& person = put(K::Camera, "Ana");
    app::edit_shot_copy(model, person.id, [&](app::Shot& edited) {
        edited.placement = show::Placement::Custom{0.25f, 0.25f, 0.5f, 0.5f};
    });
    const auto person_id = person.id;
    app::add_part_with_shot(model, 0, 0, std::nullopt);
    // Runs at once and searches all rows by band_of, so the lookup does not depend on where the
    // band was put. It returns a pointer into the model, null if there is no band.
    const auto band_at = [&]() -> const app::Shot* {
        for (const auto& layer : model.layers)
            for (const auto& shot : layer.shots)
                if (shot.band_of == person_id) return &shot;
        return nullptr;
    }();
    ASSERT_TRUE(band_at);
    const auto& band = *band_at;
    const auto& r = std::get<show::Placement::Custom>(band.placement.value);
    // The band lies inside the person's box, centred and resting on its lower edge: 0.29 + 0.42 /
    // 2 = 0.5 is the middle of a box from 0.25 to 0.75, and 0.66 + 0.09 = 0.75 is its bottom.
    EXPECT_NEAR(r.x_pct, 0.29f, 1e-5);
    EXPECT_NEAR(r.y_pct, 0.66f, 1e-5);
    EXPECT_NEAR(r.w_pct, 0.42f, 1e-5);
    EXPECT_NEAR(r.h_pct, 0.09f, 1e-5);
    EXPECT_EQ(band.name, "Ana name");
    EXPECT_EQ(band.lower_third_text, "Ana");
    // The product is 48.6, so cutting off the fraction would give 48 and fail here.
    EXPECT_EQ(band.title_style.font_size, 49u);  // 97.2 × 0.5 rounded
    EXPECT_TRUE(model.stage_when_created().contains(band.id));
    EXPECT_EQ(model.selection(), app::BuildSelection::of_shot(custom_row, 0));
    EXPECT_EQ(services.last_status(), "Ana's name: its words and look in Properties. It moves with it.");

    // A second request selects the band it has.
    const auto shots = model.all_shot_ids().size();
    app::add_part_with_shot(model, 0, 0, std::nullopt);
    EXPECT_EQ(model.all_shot_ids().size(), shots);
    EXPECT_EQ(model.shot_id_at(model.selection().row, model.selection().shot), band.id);

    // Every custom part row filled: refused.
    const app::Shot& other = put(K::Camera, "Ben");
    (void)other;
    // Ben is the last shot of layer 0. His band would need a free custom row, and Ana's band
    // already occupies the one added above.
    app::add_part_with_shot(model, 0, model.layers[0].shots.size() - 1, std::nullopt);
    EXPECT_EQ(services.last_status(), "A group holds up to 20 parts of its own. Remove one first.");
}

}  // namespace
}  // namespace show_model_test
