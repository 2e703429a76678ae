// The "ptz" thread: batches, aims, focus and the simulated camera answering in it.
#include "ptz/ptz_thread.h"
#include "ptz/simulated_camera.h"
#include "ptz/uvc_values.h"
#include "support/eventually.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <map>

namespace {

using namespace ptz;

// Drives the PTZ worker with batches of commands and compares the events it reports and the bytes
// it sends. The PtzWorker tests call run_batch directly on the test's own thread through Rig,
// whose opener hands out either the simulated camera or a FakeCamera that records accepted sets in
// a list Rig owns. Events collect in Rig until take empties the list, so a check sees what came
// since the last take. The final test starts the real thread and talks to it through its command
// sender and event receiver.
const UsbCameraId cam_a{0x1000, 0x046d, 0x0001};
const UsbCameraId cam_b{0x2000, 0x046d, 0x0002};

// The aim is clamped to the range, rounded to a whole number of steps and multiplied by 3600.
// 10.26° at 0.5° is 20.52 steps, so 21, which is 10.5° or 37800. -10.25° is -20.5 steps, and the
// half rounds away from zero to -21. A reversed range gives the same limit, not-a-number gives 0,
// and a result too large stops at the top of 32 bits. A step of 0 acts as 0.01°: 0.006° becomes
// 0.01°, or 36.
TEST(PtzAim, DegreesBecomeWholeStepsInArcSeconds) {
    const std::pair<float, float> wide{-170, 170};
    struct Case {
        float degrees;
        std::pair<float, float> range;
        float step;
        std::int32_t sent;
    };
    const Case cases[] = {
        {200.26f, wide, 0.5f, 612000},   {10.26f, wide, 0.5f, 37800},   {-10.25f, wide, 0.5f, -37800},
        {12.4f, {-34, 34}, 1.0f, 43200}, {std::nanf(""), wide, 1, 0},   {200.26f, {170, -170}, 0.5f, 612000},
        {0.004f, wide, 0.0f, 0},         {0.006f, wide, 0.0f, 36},      {1e30f, {-1e30f, 1e30f}, 1, 2147483647},
    };
    for (const auto& c : cases)
        EXPECT_EQ(aim_arc_seconds(c.degrees, c.range, c.step), c.sent) << c.degrees << " step " << c.step;
}

// A camera that answers from a table and records what is set; any request can be refused.
class FakeCamera final : public CameraLink {
public:
    std::vector<std::uint8_t> descriptor{simulated_descriptor.begin(), simulated_descriptor.end()};
    std::map<std::pair<std::uint8_t, std::uint8_t>, std::vector<std::uint8_t>> answers;  // (request, selector)
    std::set<std::pair<std::uint8_t, std::uint8_t>> refusing;                            // SET_CUR for sets
    // Not owned: it points into Rig, so the record outlives the link the worker holds. With null,
    // sets are accepted and go unrecorded.
    std::vector<std::pair<std::uint8_t, std::vector<std::uint8_t>>>* sets = nullptr;

    korvane::Result<std::vector<std::uint8_t>> config_descriptor() override { return descriptor; }
    korvane::Result<void> get(const UvcTarget&, std::uint8_t request, std::uint8_t selector,
                              std::span<std::uint8_t> buffer) override {
        if (refusing.contains({request, selector})) return korvane::fail(refused(0xe00002ed));
        // A request without an answer still succeeds and leaves the buffer as the caller passed
        // it, which is why a position nobody has set reads as 0,0 in the tests below.
        auto it = answers.find({request, selector});
        if (it != answers.end()) std::copy_n(it->second.begin(), std::min(it->second.size(), buffer.size()), buffer.begin());
        return {};
    }
    korvane::Result<void> set(const UvcTarget&, std::uint8_t selector, std::span<const std::uint8_t> data) override {
        if (refusing.contains({SET_CUR, selector})) return korvane::fail(refused(0xe00002ed));
        if (sets) sets->emplace_back(selector, std::vector<std::uint8_t>(data.begin(), data.end()));
        // A later read of the position then returns what was sent, as from a camera that has
        // moved. Other controls keep their prepared answers.
        if (selector == CT_PANTILT_ABSOLUTE_CONTROL) answers[{GET_CUR, selector}].assign(data.begin(), data.end());
        return {};
    }
};

std::vector<std::uint8_t> pan_tilt(std::int32_t pan, std::int32_t tilt) {
    std::vector<std::uint8_t> b(8);
    put_i32(b, 0, pan);
    put_i32(b, 4, tilt);
    return b;
}

class Cameras final : public CameraOpener {
public:
    std::function<std::unique_ptr<CameraLink>(const UsbCameraId&)> make;
    int* opened = nullptr;
    // The count goes up before the camera is made, so failed opens count too. A null link is the
    // answer for a camera that isn't connected.
    std::unique_ptr<CameraLink> open(const UsbCameraId& camera) override {
        if (opened) ++*opened;
        return make ? make(camera) : nullptr;
    }
};

// The lambdas given to the worker hold this, so a Rig must stay where it was built; in a copy or a
// move they would still point at the old one. worker is declared last so that the members it uses
// exist before it and are destroyed after it.
struct Rig {
    std::vector<PtzEvent> events;
    std::vector<std::pair<std::uint8_t, std::vector<std::uint8_t>>> sets;
    std::function<void(FakeCamera&)> shape = [](FakeCamera&) {};
    int opened = 0;
    PtzWorker worker;
    Rig()
        : worker(
              [this] {
                  auto cameras = std::make_unique<Cameras>();
                  cameras->opened = &opened;
                  cameras->make = [this](const UsbCameraId& id) -> std::unique_ptr<CameraLink> {
                      if (id == STAND_IN_ID) return std::make_unique<SimulatedCamera>(1920, 1080);
                      auto camera = std::make_unique<FakeCamera>();
                      camera->sets = &sets;
                      camera->answers[{GET_MIN, CT_PANTILT_ABSOLUTE_CONTROL}] = pan_tilt(-612000, -324000);
                      camera->answers[{GET_MAX, CT_PANTILT_ABSOLUTE_CONTROL}] = pan_tilt(612000, 324000);
                      camera->answers[{GET_RES, CT_PANTILT_ABSOLUTE_CONTROL}] = pan_tilt(1800, 1800);
                      // shape is read at the moment a camera is opened, so a test can set it after
                      // building the Rig, as long as that is before the first Watch. It runs last
                      // and can override the answers above: ±170° pan, ±90° tilt and a step of
                      // 1800 arc seconds, half a degree.
                      shape(*camera);
                      return camera;
                  };
                  return cameras;
              }(),
              [this](PtzEvent e) { events.push_back(std::move(e)); }, [](std::chrono::milliseconds) {}) {}
    std::vector<PtzEvent> take() { return std::exchange(events, {}); }
};

std::string describe(const PtzEvent& e) {
    if (auto* f = std::get_if<event::Failed>(&e)) return "Failed " + f->message;
    if (auto* l = std::get_if<event::LensRefused>(&e)) return "LensRefused " + l->message;
    if (auto* p = std::get_if<event::StandInPose>(&e)) return "Pose " + std::to_string(p->pan) + " " + std::to_string(p->tilt);
    const auto& s = std::get<event::State>(e).state;
    return "State at " + std::to_string(s.pan) + "," + std::to_string(s.tilt);
}

TEST(PtzWorker, TheSimulatedCameraAnswersThroughTheSameWalk) {
    Rig rig;
    rig.worker.run_batch({command::Aim{STAND_IN_ID, 1, 1}, command::Lens{STAND_IN_ID, 500}});
    auto before = rig.take();
    ASSERT_EQ(before.size(), 1u);  // the Lens of an unread camera says nothing
    EXPECT_EQ(describe(before[0]), "Failed not read yet");

    rig.worker.run_batch({command::Watch{STAND_IN_ID}});
    auto watched = rig.take();
    ASSERT_EQ(watched.size(), 1u);
    PtzCameraState expected;
    expected.pan_range = {-34, 34};
    expected.tilt_range = {-19, 19};
    expected.zoom = UvcRange{100, 150, 100};
    expected.step = 1;
    expected.focus = UvcRange{0, 1023, 400};
    expected.autofocus = true;
    EXPECT_EQ(std::get<event::State>(watched[0]).state, expected);

    rig.worker.run_batch({command::Aim{STAND_IN_ID, 12.4f, 0}});
    auto aimed = rig.take();
    ASSERT_EQ(aimed.size(), 2u);
    EXPECT_EQ(describe(aimed[0]), "Pose 12.000000 0.000000");
    EXPECT_EQ(std::get<event::State>(aimed[1]).state.pan, 12.0f);

    // 5000 is past the top of the focus range and is clamped to 1023. Setting a focus also turns
    // autofocus off; a Lens without a value turns it on again.
    rig.worker.run_batch({command::Lens{STAND_IN_ID, 5000}});
    auto focused = std::get<event::State>(rig.take().at(0)).state;
    EXPECT_EQ(focused.focus, (UvcRange{0, 1023, 1023}));
    EXPECT_EQ(focused.autofocus, false);
    rig.worker.run_batch({command::Lens{STAND_IN_ID, std::nullopt}});
    EXPECT_EQ(std::get<event::State>(rig.take().at(0)).state.autofocus, true);
}

TEST(PtzWorker, ABatchCarriesOutWatchesFirstThenTheNewestAimPerCamera) {
    Rig rig;
    // cam_a's first aim stands before its Watch and still doesn't fail, because the batch's
    // watches are carried out first. Of its three aims one is sent, the newest. It goes out ahead
    // of cam_b's, although it stands last in the list.
    rig.worker.run_batch({command::Aim{cam_a, 10, 0}, command::Watch{cam_a}, command::Watch{cam_b},
                          command::Aim{cam_a, 20, 0}, command::Watch{cam_a}, command::Aim{cam_b, -5, 1},
                          command::Aim{cam_a, 30.26f, -2}});
    EXPECT_EQ(rig.opened, 2);  // cam_a watched once
    ASSERT_EQ(rig.sets.size(), 2u);
    const std::vector<std::vector<std::uint8_t>> sent{rig.sets[0].second, rig.sets[1].second};
    EXPECT_EQ(sent[0], pan_tilt(109800, -7200));  // 30.26° in half-degree steps: 30.5°
    EXPECT_EQ(sent[1], pan_tilt(-18000, 3600));
    auto events = rig.take();
    std::vector<std::string> seen;
    for (const auto& e : events) seen.push_back(describe(e));
    EXPECT_EQ(seen, (std::vector<std::string>{"State at 0.000000,0.000000", "State at 0.000000,0.000000",
                                              "State at 30.500000,-2.000000", "State at -5.000000,1.000000"}));
}

TEST(PtzWorker, RefusalsAndMissingControlsAreReported) {
    {
        Rig rig;
        rig.shape = [](FakeCamera& c) { c.refusing.insert({SET_CUR, CT_PANTILT_ABSOLUTE_CONTROL}); };
        rig.worker.run_batch({command::Watch{cam_a}, command::Aim{cam_a, 1, 1}});
        rig.worker.run_batch({command::Aim{cam_a, 2, 2}});
        auto events = rig.take();
        ASSERT_EQ(events.size(), 3u);
        EXPECT_EQ(describe(events[1]), "Failed the camera refused (0xe00002ed)");
        EXPECT_EQ(describe(events[2]), "Failed not read yet");  // the refusal forgot the camera
    }
    {
        Rig rig;  // no pan/tilt bit; the range answers go unasked
        // The terminal starts at byte 18, after the 9-byte configuration and interface
        // descriptors, and its control bits at byte 33. Byte 34 goes from 0x0A to 0x02, which
        // clears bit 11, absolute pan and tilt, and keeps zoom.
        rig.shape = [](FakeCamera& c) { c.descriptor[33] = 0x20, c.descriptor[34] = 0x02; };
        rig.worker.run_batch({command::Watch{cam_a}, command::Aim{cam_a, 1, 1}});
        auto events = rig.take();
        ASSERT_EQ(events.size(), 2u);
        auto state = std::get<event::State>(events[0]).state;
        EXPECT_FALSE(state.pan_range);
        EXPECT_EQ(state.step, 0.0f);
        EXPECT_EQ(describe(events[1]), "Failed this camera can't pan or tilt");
    }
    {
        Rig rig;  // focus: the maximum refused leaves focus out; a refused autofocus switch is a LensRefused
        rig.shape = [](FakeCamera& c) {
            c.refusing.insert({GET_MAX, CT_FOCUS_ABSOLUTE_CONTROL});
            c.refusing.insert({SET_CUR, CT_FOCUS_AUTO_CONTROL});
            // Without a step from the camera the worker falls back to 1°, where the answer
            // prepared in Rig would have given 0.5°.
            c.refusing.insert({GET_RES, CT_PANTILT_ABSOLUTE_CONTROL});
        };
        rig.worker.run_batch({command::Watch{cam_a}, command::Lens{cam_a, 300}});
        auto events = rig.take();
        ASSERT_EQ(events.size(), 2u);
        auto state = std::get<event::State>(events[0]).state;
        EXPECT_FALSE(state.focus);
        EXPECT_EQ(state.step, 1.0f);
        EXPECT_EQ(describe(events[1]), "LensRefused the camera refused (0xe00002ed)");
    }
    {
        Rig rig;
        rig.shape = [](FakeCamera& c) { c.descriptor[20] = 0x03; };  // not an input terminal
        rig.worker.run_batch({command::Watch{cam_a}, command::Watch{UsbCameraId{1, 2, 3}}});
        std::vector<std::string> seen;
        for (const auto& e : rig.take()) seen.push_back(describe(e));
        EXPECT_EQ(seen, (std::vector<std::string>{"Failed not a camera with controls", "Failed not a camera with controls"}));
    }
}

// The simulated camera, with a note when the thread closes it.
class ClosingCamera final : public CameraLink {
public:
    ClosingCamera(std::shared_ptr<std::atomic<bool>> closed) : camera_(4000, 1000), closed_(std::move(closed)) {}
    ~ClosingCamera() override { *closed_ = true; }
    korvane::Result<std::vector<std::uint8_t>> config_descriptor() override { return camera_.config_descriptor(); }
    korvane::Result<void> get(const UvcTarget& t, std::uint8_t r, std::uint8_t s, std::span<std::uint8_t> b) override {
        return camera_.get(t, r, s, b);
    }
    korvane::Result<void> set(const UvcTarget& t, std::uint8_t s, std::span<const std::uint8_t> d) override {
        return camera_.set(t, s, d);
    }
    bool simulated() const override { return true; }

private:
    SimulatedCamera camera_;
    // Shared and atomic because the link is destroyed on the other thread while the test reads the
    // flag, and the test still reads it after the link is gone.
    std::shared_ptr<std::atomic<bool>> closed_;
};

TEST(PtzThread, RunsTheSimulatedCameraEndToEndAndEndsWithItsLastSender) {
    auto closed = std::make_shared<std::atomic<bool>>(false);
    auto cameras = std::make_unique<Cameras>();
    cameras->make = [closed](const UsbCameraId& id) -> std::unique_ptr<CameraLink> {
        if (id == STAND_IN_ID) return std::make_unique<ClosingCamera>(closed);
        return nullptr;
    };
    auto handle = start(std::move(cameras));
    std::vector<PtzEvent> seen;
    // count is a running total, since seen is never emptied: 2 covers the two watches, and 4 adds
    // the pose and the state that follow the aim.
    auto wait_for = [&](std::size_t count) {
        return test_support::eventually([&] {
            while (auto e = handle.events->try_recv()) seen.push_back(std::move(*e));
            return seen.size() >= count;
        });
    };
    handle.commands.send(command::Watch{STAND_IN_ID});
    handle.commands.send(command::Watch{cam_a});
    ASSERT_TRUE(wait_for(2));
    // Commands sent after the thread has gone idle are carried out too.
    handle.commands.send(command::Aim{STAND_IN_ID, -60, 0.6f});
    ASSERT_TRUE(wait_for(4));
    auto state = std::get<event::State>(seen[0]).state;
    EXPECT_EQ(state.pan_range, (std::pair<float, float>{-51, 51}));
    EXPECT_EQ(state.tilt_range, (std::pair<float, float>{-2, 2}));
    EXPECT_EQ(describe(seen[1]), "Failed the camera isn't on USB here");
    EXPECT_EQ(describe(seen[2]), "Pose -51.000000 1.000000");
    EXPECT_EQ(std::get<event::State>(seen[3]).state.pan, -51.0f);

    EXPECT_FALSE(*closed);
    // The copy is a second sender, so dropping the handle's own must leave the camera open; 200 ms
    // without a close stands for that. When the copy goes too, the thread ends and destroys its
    // link, which sets closed.
    auto copy = handle.commands;
    handle.commands = {};
    EXPECT_FALSE(test_support::eventually([&] { return closed->load(); }, std::chrono::milliseconds(200)));
    copy = {};
    EXPECT_TRUE(test_support::eventually([&] { return closed->load(); }));
}

}  // namespace
