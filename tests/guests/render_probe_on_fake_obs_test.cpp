// The browser render check on an OBS that offers the browser source (Debian's has none, so a
// scripted obs-websocket server stands in): each way the check can end, with its verdict and its
// text, the hidden test source it makes, and its second try at making it.
#include "obsws/client.h"
#include "support/fake_obs_server.h"
#include "support/picture_data.h"
#include "support/run_async.h"
#include "obs/hidden_inputs.h"
#include "obs/render_probe.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

using namespace test_support;
using namespace std::chrono_literals;
namespace asio = boost::asio;
using Json = nlohmann::json;

namespace {

// A 32 × 32 PNG of one colour as OBS's "imageData".
std::string png_data(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::vector<std::uint8_t> rgb;
    // Three bytes a pixel with no padding, which is why the row length passed below is 32 * 3.
    for (int i = 0; i < 32 * 32; ++i) rgb.insert(rgb.end(), {r, g, b});
    std::vector<std::uint8_t> png;
    // The encoder takes a plain function pointer, so the lambda can capture nothing; the output
    // vector travels through the context argument and is cast back inside. The bytes are appended,
    // so the result doesn't depend on how many pieces they come in.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
            bytes->insert(bytes->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
        },
        &png, 32, 32, 3, rgb.data(), 32 * 3);
    return image_data("image/png", png);
}

// One scripted run of the check and what it must report. The rows below fill the fields by
// position, so a new field belongs at the end or every row has to change.
struct Ending {
    const char* what;
    // When set, the very first question, which input kinds OBS has, is answered with an error.
    bool kinds_refused = false;
    int create_refusals = 0;  // CreateInput refused this many times before it succeeds
    // The plugin's answer when it is asked to show the source; the request that lets it go is not
    // scripted by this.
    Json shown = Json{{"ok", true}};
    std::optional<std::string> screenshot;  // "imageData"; none: refused
    int verdict = 0;
    std::string text;  // what the text starts with
    // Searched for only behind the length of the opening text; left empty, it asks no more than
    // that the text is at least that long.
    std::string then = {};  // and what it holds after that
};

}  // namespace

TEST(RenderProbeOnFakeObs, EachEndingHasItsVerdictAndItsOwnText) {
    // Both endings in which the plugin declines share this tail, so only the reason in front of it
    // differs.
    const std::string not_shown_tail =
        ". This check needs the Korvane Companion Plugin in OBS: OBS only draws a browser source that something is "
        "showing, and the plugin is what asks for that without putting a window on your screen.";
    // Verdict 0 means magenta was drawn, 1 that something else was, and 2 that the check couldn't
    // find out. The painting row is deliberately off pure magenta: (250, 10, 240) differs from
    // (255, 0, 255) by 5, 10 and 15, within the 24 allowed. With two refused tries the text must
    // carry the second refusal, "refused 2", not the first.
    const std::vector<Ending> endings = {
        {"kinds not answered", true, 0, Json{{"ok", true}}, png_data(255, 0, 255), 2,
         "Couldn't ask OBS what it supports: "},
        {"created only at the second try, painting", false, 1, Json{{"ok", true}}, png_data(250, 10, 240), 0,
         "Alive and painting — "},
        {"not created twice", false, 2, Json{{"ok", true}}, png_data(255, 0, 255), 2,
         "Couldn't create a test browser source: ", "refused 2"},
        {"not shown", false, 0, Json{{"ok", false}, {"error", "no such source"}}, png_data(255, 0, 255), 2,
         "Couldn't run the test — no such source" + not_shown_tail},
        {"not shown, no reason", false, 0, Json{{"ok", false}}, png_data(255, 0, 255), 2,
         "Couldn't run the test — the Companion Plugin refused" + not_shown_tail},
        {"a picture, not magenta", false, 0, Json{{"ok", true}}, png_data(0, 0, 0), 1,
         "Browser sources are not rendering — the test page rendered as rgb(0, 0, 0) instead of magenta. "},
        {"no picture at all", false, 0, Json{{"ok", true}}, std::nullopt, 2,
         "Couldn't run the test — OBS refused to screenshot the test source: ", "no screenshot."},
        {"no picture it could read", false, 0, Json{{"ok", true}}, std::string("data:image/png;base64,AAAA"), 2,
         "Couldn't run the test — couldn't decode OBS's screenshot: "},
    };
    asio::thread_pool pool{2};
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.what);
        // A new server for each ending keeps the recorded requests apart, as they are counted at
        // the end of the round.
        FakeObsServer obs;
        obs.on("GetInputKindList", [&](const Json&) {
            if (ending.kinds_refused) return FakeReply::refused(500, "busy");
            return FakeReply::ok({{"inputKinds", {"color_source_v3", "browser_source", "image_source"}}});
        });
        int creates = 0;
        // The count goes up before it is compared. With one refusal allowed, the first call is
        // refused and the second succeeds; with two, both tries fail, and the numbers in the texts
        // tell them apart.
        obs.on("CreateInput", [&](const Json&) {
            return ++creates <= ending.create_refusals ? FakeReply::refused(601, "refused " + std::to_string(creates))
                                                        : FakeReply::ok({{"sceneItemId", 1}});
        });
        obs.on("GetSceneItemList", [](const Json&) { return FakeReply::ok({{"sceneItems", Json::array()}}); });
        obs.on("RemoveInput", [](const Json&) { return FakeReply::ok(); });
        // Only a request with showing set to true gets the row's answer. Letting the source go is
        // answered with ok in every row, so the cleanup can't be what decides the verdict.
        obs.on_vendor("korvane", "set_source_showing", [&](const Json& data) {
            return FakeReply::ok(data.value("showing", false) ? ending.shown : Json{{"ok", true}});
        });
        obs.on("GetSourceScreenshot", [&](const Json&) {
            // An unset picture is a refused request, which is a different ending from a picture
            // that arrives and can't be decoded.
            if (!ending.screenshot) return FakeReply::refused(702, "no screenshot");
            return FakeReply::ok({{"imageData", *ending.screenshot}});
        });
        obsws::ConnectOptions options;
        options.port = obs.port();
        // The handlers are all in place before the client connects, so no request can arrive that
        // the script doesn't know yet. run_async hands back the finished result, and the check
        // itself runs the same way.
        auto client = run_async(pool, obsws::Client::connect(pool.get_executor(), options));
        ASSERT_TRUE(client) << client.error().text();
        const auto result = run_async(pool, obs::probe_browser_rendering(**client, std::nullopt, 1ms));
        (*client)->close();
        EXPECT_EQ(result.verdict, ending.verdict) << result.detail;
        EXPECT_TRUE(result.detail.starts_with(ending.text)) << result.detail;
        // The search starts behind the opening text, so a match inside that text doesn't count.
        EXPECT_NE(result.detail.find(ending.then, ending.text.size()), std::string::npos) << result.detail;
        // The endings before the source is shown, at the kinds and at the creation, have wordings
        // of their own. This makes sure the general "Couldn't run the test" isn't wrapped around
        // them as well.
        if (ending.verdict == 2 && !ending.text.starts_with("Couldn't run the test"))
            EXPECT_EQ(result.detail.find("Couldn't run the test"), std::string::npos) << result.detail;
        const auto made = obs.requests_of("CreateInput");
        // Without the list of kinds the check must stop before it creates anything. The round ends
        // here because the count below would expect at least one try.
        if (ending.kinds_refused) {
            EXPECT_TRUE(made.empty());
            continue;
        }
        // No refusal gives one request, one refusal gives two, and two refusals still give two:
        // there is no third try.
        EXPECT_EQ(made.size(), std::min(ending.create_refusals + 1, 2)) << "one try, and one more after a refusal";
        for (const auto& request : made) {
            EXPECT_EQ(request.data.value("inputName", ""), "__korvane_render_probe");
            // The default of true makes a request without the field fail too. OBS enables a new
            // scene item unless told otherwise, so the test source would appear in the scene.
            EXPECT_EQ(request.data.value("sceneItemEnabled", true), false) << request.data.dump();
        }
    }
}

// A test source an earlier run left behind is let go by the plugin before it is removed; with none
// left, nothing is asked of either.
TEST(RenderProbeOnFakeObs, ALeftProbeIsReleasedThenRemovedAndNoneLeftAsksNothing) {
    asio::thread_pool pool{2};
    for (const bool left : {true, false}) {
        SCOPED_TRACE(left ? "left behind" : "none left");
        FakeObsServer obs;
        obs.on("GetInputList", [left](const Json&) {
            // Another input is listed in both rounds, so a cleanup that touched inputs other than
            // its own would show up in the requests.
            Json inputs = Json::array({{{"inputName", "Mic"}}});
            if (left) inputs.push_back({{"inputName", "__korvane_render_probe"}});
            return FakeReply::ok({{"inputs", inputs}});
        });
        obs.on("GetSceneItemList", [](const Json&) { return FakeReply::ok({{"sceneItems", Json::array()}}); });
        obs.on("RemoveInput", [](const Json&) { return FakeReply::ok(); });
        obs.on_vendor("korvane", "set_source_showing", [](const Json&) { return FakeReply::ok({{"ok", true}}); });
        obsws::ConnectOptions options;
        options.port = obs.port();
        auto client = run_async(pool, obsws::Client::connect(pool.get_executor(), options));
        ASSERT_TRUE(client) << client.error().text();
        run_async(pool, obs::clear_render_probe(**client));
        (*client)->close();
        // Only plugin calls and removals are collected, in the order they arrived. Lookups such as
        // GetInputList are left out, since "asks nothing" is about changes and not about looking.
        std::vector<std::string> asked;
        for (const auto& request : obs.requests()) {
            // A plugin call is wrapped: the outer request is CallVendorRequest, and the plugin's
            // own request name and data sit inside it. The dump lists keys alphabetically, so
            // "showing" comes before "source" however the request was built.
            if (request.type == "CallVendorRequest")
                asked.push_back(request.data.value("requestType", "") + " " + request.data["requestData"].dump());
            else if (request.type == "RemoveInput")
                asked.push_back("RemoveInput " + request.data.value("inputName", ""));
        }
        // Comparing the whole list checks the order, release before removal, and that nothing else
        // was asked. In the other round the first entry is read only when the check fails, which
        // is when there is one.
        if (left)
            EXPECT_EQ(asked, (std::vector<std::string>{
                                 R"(set_source_showing {"showing":false,"source":"__korvane_render_probe"})",
                                 "RemoveInput __korvane_render_probe"}));
        else
            EXPECT_TRUE(asked.empty()) << asked.front();
    }
}
