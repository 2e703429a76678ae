#include "diagnostics/redact.h"

#include <gtest/gtest.h>

using diagnostics::redact;
using diagnostics::redact_secrets;

struct RedactCase {
    const char* input;
    const char* expected;
};

class RedactSecrets : public testing::TestWithParam<RedactCase> {};

TEST_P(RedactSecrets, MasksOnlySecretValues) {
    EXPECT_EQ(redact_secrets(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RedactSecrets,
    testing::Values(
        RedactCase{"nothing secret here", "nothing secret here"},
        RedactCase{"PASSWORD=hunter2 next", "PASSWORD=<redacted> next"},
        // Glued to a letter: not a key. After _ . - or a blank: a key.
        RedactCase{"mytoken=abc", "mytoken=abc"},
        RedactCase{"stream_key=abc x.key=def y-key=ghi", "stream_key=<redacted> x.key=<redacted> y-key=<redacted>"},
        // Blanks around the separator are kept.
        RedactCase{"token  :  abc,rest", "token  :  <redacted>,rest"},
        RedactCase{"Authorization: Bearer abc.def", "Authorization: <redacted> <redacted>"},
        RedactCase{"pwd=a&pwd=b&kvn=c", "pwd=<redacted>&pwd=<redacted>&kvn=<redacted>"},
        RedactCase{"token=", "token="},
        RedactCase{"use hf_abcdef123 now", "use hf_<redacted> now"},
        // JSON keys and quoted values are masked too (obs-websocket traffic, stream settings).
        RedactCase{R"({"password":"x y","user":"bob"})", R"({"password":"<redacted>","user":"bob"})"},
        RedactCase{R"({"key": "live_abc\"def", "server": "rtmp://a"})",
                   R"({"key": "<redacted>", "server": "rtmp://a"})"},
        RedactCase{R"({"streamKey":"abcd"})", R"({"streamKey":"<redacted>"})"},
        RedactCase{R"(secret='quoted value')", R"(secret='<redacted>')"},
        // A structured value is left for its own keys.
        RedactCase{R"({"auth":{"token":"t"}})", R"({"auth":{"token":"<redacted>"}})"},
        // A key at the end of a compound member name, as OBS writes its settings.
        RedactCase{R"({"password": "abc", "streamKey": "xyz", "stream_key": "qqq", "server_password":"ppp"})",
                   R"({"password": "<redacted>", "streamKey": "<redacted>", "stream_key": "<redacted>", "server_password":"<redacted>"})"},
        RedactCase{R"({'obs.token' : 'abc', "x-api-key":"k"})", R"({'obs.token' : '<redacted>', "x-api-key":"<redacted>"})"},
        // A quote that opened no member name holding the key does not close one.
        RedactCase{R"(a "b" key": x)", R"(a "b" key": x)"}));

// Whatever a member name is, JSON masks its value exactly when the plain "name=value" form does.
TEST(RedactSecrets, JsonMemberNamesAreJudgedAsThePlainForm) {
    for (std::string name : {"password", "stream_key", "server_password", "obs.token", "x-api-key", "streamKey",
                             "PWD", "mytoken", "keyframes", "key_frames", "monkey", "authorization", "user"}) {
        bool plain = redact_secrets(name + "=v") != name + "=v";
        std::string json = "{\"" + name + "\": \"v\"}";
        bool quoted = redact_secrets(json) != json;
        EXPECT_EQ(quoted, plain) << name;
        if (quoted) EXPECT_EQ(redact_secrets(json), "{\"" + name + "\": \"<redacted>\"}");
    }
}

TEST(Redact, ReplacesUserNamesOfHomeFolders) {
    EXPECT_EQ(redact("/Users/alice/Movies/a.mp4 and /home/bob/x"), "/Users/<user>/Movies/a.mp4 and /home/<user>/x");
    EXPECT_EQ(redact(R"(C:\Users\carol\file)"), R"(C:\Users\<user>\file)");
    EXPECT_EQ(redact("/Users/ and /Users//x"), "/Users/ and /Users//x");
    EXPECT_EQ(redact("/home/dave password=x"), "/home/<user> password=<redacted>");
}

TEST(Redact, MasksThisAccountsHomeAndNameWhereverPathsCarryThem) {
    const diagnostics::ThisUser user{{"/srv/people/carla", "/root"}, {"carla", "root"}};
    struct Case {
        const char* input;
        const char* expected;
    } cases[] = {
        {"/srv/people/carla/Videos/a.mp4", "<home>/Videos/a.mp4"},
        {"cwd=/srv/people/carla", "cwd=<home>"},
        {"\"/root/.config/obs-studio\" and (/root)", "\"<home>/.config/obs-studio\" and (<home>)"},
        // Only the home itself: a longer name beside it, or the same name under another folder, is not it.
        {"/srv/people/carlaX/a /rooted/b /x/root/c", "/srv/people/carlaX/a /rooted/b /x/<user>/c"},
        // The name as a part of a path: a ring file, a folder of its own.
        {"/run/user/1000/korvane/korvane-carla-preview.ring", "/run/user/1000/korvane/korvane-<user>-preview.ring"},
        {"/mnt/carla/shows and C:\\data\\carla\\x", "/mnt/<user>/shows and C:\\data\\<user>\\x"},
        // Outside paths, and inside other words, the name stays.
        {"carla connected; carlas and rooted", "carla connected; carlas and rooted"},
        {"/home/<user>/x", "/home/<user>/x"},
    };
    for (const auto& c : cases) EXPECT_EQ(diagnostics::mask_user(c.input, user), c.expected) << c.input;
    // Neither "/" nor an empty name masks anything.
    EXPECT_EQ(diagnostics::mask_user("/etc/x", {{"/"}, {""}}), "/etc/x");
}

TEST(Redact, BearerMarkerGluedToAWordIsLeftAlone) {
    EXPECT_EQ(diagnostics::redact_after_marker("xBearer abc Bearer def", "Bearer "), "xBearer abc Bearer <redacted>");
}
