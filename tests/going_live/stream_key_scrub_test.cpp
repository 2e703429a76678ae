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

// A key as short as "k" is masked where it stands as a word of its own, never inside other
// words; a long one wherever it occurs.
TEST(StreamKeyScrub, ShortKeysAreMaskedOnlyAsWholeWords) {
    diagnostics::note_stream_key("k");
    diagnostics::note_stream_key("Zq7x2");
    diagnostics::note_stream_key("9f8e7d6c5b4a");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Couldn't save the stream key", "Couldn't save the stream key"},
        {"Recording saved: /home/kim/Shows/Talk back/kick-off 2026.mkv",
         "Recording saved: /home/kim/Shows/Talk back/kick-off 2026.mkv"},
        {"publish refused for k", "publish refused for ••••••••"},
        {"key 'k' refused (k)", "key '••••••••' refused (••••••••)"},
        {"k", "••••••••"},
        {"stream_k and k_1 and kk", "stream_k and k_1 and kk"},
        {"Zq7x2 yes, Zq7x2s no, éZq7x2 no", "•••••••• yes, Zq7x2s no, éZq7x2 no"},
        {"glued 9f8e7d6c5b4a9f8e7d6c5b4a_x", "glued ••••••••••••••••_x"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(diagnostics::scrub_stream_keys(text), expected) << text;
    EXPECT_EQ(diagnostics::redact_secrets("Couldn't save the key for k"), "Couldn't save the key for ••••••••");
}
