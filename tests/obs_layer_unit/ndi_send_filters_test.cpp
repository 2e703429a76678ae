// The NDI send filters against a scripted OBS that has the NDI plugin's filter kinds (this
// machine's OBS has not): which filter goes on which shot, what is removed and in which order,
// and which answers count as done.
#include "obs/shots/look_filters.h"
#include "obsws/client.h"
#include "support/fake_obs_server.h"
#include "support/run_async.h"

#include <gtest/gtest.h>

using namespace test_support;
namespace asio = boost::asio;
using Json = nlohmann::json;

namespace {

// Runs sync_ndi_send_filters through a real client connected to a scripted server, so a test picks
// each answer and sees exactly which requests were sent. The usual path is to script the filters
// present with answer_filters, call sync, which runs the work to its end, and then read changes. A
// scripted answer stays in force until another replaces it, so within a test the order of
// scripting matters.
struct NdiAgainstFake : ::testing::Test {
    // Declared before the client, so it is destroyed after it: the client works on this pool's
    // executor.
    asio::thread_pool pool{2};
    // Shares its name with the namespace. Before :: the language looks only for namespaces and
    // types, so obs::Outcome still means the namespace.
    FakeObsServer obs;
    std::shared_ptr<obsws::Client> client;

    NdiAgainstFake() {
        obsws::ConnectOptions options;
        options.port = obs.port();
        auto connected = run_async(pool, obsws::Client::connect(pool.get_executor(), options));
        // Throws because an ASSERT can't be used in a constructor; googletest reports the
        // exception as a failure.
        if (!connected) throw std::runtime_error(connected.error().text());
        client = *connected;
        // The starting state is a source without filters and a server that accepts both changes.
        // Tests replace what they need.
        answer_filters({});
        obs.on("CreateSourceFilter", [](const Json&) { return FakeReply::ok(); });
        obs.on("RemoveSourceFilter", [](const Json&) { return FakeReply::ok(); });
    }
    // Closes the connection while the server and the pool still exist, since members are destroyed
    // only after this body.
    ~NdiAgainstFake() override { client->close(); }

    // The names are captured by copy, as the handler runs after this call has returned. Each
    // filter gets the kind ndi_filter, even the audio one, so the cases show that a filter is
    // recognised by name alone.
    void answer_filters(std::vector<std::string> names) {
        obs.on("GetSourceFilterList", [names](const Json&) {
            Json filters = Json::array();
            for (const auto& n : names) filters.push_back({{"filterName", n}, {"filterKind", "ndi_filter"}});
            return FakeReply::ok({{"filters", filters}});
        });
    }
    obs::Outcome sync(show::SourceType type, bool send) {
        obs::ObsShot shot;
        shot.name = "Shot";
        shot.source_type = type;
        shot.input_name = "shot-ab";
        shot.send_to_ndi = send;
        // Forgets the requests of earlier runs, so that changes and the counts cover this run
        // only.
        obs.clear_requests();
        return run_async(pool, obs::sync_ndi_send_filters(*client, shot));
    }
    // "Type filter name" of every request after the list.
    std::vector<std::string> changes() const {
        std::vector<std::string> out;
        for (const auto& r : obs.requests()) {
            if (r.type == "GetSourceFilterList") continue;
            std::string line = r.type + " " + r.data.value("filterName", "");
            // Only a creation carries a kind, so a removal's line ends with the filter name.
            if (r.data.contains("filterKind")) line += " " + r.data["filterKind"].get<std::string>();
            out.push_back(line);
        }
        return out;
    }
};

TEST_F(NdiAgainstFake, FiltersFollowTheShot) {
    using show::SourceType;
    struct Case {
        const char* what;
        SourceType type;
        bool send;
        std::vector<std::string> present;
        std::vector<std::string> want;
    };
    // When a shot becomes sound only, its picture filter stays and the audio one is added beside
    // it. Switching off removes the picture filter first, even where OBS lists the audio one
    // first.
    const std::vector<Case> cases{
        {"picture, none yet", SourceType::Video, true, {}, {"CreateSourceFilter Send to NDI ndi_filter"}},
        {"picture, already sent", SourceType::Video, true, {"Send to NDI"}, {}},
        {"sound only", SourceType::Audio, true, {}, {"CreateSourceFilter Send to NDI (Audio) ndi_audiofilter"}},
        {"became sound only", SourceType::Audio, true, {"Send to NDI"},
         {"CreateSourceFilter Send to NDI (Audio) ndi_audiofilter"}},
        {"sound only, already sent", SourceType::Audio, true, {"Send to NDI (Audio)"}, {}},
        {"off, both there", SourceType::Video, false, {"Send to NDI (Audio)", "Send to NDI"},
         {"RemoveSourceFilter Send to NDI", "RemoveSourceFilter Send to NDI (Audio)"}},
        {"off, none there", SourceType::Video, false, {}, {}},
        {"names compare exactly", SourceType::Video, true, {"send to ndi"}, {"CreateSourceFilter Send to NDI ndi_filter"}},
    };
    for (const auto& c : cases) {
        answer_filters(c.present);
        auto done = sync(c.type, c.send);
        ASSERT_TRUE(done) << c.what << ": " << done.error().text();
        // Even a shot that needs no change costs one reading of the list.
        EXPECT_EQ(obs.requests_of("GetSourceFilterList").size(), 1u) << c.what;
        EXPECT_EQ(changes(), c.want) << c.what;
        for (const auto& created : obs.requests_of("CreateSourceFilter")) {
            EXPECT_FALSE(created.data.contains("filterSettings")) << c.what << ": the kind's defaults";
            EXPECT_EQ(created.data["sourceName"], "shot-ab");
        }
    }
}

TEST_F(NdiAgainstFake, AnswersThatCountAsDoneAndThoseThatDoNot) {
    // Made meanwhile by another task: done.
    obs.on("CreateSourceFilter", [](const Json&) { return FakeReply::refused(601, "exists"); });
    // The list is still the constructor's empty one, so a creation is sent and meets the 601. That
    // counts as success, since the wanted filter exists.
    EXPECT_TRUE(sync(show::SourceType::Video, true));

    // No NDI plugin: OBS's refusal comes back as it is.
    obs.on("CreateSourceFilter", [](const Json&) { return FakeReply::refused(607, "filter kind is not supported"); });
    auto refused = sync(show::SourceType::Video, true);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code, 607);

    // A filter that went between the list and the removal: a failure, and nothing further is sent.
    answer_filters({"Send to NDI", "Send to NDI (Audio)"});
    obs.on("RemoveSourceFilter", [](const Json&) { return FakeReply::refused(600, "not found"); });
    auto gone = sync(show::SourceType::Video, false);
    ASSERT_FALSE(gone);
    // Unlike the 601 on creation, a 600 on removal isn't forgiven, although the filter is gone
    // either way.
    EXPECT_EQ(gone.error().code, 600);
    // The audio filter was listed too, but its removal is never sent after the first failure.
    EXPECT_EQ(changes(), (std::vector<std::string>{"RemoveSourceFilter Send to NDI"}));

    // The list can't be read: nothing else is sent.
    obs.on("GetSourceFilterList", [](const Json&) { return FakeReply::refused(600, "no source"); });
    EXPECT_FALSE(sync(show::SourceType::Video, true));
    // The refused list request itself doesn't show here, because changes skips it.
    EXPECT_TRUE(changes().empty());
}

}  // namespace
