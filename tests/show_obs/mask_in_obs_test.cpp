// A masked shot committed through the show model reaches the real OBS with its generated mask
// and outline pictures as filters, and OBS cuts the picture with them.
#include "app/show/mask_pictures.h"
#include "app/show/obs_port_adapter.h"
#include "app/show/show_model.h"
#include "base/base64.h"
#include "graphics/png_file.h"
#include "obs/shots/names.h"
#include "on_shared_obs.h"
#include "support/eventually.h"
#include "support/temp_dir.h"
#include "support/ui_events.h"

#include <gtest/gtest.h>
#include <stb_image.h>

using Json = nlohmann::json;
using test_support::events_of;

namespace {

// The App's own answers for the mask pictures of the copy sent to OBS.
class MaskingServices : public app::ShowServices {
public:
    // Set in SetUp, since the model takes these services by reference and so has to be built after
    // them. It must be set before a masked shot is committed.
    app::ShowModel* model = nullptr;
    std::optional<std::string> shot_mask_image(const app::Shot& shot) override {
        return app::shot_mask_image(*model, shot);
    }
    std::optional<std::pair<std::string, std::string>> shot_mask_line_image(const app::Shot& shot) override {
        return app::shot_mask_line_image(*model, shot);
    }
};

// Pixels in rows from the top, four bytes each. In a picture 64 wide, at(32, 1) starts at byte (1
// * 64 + 32) * 4 = 384. Nothing checks the range, so look at w first: a failed screenshot leaves
// it 0 and rgba empty.
struct Still {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    const std::uint8_t* at(int x, int y) const { return &rgba[(std::size_t(y) * w + x) * 4]; }
};

// The model sends shots through port to the real OBS, and inspect asks OBS itself what arrived, so
// the checks don't rest on the model's own view.
class MaskInObs : public OnSharedObs {
protected:
    void SetUp() override {
        services.model = &model;
        model.set_layers(app::ShowModel::default_layers());
        obs->handle->program_is_b_cell()->set(false);
    }

    static Still screenshot(const std::string& source) {
        Still still;
        const auto reply = inspect->call(
            "GetSourceScreenshot", {{"sourceName", source}, {"imageFormat", "png"}, {"imageWidth", 64}});
        const auto url = reply.value("imageData", std::string());
        // The picture comes as a data URL, with the base64 text after the comma. Without a comma,
        // npos + 1 wraps to 0 and the whole string is decoded.
        const auto bytes = base64::decode(url.substr(url.find(',') + 1));
        if (!bytes) return still;
        int channels = 0;
        // The final 4 asks for RGBA whatever the PNG holds; channels only receives the file's own
        // count.
        auto* pixels = stbi_load_from_memory(bytes->data(), static_cast<int>(bytes->size()), &still.w, &still.h,
                                             &channels, 4);
        if (!pixels) return Still{};
        still.rgba.assign(pixels, pixels + std::size_t(still.w) * still.h * 4);
        stbi_image_free(pixels);
        return still;
    }

    static Json filter(const std::string& source, const std::string& name) {
        return inspect->call("GetSourceFilter", {{"sourceName", source}, {"filterName", name}});
    }

    // Members are built in this order and need it: data_home uses the directory's path, and model
    // takes port and services. XDG_DATA_HOME points into the temporary directory, so the generated
    // masks land there.
    test_support::TempDir data;
    test_support::ScopedEnv data_home{"XDG_DATA_HOME", data.path().string()};
    MaskingServices services;
    app::ObsShotPort port{*obs->handle};
    app::ShowModel model{port, services};
};

TEST_F(MaskInObs, ACircleMaskedPictureIsCutByItsGeneratedMaskInObs) {
    const auto picture = data.path() / "white.png";
    ASSERT_TRUE(png_file::write_rgba(picture, 64, 64, std::vector<std::uint8_t>(64 * 64 * 4, 255)));

    app::ShotDraft draft;
    draft.shot = app::Shot::make("Round", show::SourceType::Image, picture.string());
    draft.shot.placement = show::Placement::Corner{show::Corner::TopLeft, 0.25f, {20.0f, 20.0f}};
    draft.shot.mask = show::MaskShape::Circle;
    draft.shot.mask_fit.stroke = 0.05f;
    draft.shot.mask_fit.stroke_color = {255, 0, 0};
    model.start_draft(draft);
    model.commit_draft_shot();
    // Errors OBS reports while the commit settles fail the test with their own text, ahead of the
    // filter checks.
    auto events = obs->settle();
    for (const auto& error : events_of<obs::ui_event::Error>(events)) ADD_FAILURE() << error.text;
    // A reference into the model's list: adding or removing shots in this layer would leave it
    // dangling.
    const app::Shot& shot = model.layers[0].shots.back();

    const auto masks = data.path() / "korvane/generated_masks";
    const auto mask = filter(shot.input_name, "Mask");
    EXPECT_EQ(mask["filterKind"], "mask_filter_v2");
    const auto mask_path = mask["filterSettings"]["image_path"].get<std::string>();
    EXPECT_EQ(std::filesystem::path(mask_path).parent_path(), masks);
    EXPECT_TRUE(std::filesystem::path(mask_path).filename().string().starts_with("shape_circle_64x64_"));
    EXPECT_TRUE(std::filesystem::is_regular_file(mask_path));

    const auto under = filter(shot.input_name, "Mask line 1")["filterSettings"]["image_path"].get<std::string>();
    const auto over = filter(shot.input_name, "Mask line 2")["filterSettings"]["image_path"].get<std::string>();
    EXPECT_TRUE(std::filesystem::path(under).filename().string().starts_with("line_under_circle_64x64_"));
    // The name carries the outline's settings: the stroke of 0.05 appears as w0500 and the colour
    // {255, 0, 0} as ff0000.
    EXPECT_TRUE(std::filesystem::path(over).filename().string().ends_with("_w0500_ff0000.png"));

    // OBS draws the picture through the mask (once it has loaded the pictures, a frame or two
    // later): its corner is cut away, its middle stays white, and its edge carries the red outline.
    Still still;
    // The width is tested first so that at() never reads an empty picture. Pixel (1, 1) lies about
    // 44 from the centre, outside the circle's radius of 32, while (32, 1) lies 31 from it, on the
    // outline. White has full red too, so low green is what proves the outline is drawn.
    EXPECT_TRUE(test_support::eventually([&] {
        still = screenshot(shot.input_name);
        // The outline's pictures may load a frame after the mask's.
        return still.w == 64 && still.at(1, 1)[3] < 16 && still.at(32, 1)[1] < 60 && still.at(32, 1)[0] > 200;
    })) << "corner alpha " << int(still.w ? still.at(1, 1)[3] : -1);
    // Stops here if no picture came, as the pixel reads below would go past an empty buffer.
    ASSERT_EQ(still.w, 64);
    EXPECT_GT(still.at(32, 32)[3], 240);
    EXPECT_GT(still.at(32, 32)[1], 240) << "the middle keeps the picture";
    EXPECT_GT(still.at(32, 1)[0], 200) << "the edge is the outline's red";
}

}  // namespace
