// What a prepared picture, or its failure, does to a shot or the draft.
#include "app/ui/picture_composer.h"
#include "app/show/edited_copies.h"
#include "app/show/image_crop.h"
#include "app/ui/picture_texts.h"
#include "support/recording_shot_obs.h"

#include <gtest/gtest.h>

namespace picture_panels_test {
namespace {

using show::Crop;

class StatusServices : public app::ShowServices {
public:
    // Messages in the order they were set, each with its error flag, so a test can check both the
    // text and that it was raised as an error.
    std::vector<std::pair<std::string, bool>> statuses;
    void set_status(const std::string& text, bool error) override { statuses.emplace_back(text, error); }
    std::string media_display_name(const std::string&) override { return "Beach"; }
};

// Answers each job when the test says so, as the composer's worker would.
class HeldComposer : public app::PictureComposer {
public:
    // `jobs` and `answers` grow together, so answers[i] is the reply to jobs[i].
    std::vector<app::ComposeJob> jobs;
    std::vector<std::function<void(app::CompositeResult)>> answers;
    // Nothing is called back here. The job stays open until a test calls the stored function,
    // which leaves room to change the model in between.
    void compose(app::ComposeJob job, std::function<void(app::CompositeResult)> done) override {
        jobs.push_back(std::move(job));
        answers.push_back(std::move(done));
    }
};

class ImageCrop : public ::testing::Test {
protected:
    // The model is built from `obs` and `services`, so both are declared before it: they are then
    // constructed first and destroyed last.
    testing_support::RecordingShotObs obs;
    StatusServices services;
    app::ShowModel model{obs, services};
    // Four different sides, so a mix-up of left, right, top and bottom would show in the
    // comparisons.
    const Crop region{10, 20, 30, 40};

    // Each test starts with one picture shot in the first layer. Adding it leaves `obs.calls`
    // empty, which the draft test relies on when it expects no calls at all.
    void SetUp() override {
        model.set_layers(app::ShowModel::default_layers());
        model.add_shot(0, app::Shot::make("Beach", show::SourceType::Image, "/pictures/beach.png"));
    }
    // Finds the shot by position, not by identity: after an insert in front it returns the other
    // shot, and a reference taken earlier may no longer be valid.
    const app::Shot& shot() { return model.layers[0].shots[0]; }
};

TEST_F(ImageCrop, AWrittenPictureReplacesTheFileAndKeepsTheFirstSource) {
    app::apply_image_crop(model, app::FileTarget::shot_at(0, 0), "/pictures/beach.png", "Beach", region,
                          std::filesystem::path("/cache/one.png"));
    EXPECT_EQ(shot().source_ref, "/cache/one.png");
    EXPECT_EQ(shot().original_source_ref, "/pictures/beach.png");
    // The written file already holds the cut picture, so a crop left on the shot would cut it a
    // second time. The region is kept in `crop_selection` instead.
    EXPECT_EQ(shot().crop, Crop{});
    EXPECT_EQ(shot().crop_selection, region);
    // Checked with ASSERT because back() on an empty vector is undefined.
    ASSERT_FALSE(obs.calls.empty());
    EXPECT_EQ(obs.calls.back().op, "update_shot_sources");
    // A second prepared picture leaves the first source remembered.
    app::apply_image_crop(model, app::FileTarget::shot_at(0, 0), "/cache/one.png", "Beach", region,
                          std::filesystem::path("/cache/two.png"));
    EXPECT_EQ(shot().original_source_ref, "/pictures/beach.png");
    EXPECT_EQ(shot().source_ref, "/cache/two.png");
    EXPECT_TRUE(services.statuses.empty());
}

TEST_F(ImageCrop, AFailedCompositeAppliesTheRawCrop) {
    app::apply_image_crop(model, app::FileTarget::shot_at(0, 0), "/pictures/beach.png", "Beach", region,
                          korvane::fail("disk full"));
    EXPECT_EQ(shot().source_ref, "/pictures/beach.png");
    // Without a written file the shot keeps its source, so the region has to go on as a real crop
    // as well as being remembered as the selection.
    EXPECT_EQ(shot().crop, region);
    EXPECT_EQ(shot().crop_selection, region);
    ASSERT_EQ(services.statuses.size(), 1u);
    EXPECT_EQ(services.statuses[0].first, "Couldn't composite image, applied the raw crop instead: disk full");
    EXPECT_TRUE(services.statuses[0].second);
}

TEST_F(ImageCrop, TheDraftTakesTheFileNameAndGoneTargetsChangeNothing) {
    // The draft starts without a name, so the "Beach" checked below can only come from the
    // prepared picture.
    model.start_draft(app::ShotDraft{app::Shot::make("", show::SourceType::Image, "/pictures/beach.png")});
    app::apply_image_crop(model, app::FileTarget::draft(), "/pictures/beach.png", "Beach", region,
                          std::filesystem::path("/cache/d.png"));
    EXPECT_EQ(model.shot_draft()->shot.name, "Beach");
    EXPECT_EQ(model.shot_draft()->shot.source_ref, "/cache/d.png");
    EXPECT_TRUE(obs.calls.empty());  // the draft is not in OBS

    // `auto` makes a copy here, so the later comparison is with the old values and not with the
    // shot itself.
    const auto before = shot();
    // The layer has no shot at index 7. The failure is still reported, but the shot at index 0
    // must not receive the crop in its place.
    app::apply_image_crop(model, app::FileTarget::shot_at(0, 7), "/pictures/beach.png", "Beach", region,
                          korvane::fail("gone"));
    EXPECT_EQ(shot().source_ref, before.source_ref);
    EXPECT_EQ(shot().crop, before.crop);
    EXPECT_EQ(services.statuses.back().first, "Couldn't composite image, applied the raw crop instead: gone");
}

TEST_F(ImageCrop, WithoutTheComposerTheShotKeepsItsPicture) {
    auto composer = app::picture_composer_not_available();
    const app::PrepareRequest request{"/pictures/beach.png", region, show::FillMode::SolidColor{}};
    // This composer answers with its error before the call returns, so the shot and the status can
    // be read on the next lines.
    app::compose_prepared_picture(model, *composer, app::FileTarget::shot_at(0, 0), request, 640, 360);
    EXPECT_EQ(shot().source_ref, "/pictures/beach.png");
    EXPECT_EQ(shot().crop, region);
    EXPECT_EQ(services.statuses.back().first,
              "Couldn't composite image, applied the raw crop instead: picture composing is not available yet");
    // No target at all: the same message carries "no shot selected".
    app::compose_prepared_picture(model, *composer, {}, request, 640, 360);
    EXPECT_EQ(services.statuses.back().first,
              "Couldn't composite image, applied the raw crop instead: no shot selected");
}

TEST_F(ImageCrop, TheAnswerFindsItsShotWhereverItIsThen) {
    HeldComposer composer;
    const app::PrepareRequest request{"/pictures/beach.png", region, show::FillMode::BlurredCopy{}};
    // A frame size of 0 × 0 is raised, so the job asks for a width of 1 and not of an empty
    // picture.
    app::compose_prepared_picture(model, composer, app::FileTarget::shot_at(0, 0), request, 0, 0);
    ASSERT_EQ(composer.jobs.size(), 1u);
    EXPECT_EQ(composer.jobs[0].width, 1u);
    // The file is named after the shot's id, which ties the picture to the shot and not to its
    // place in the layer.
    EXPECT_EQ(composer.jobs[0].output.filename(), shot().id.to_string() + ".png");
    EXPECT_EQ(composer.jobs[0].output.parent_path().filename(), "image_composites");
    // Another shot goes in front before the answer comes.
    const auto id = shot().id;
    // The job was started for position 0, and the insert moves that shot to position 1. The id was
    // taken before this, as shot() would now return "Other".
    app::edit_layer_copy(model, 0, [&](app::Layer& layer_copy) {
        layer_copy.shots.insert(layer_copy.shots.begin(), app::Shot::make("Other", show::SourceType::Image, "x"));
    });
    // The reply has to reach the shot by its id. Going by the position it was asked for would give
    // Beach's picture to "Other", whose source must stay "x".
    composer.answers[0](std::filesystem::path("/cache/beach.png"));
    EXPECT_EQ(model.shot_by_id(id)->source_ref, "/cache/beach.png");
    EXPECT_EQ(model.layers[0].shots[0].source_ref, "x");
}

}  // namespace
}  // namespace picture_panels_test
