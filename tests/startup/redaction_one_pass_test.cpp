// Redaction in one pass gives, for every text, what it gave before it was made one pass.
#include "redaction_before.h"

#include "diagnostics/redact.h"
#include "diagnostics/stream_key_scrub.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::vector<std::string> pieces = {
    "",
    "nothing secret here",
    "PASSWORD=hunter2 next",
    "mytoken=abc",
    "stream_key=abc x.key=def y-key=ghi",
    "token  :  abc,rest",
    "Authorization: Bearer abc.def",
    "pwd=a&pwd=b&kvn=c",
    R"({"server_password":"p\"w","key" : "k1","api":{"x":1},"apikey":[1]})",
    R"({'secret': 'a b', "auth":"x\nkey=y"})",
    "streamkey=",
    "key=",
    "key",
    "é key=glued? ékey=no 日本key=x —key=y",
    "hf_abcdef and xhf_no hf_",
    "Bearer  two spaces",
    "rtmp://live.example/app/secret-key tail",
    "RTMPS://Live.Example:1935/App/KEY",
    "rTmP://host/app/ and rtmp://host/app and rtmp://host",
    "rtmps:/not rtmp:/ rtmpx://h/a/b rtmp",
    "(rtmp://a/b/c) [rtmp://a/b/c] 'rtmp://a/b/c' \"rtmp://a/b/c\" <rtmp://a/b/c>",
    "rtmp://a/b/c,rtmp://d/e/f}rtmp://g/h/i\trtmp://j/k/l\r\n",
    "the lent key sk_live_123 again sk_live_123sk_live_123",
    "a shorter lent key Qz7 inside Qz7x and sk_live_12",
    "rtmp://host/app/sk_live_123",
    "Ｒtmp://wide/app/key and ŕtmp://x/y/z",
    std::string("nul\0inside key=v", 16),
    // Keys read back from their separators: blanks and quotes between, keys ending alike.
    R"("password" : "x", 'token' :y, key "=no, "key' : no, access_token=a client_secret:b)",
    "api_key:1 x_key=2 apikey=3 xapi=4 :key= =: password=a:b=c key=",
    "rtmprtmp://h/a/k rtmpsrtmps://h/a/k RtMpS://h/a/k ://h/a/k",
};

}  // namespace

TEST(RedactionInOnePass, EveryTextGivesWhatItGaveBefore) {
    diagnostics::note_stream_key("sk_live_123");
    diagnostics::note_stream_key("Qz7");  // the run keeps them: texts no other test here writes
    const std::set<std::string, redaction_before::LongestFirst> keys = {"sk_live_123", "Qz7"};
    // Each piece alone and every pair joined by each joint, so marks meet at the seams.
    std::vector<std::string> texts = pieces;
    for (const auto& a : pieces)
        for (const auto& b : pieces)
            for (const char* joint : {"", " ", "\n", "/", "\""}) texts.push_back(a + joint + b);
    for (const auto& text : texts) {
        EXPECT_EQ(diagnostics::redact_secrets(text), redaction_before::redact_secrets(text, keys)) << text;
        EXPECT_EQ(diagnostics::redact_key_values(text), redaction_before::redact_key_values(text)) << text;
        EXPECT_EQ(diagnostics::scrub_stream_keys(text), redaction_before::scrub_stream_keys(text, keys)) << text;
    }
}

// A long text (a log tail) is read in blocks: marks that fall on every place of a block and
// across its edges (a key's last letter, its closing quote and its separator in two blocks) give
// what they gave before.
TEST(RedactionInOnePass, ALongTextGivesWhatItGaveBefore) {
    diagnostics::note_stream_key("sk_live_123");
    diagnostics::note_stream_key("Qz7");
    const std::set<std::string, redaction_before::LongestFirst> keys = {"sk_live_123", "Qz7"};
    for (std::size_t shift = 0; shift <= 64; ++shift) {
        std::string text(shift, 'x');
        for (const auto& piece : pieces) text += piece + "\n";
        EXPECT_EQ(diagnostics::redact_secrets(text), redaction_before::redact_secrets(text, keys)) << shift;
        EXPECT_EQ(diagnostics::redact_key_values(text), redaction_before::redact_key_values(text)) << shift;
    }
    // A marker alone in a long text's last places, where the reading in blocks ends, and an
    // address's "://" there.
    for (std::size_t size = 56; size <= 200; ++size)
        for (std::string_view end : {" Bearer t0k", " hf_t0k", " rtmp://h/a/k"}) {
            const std::string text = std::string(size, 'x') + std::string(end);
            EXPECT_EQ(diagnostics::redact_secrets(text), redaction_before::redact_secrets(text, keys)) << text;
        }
}

// The separators are marked a stretch of blocks at a time, each block judged with what stands
// before it: a key whose last letters, closing quote and separator fall on either side of a
// block's or a stretch's edge (around the 4,096th place), or in the text's last places, gives
// what it gave before.
TEST(RedactionInOnePass, AKeyAcrossTheEdgesOfTheReadingGivesWhatItGaveBefore) {
    const std::string_view keys[] = {R"("key":"v")", R"("stream_key" : "v")", "'pwd':v", "token=v",
                                     "API_KEY:v", R"({"server_password":"v"})", "monkey=v"};
    // Past the key, nothing, or more than a block: a block the text ends inside is judged on its own.
    const std::string line_goes_on = ", and the line goes on" + std::string(128, '.');
    for (std::string_view key : keys)
        for (std::size_t before = 4000; before <= 4170; ++before)
            for (std::string_view after : {std::string_view(), std::string_view(line_goes_on)}) {
                const std::string text = std::string(before, '.') + std::string(key) + std::string(after);
                EXPECT_EQ(diagnostics::redact_key_values(text), redaction_before::redact_key_values(text))
                    << key << " after " << before;
            }
}
