// Stream keys never reach a text the program writes or shows.
#include "diagnostics/log.h"
#include "diagnostics/redact.h"
#include "diagnostics/stream_key_scrub.h"

#include <gtest/gtest.h>

TEST(StreamKeyScrub, MasksNotedKeysAndTheRtmpPathAfterTheApplication) {
    diagnostics::note_stream_key("live_12345_abcdef");
    diagnostics::note_stream_key("  ");  // blank: never a key
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"start stream: key live_12345_abcdef refused", "start stream: key •••••••• refused"},
        {"Failed to connect to rtmp://127.0.0.1:1935/live/other-key?x=1 (I/O)",
         "Failed to connect to rtmp://127.0.0.1:1935/live/•••••••• (I/O)"},
        {"\"RTMPS://a.b/app/k2\"", "\"RTMPS://a.b/app/••••••••\""},
        {"rtmp://host/live and rtmp://host/live/", "rtmp://host/live and rtmp://host/live/"},
        {"nothing secret here", "nothing secret here"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(diagnostics::scrub_stream_keys(text), expected) << text;
    // Everything written to the log goes through it.
    EXPECT_EQ(diagnostics::redact_secrets("couldn't send live_12345_abcdef"), "couldn't send ••••••••");
}
