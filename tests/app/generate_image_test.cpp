// "✨ Generate Image" in the App's frame against a real HTTP server on 127.0.0.1 that answers like
// the inference service: the Library's button, the window's press, the one request at a time,
// and the result brought into the show's Media Library; and the show media folder check.
#include "fakes.h"
#include "app/pictures/picture_desk.h"
#include "app/build/build_desk.h"
#include "app/titles/title_desk.h"
#include "app/library/library_desk.h"
#include "app/main_windows/main_windows_desk.h"
#include "app/settings_window/settings_window_desk.h"
#include "app/library/media_library.h"
#include "graphics/png_file.h"
#include "headless.h"
#include "support/eventually.h"
#include "support/fake_image_service.h"

#include <gtest/gtest.h>

using namespace app_test;
namespace fs = std::filesystem;

namespace {

// The Library and the window both show a button reading "✨ AI Generate", so a press meant for the
// window's carries the ##generate_image suffix, while the bare label presses the Library's.
const std::string window_button = "✨ AI Generate##generate_image";

// The window's button: drawn after the Library's of the same name.
const app::ui::DrawnItem* window_generate(const Headless& ui) {
    const app::ui::DrawnItem* last = nullptr;
    for (const auto& item : ui.drawn.items)
        if (item.kind == "button" && (item.label == "✨ AI Generate" || item.label == "Generating…")) last = &item;
    return last;
}

// Brings the app to the point where the Library's button is on screen: connected, start screen
// closed, build mode on and the Library tab in front.
struct GenerateRig {
    explicit GenerateRig(settings::AppSettings settings) : rig(std::move(settings)) {
        rig.connect_now();
        ui.frame(*rig.app);
        rig.app->main_windows_desk().close_start_screen();
        rig.app->build().set_build_mode(true);
        rig.app->picture_desk().show_side_tab(app::SideTab::Library);
        // Draws once more with the choices just made, since the tests read ui.drawn right after
        // construction.
        ui.frame(*rig.app);
    }
    Headless ui;
    Rig rig;
};

}  // namespace

// One long story in which the order counts: each part goes on from the folders, settings and
// window the part before left behind.
TEST(GenerateImage, TheLibrarysButtonOpensTheWindowWhosePressBringsThePictureIntoTheShow) {
    test_support::FakeImageService service;
    // 16 × 4 pixels of 4 bytes make 256 bytes, all 255, so an opaque white picture. It is encoded
    // as a real PNG for the service to answer with.
    std::vector<std::uint8_t> rgba(16 * 4 * 4, 255);
    const auto png = png_file::encode_rgba(16, 4, rgba);
    service.answer(200, std::string(png->begin(), png->end()), "image/png");
    test_support::TempDir media;
    settings::AppSettings settings;
    settings.media_folder = media.path().string();
    settings.hf_api_token = "t";
    settings.image_inference_origin = service.origin();
    GenerateRig g(settings);
    auto& ui = g.ui;
    auto& app = *g.rig.app;
    const auto* button = ui.drawn.find("✨ AI Generate", "button");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->hover, "AI-generate an image from a text prompt, with your own Hugging Face key.");
    // One frame takes the press and the next is drawn with the window open.
    ui.frame(app, {"✨ AI Generate"});
    ui.frame(app);
    ASSERT_TRUE(ui.drawn.has("✨ Generate Image"));
    // Opening the window also narrows the Library to pictures, the kind the result will be.
    EXPECT_EQ(app.library_desk().media_library().tab.kinds, std::vector{media::MediaKind::Picture});

    // Spaces are no prompt.
    ui.drawn.type = {{"Prompt:", "   "}};
    ui.frame(app);
    ui.frame(app);
    ASSERT_NE(window_generate(ui), nullptr);
    EXPECT_EQ(window_generate(ui)->label, "✨ AI Generate");
    EXPECT_FALSE(window_generate(ui)->enabled);

    // One press, one request: the button waits while it runs.
    ui.drawn.type = {{"Prompt:", "sunset"}};
    ui.frame(app);
    // The answer is held back before the press; otherwise it could arrive before the next frame
    // and "Generating…" might never be seen.
    service.hold = true;
    ui.frame(app, {window_button});
    ui.frame(app);
    const auto* waiting = window_generate(ui);
    ASSERT_NE(waiting, nullptr);
    EXPECT_EQ(waiting->label, "Generating…");
    EXPECT_FALSE(waiting->enabled);
    // Presses the waiting button under its new label. That this sends nothing is proved by the
    // request count taken once the picture is done; the wait just below shows only that the first
    // request arrived.
    ui.frame(app, {"Generating…##generate_image"});
    ASSERT_TRUE(test_support::eventually([&] { return service.seen().size() == 1; }));
    service.hold = false;
    // Frames go on being drawn while waiting, so the app can take up the answer, for 20 seconds at
    // most.
    ASSERT_TRUE(ui.frames_until(app, [&] { return !app.title_desk().image_window().generating; }, std::chrono::seconds(20)));
    ASSERT_EQ(service.seen().size(), 1u);
    EXPECT_EQ(service.seen()[0].authorization, "Bearer t");

    // Saved in Bulk Media's "AI Images", copied into the show's media folder and listed there.
    const auto pngs_in = [](const fs::path& folder) {
        std::vector<fs::path> found;
        // With an error code a missing folder gives an empty list instead of an exception, so the
        // count checks report it. Subfolders are not entered, which the later count in the show's
        // folder relies on.
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec))
            if (entry.path().extension() == ".png") found.push_back(entry.path());
        return found;
    };
    ASSERT_TRUE(app.settings().bulk_media_folder) << "the first run gives Bulk Media a folder";
    const fs::path bulk_images = fs::path(*app.settings().bulk_media_folder) / "AI Images";
    const auto saved = pngs_in(bulk_images);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_TRUE(saved[0].filename().string().starts_with("ai-"));
    // The show has not been named, so its folder inside the media folder is "Untitled".
    const fs::path folder = media / "Untitled";
    ASSERT_TRUE(fs::exists(folder / saved[0].filename())) << "copied into the show";
    const auto& said = app.status().history.back();
    // The file name is made during the run, so the message is checked by its start, its end and
    // the name found on disk.
    EXPECT_TRUE(said.text.starts_with("Generated image saved to ") && said.text.find(saved[0].filename().string()) != std::string::npos &&
                said.text.ends_with(" and copied into the Media Library."))
        << said.text;
    EXPECT_FALSE(said.is_error);
    // Success closes the window and empties the prompt, unlike the refusal at the end.
    EXPECT_FALSE(app.title_desk().image_window().open);
    EXPECT_EQ(app.title_desk().image_window().prompt, "");
    // The listing may lag behind the copy on disk, so each try draws another frame before looking.
    EXPECT_TRUE(test_support::eventually([&] {
        ui.frame(app);
        for (const auto& entry : app.library_desk().media_library().show.listing)
            if (entry.path == folder / saved[0].filename()) return true;
        return false;
    })) << "the copy is in the Library";

    // With Bulk Media inside the show's folder the picture is saved there once, not copied.
    app.edit_settings().bulk_media_folder = folder.string();
    ui.frame(app, {"✨ AI Generate"});
    ui.drawn.type = {{"Prompt:", "dawn"}};
    ui.frame(app);
    // The service still gives the picture set at the start, so this run differs only in its prompt
    // and in where Bulk Media lies.
    ui.frame(app, {window_button});
    ASSERT_TRUE(ui.frames_until(app, [&] { return !app.title_desk().image_window().generating; }, std::chrono::seconds(20)));
    const auto inside = pngs_in(folder / "AI Images");
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(app.status().history.back().text, "Generated image saved: " + inside[0].string());
    // A second copy would make this two. The new picture lies one level down in "AI Images" and is
    // not counted.
    EXPECT_EQ(pngs_in(folder).size(), 1u) << "only the first picture's copy";

    // A refusal keeps the window and its prompt, and says why in both places.
    service.answer(503, "", "");
    ui.frame(app, {"✨ AI Generate"});
    ui.drawn.type = {{"Prompt:", "storm"}};
    ui.frame(app);
    ui.frame(app, {window_button});
    ASSERT_TRUE(ui.frames_until(app, [&] { return !app.title_desk().image_window().generating; }, std::chrono::seconds(20)));
    // One more frame lets the window draw the reason before it is looked for on screen.
    ui.frame(app);
    const std::string busy = std::string(ai_image::busy_text);
    EXPECT_EQ(app.status().history.back().text, "AI image generation failed: " + busy);
    EXPECT_TRUE(app.status().history.back().is_error);
    EXPECT_TRUE(ui.drawn.has(busy));
    EXPECT_EQ(app.title_desk().image_window().prompt, "storm");
}

TEST(GenerateImage, WhatTheWindowAsksForFirst) {
    // No service set up: the Library's button opens Settings › Advanced instead.
    test_support::TempDir media;
    settings::AppSettings none;
    none.media_folder = media.path().string();
    GenerateRig g(none);
    // Only a media folder is set, with no token, so the same button explains what is needed and
    // its press leads to the settings.
    EXPECT_EQ(g.ui.drawn.find("✨ AI Generate", "button")->hover, "Set up AI image generation in Settings › Advanced first.");
    g.ui.frame(*g.rig.app, {"✨ AI Generate"});
    EXPECT_FALSE(g.rig.app->title_desk().image_window().open);
    EXPECT_TRUE(g.rig.app->settings_window_desk().settings_open());
    EXPECT_EQ(g.rig.app->settings_window_desk().settings_tab(), 1);

    // A token but no media folder at all: the window says so and starts nothing.
    settings::AppSettings no_folder;
    no_folder.hf_api_token = "t";
    no_folder.image_service_credential = "acct";
    no_folder.image_service_origin = "http://127.0.0.1:9";
    GenerateRig h(no_folder);
    // Both folders are cleared after the rig is built, because the first run gives Bulk Media one
    // and would undo an earlier reset.
    h.rig.app->edit_settings().media_folder.reset();
    h.rig.app->edit_settings().bulk_media_folder.reset();
    h.rig.app->title_desk().open_generate_image();
    h.ui.frame(*h.rig.app);
    EXPECT_TRUE(h.ui.drawn.has("No media folder configured — add one in Settings first."));
    // Called directly, past the button, to show that the start itself refuses without a folder.
    h.rig.app->title_desk().start_image_generation();
    EXPECT_FALSE(h.rig.app->title_desk().image_window().generating);
}

// The app goes by whether the folder's path has changed, not by what is on disk, so it neither
// remakes a removed folder nor repeats a failure.
TEST(GenerateImage, TheShowMediaFolderIsMadeOnceForEachNewFolder) {
    test_support::TempDir media;
    settings::AppSettings settings;
    settings.media_folder = media.path().string();
    GenerateRig g(settings);
    EXPECT_TRUE(fs::is_directory(media / "Untitled"));
    // This removes only an empty directory, so it also needs the show's folder to have nothing in
    // it yet.
    fs::remove(media / "Untitled");
    g.ui.frame(*g.rig.app);
    EXPECT_FALSE(fs::exists(media / "Untitled")) << "the same folder again is not news";

    // A media folder that can't hold folders: said once, not every frame.
    test_support::write_file(media / "a file", "x");
    // The new media folder is an ordinary file, so making "Untitled" beneath it must fail.
    g.rig.app->edit_settings().media_folder = (media / "a file").string();
    const auto said_before = g.rig.app->status().history.size();
    g.ui.frame(*g.rig.app);
    g.ui.frame(*g.rig.app);
    // Two frames with the same bad folder add one message between them.
    ASSERT_EQ(g.rig.app->status().history.size(), said_before + 1);
    // The comparison stops at the opening bracket, leaving the reason that follows free to vary.
    EXPECT_TRUE(g.rig.app->status().history.back().text.starts_with(
        "Couldn't create this show's media folder " + (media / "a file" / "Untitled").string() + " ("));
    EXPECT_TRUE(g.rig.app->status().history.back().is_error);
}
