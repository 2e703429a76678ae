// korvane-dev ring read and watch beside the feeds of an OBS that Korvane started, which run
// under a token: without --token they say the token is needed, with it they read the feed.
#include "dev_tool_fixture.h"

#include "video_feeds/shm_ring.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using RingCommand = test_support::DevToolFixture<>;

TEST_F(RingCommand, AFeedUnderATokenNeedsTheToken) {
    const auto runtime = dir.path() / "runtime";
    std::filesystem::create_directories(runtime / "korvane");
    std::filesystem::permissions(runtime / "korvane", std::filesystem::perms::owner_all);
    const auto user = shm_ring::user_part(std::getenv("USER"), std::getenv("USERNAME"));
    auto writer = shm_ring::RingWriter::create_at(
        (runtime / "korvane" / shm_ring::ring_file_name(user, "abc123", "program")).string(), 64, 36, 30, 1);
    ASSERT_TRUE(writer) << writer.error();
    const std::vector<std::uint8_t> luma(64 * 36, 128), chroma(64 * 18, 128);
    writer->write_frame(luma.data(), 64, chroma.data(), 64, shm_ring::timestamp_now());
    const std::map<std::string, std::optional<std::string>> env{{"XDG_RUNTIME_DIR", runtime.string()}};
    const std::string needed =
        "ring: the program feed needs its token: Korvane's OBS writes its feeds under one (1 found here). Give it with "
        "--token T";

    for (const std::vector<std::string>& args : {std::vector<std::string>{"ring", "read", "program"},
                                                  std::vector<std::string>{"ring", "watch", "program", "--frames", "1"}}) {
        SCOPED_TRACE(args[1]);
        const auto untokened = run(args, env);
        EXPECT_EQ(untokened.exit_code, 1);
        EXPECT_TRUE(has(untokened.err, needed)) << untokened.err;
        EXPECT_FALSE(has(untokened.err, "no program feed is running")) << untokened.err;
    }
    const auto tokened = run({"ring", "read", "program", "--token", "abc123"}, env);
    EXPECT_EQ(tokened.exit_code, 0) << tokened.err;
    EXPECT_TRUE(has(tokened.out, "feed=program 64x36")) << tokened.out;

    // A feed of another name, under a token or not, is no reason to ask for one.
    const auto preview = run({"ring", "read", "preview"}, env);
    EXPECT_TRUE(has(preview.err, "ring: no preview feed is running")) << preview.err;
}

}  // namespace
