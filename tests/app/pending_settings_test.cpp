// The Settings window's pending values: copied from the stored settings, stored by Save trimmed
// (absent when blank, program locations made absolute), put back by Cancel.
#include "settings/pending_settings.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(PendingSettings, SaveTrimsEachTextAndLeavesBlankOnesAbsent) {
    settings::AppSettings stored;
    // It starts set, so the blank text typed below has to clear it; a setting that began absent
    // would pass without commit doing anything.
    stored.media_folder = "/srv/media";
    stored.hf_api_token = "old";
    auto pending = settings::PendingSettings::of(stored);
    EXPECT_EQ(pending.media_folder, "/srv/media");
    EXPECT_EQ(pending.obs_path, "") << "an absent setting is the empty text";

    pending.obs_path = "  /opt/obs/bin/obs \t";
    pending.ffmpeg_path = "tools/ffmpeg";
    pending.media_folder = "   ";
    pending.hf_api_token = " hf_abc ";
    pending.ai_model_override = "";
    pending.use_media_library_for_recordings = true;
    pending.commit(stored);
    EXPECT_EQ(stored.obs_path, "/opt/obs/bin/obs");
    // The expected path is built from the working directory at run time, so the check holds
    // wherever the test is started.
    EXPECT_EQ(stored.ffmpeg_path, (std::filesystem::current_path() / "tools/ffmpeg").string())
        << "a program's location is run later: never relative";
    EXPECT_EQ(stored.media_folder, std::nullopt);
    EXPECT_EQ(stored.hf_api_token, "hf_abc");
    EXPECT_EQ(stored.ai_model_override, std::nullopt);
    EXPECT_TRUE(stored.use_media_library_for_recordings);

    // These are default settings, not the ones just committed, so equality with a fresh
    // PendingSettings shows that reset drops every typed value it compares, the switched-on flag
    // included.
    settings::AppSettings other;
    pending.reset(other);
    EXPECT_EQ(pending, settings::PendingSettings{});
}
