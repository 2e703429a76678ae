// The running destination test: a test card sent with the site's own server and keys for up to
// 60 seconds, the portrait stream starting once the landscape one has been steady for 10
// seconds, the test card's clock, the status poll, and the outcome line at the end.
#include "app/going_live/going_live_desk.h"
#include "app/controllers.h"
#include "app/desk_context.h"
#include "base/time_stamp.h"
#include "obs/obs_handle.h"
#include "obs/plugin_outputs.h"

#include <fmt/format.h>

namespace app {

namespace {

// Counted from the moment the landscape stream was started, not from its first frame.
constexpr std::chrono::seconds steady_after{10};
// Shared by the test card's clock and the status poll.
constexpr std::chrono::seconds poll_every{1};

std::string_view test_symbol(const TestStream& stream) { return stream.portrait ? "▯" : "▭"; }

double seconds_since(Clock::time_point since, Clock::time_point now) {
    return std::chrono::duration<double>(now - since).count();
}

// Decides whether the portrait stream may start. The landscape one must have reported a status, be
// active, have sent frames and have been started at least 10 seconds ago: 9.5 is too early, 10 is
// enough. A test with no landscape stream counts as steady, so its portrait starts at once.
bool landscape_is_steady(const DestinationTest& test, Clock::time_point now) {
    for (const auto& stream : test.streams) {
        if (stream.portrait) continue;
        return stream.message && stream.active && stream.total_frames > 0 && stream.started_at &&
               now - *stream.started_at >= steady_after;
    }
    return true;
}

}  // namespace

// The cast drops the fraction, so in a 60-second test 12.4 seconds gone leaves 47. Past the end it
// is 0, never negative.
std::int64_t test_seconds_left(Clock::duration elapsed) {
    auto left = std::chrono::duration_cast<std::chrono::seconds>(destination_test_length - elapsed).count();
    if (elapsed > destination_test_length) return 0;
    return std::max<std::int64_t>(left, 0);
}

std::string test_card_clock(Clock::duration elapsed, std::string_view local_time) {
    return fmt::format("{}   ·   {} s left", local_time, test_seconds_left(elapsed));
}

// The order of the checks matters: started_at and message are dereferenced further down, which
// relies on the earlier returns for a stream that lacks them.
std::string test_stream_line(const TestStream& stream, Clock::time_point now) {
    const std::string name = fmt::format("{} {} test", test_symbol(stream), stream.label);
    if (stream.error) return fmt::format("{}: didn't start: {}", name, *stream.error);
    if (!stream.started_at) return fmt::format("{}: starts when ▭ is steady", name);
    if (!stream.message) return fmt::format("{}: connecting…", name);
    if (stream.active) {
        if (stream.total_frames <= 0) return fmt::format("{}: connecting…", name);
        // Counts at least one second, or the first moments would give a wildly high rate: after
        // 0.2 seconds the bytes would be multiplied by five.
        double seconds = std::max(seconds_since(*stream.started_at, now), 1.0);
        // The average since the start, not the present rate: 3,750,000 bytes in 5 seconds are
        // 30,000,000 bits, so 6000 kbps.
        double kbps = static_cast<double>(stream.bytes) * 8.0 / seconds / 1000.0;
        return fmt::format("{}: ≈{:.0f} kbps · {}/{} frames dropped", name, kbps, stream.dropped_frames,
                           stream.total_frames);
    }
    if (!stream.message->empty()) return fmt::format("{}: not sending: {}", name, *stream.message);
    return fmt::format("{}: connecting…", name);
}

// The flag says whether the stream counts as good, and the text is its part of the outcome line.
std::pair<bool, std::string> test_stream_outcome(const TestStream& stream) {
    auto symbol = test_symbol(stream);
    if (stream.error) return {false, fmt::format("{} {} didn't start ({})", symbol, stream.label, *stream.error)};
    // Must come before the check on drops: with no frames, 0 < 0 is false and the line would read
    // "dropped 0 of 0 frames".
    if (!stream.message || stream.total_frames <= 0) return {false, fmt::format("{} {} sent nothing", symbol, stream.label)};
    // Below 1 % dropped, counted in whole frames: 9 of 1000 is steady, 10 is not.
    if (stream.dropped_frames * 100 < stream.total_frames) return {true, fmt::format("{} {} steady", symbol, stream.label)};
    return {false, fmt::format("{} {} dropped {} of {} frames", symbol, stream.label, stream.dropped_frames,
                               stream.total_frames)};
}

}  // namespace app

// Starts each stream at most once. It runs on every step of the test, so a portrait stream that
// has to wait is simply passed over until the landscape one is steady.
void app::GoingLiveDesk::update_test_outputs() {
    if (!live_.destination_test) return;
    auto& test = *live_.destination_test;
    const auto at = now();
    const bool steady = app::landscape_is_steady(test, at);
    auto* handle = context_.obs_control().handle();
    for (auto& stream : test.streams) {
        if (stream.started_at || stream.error) continue;
        if (stream.portrait && !steady) continue;
        // Set even without an OBS handle, so the stream isn't tried again on the next step.
        stream.started_at = at;
        if (!handle) continue;
        auto scene = std::string(obs::destination_test_scenes[stream.portrait ? 1 : 0]);
        handle->start_portrait_output(stream.output, stream.server, stream.key, scene, stream.portrait ? 1080 : 1920,
                                      stream.portrait ? 1920 : 1080, stream.kbps);
    }
}

// One step of the running test. It dereferences the test without checking, so it may be called
// only while there is one. Unless the test ends here, it asks for a repaint in 250 ms, which keeps
// the steps coming without any input.
void app::GoingLiveDesk::destination_test_steps() {
    auto& test = *live_.destination_test;
    const auto at = now();
    auto* handle = context_.obs_control().handle();
    // An unset time means the first step, which writes the clock at once; later steps wait a full
    // second. The poll below works the same way.
    if (!test.card_updated || at - *test.card_updated >= app::poll_every) {
        test.card_updated = at;
        if (handle) handle->set_test_clock_text(app::test_card_clock(at - test.started, time_stamp::local_clock(time_stamp::Clock::now(), true)));
    }
    if (!test.polled || at - *test.polled >= app::poll_every) {
        test.polled = at;
        for (const auto& stream : test.streams)
            if (stream.started_at && handle) handle->read_portrait_out_status(stream.output);
    }
    update_test_outputs();
    // Ending the test empties live_.destination_test, so the reference taken above must not be
    // used after this call.
    if (at - test.started >= app::destination_test_length) end_destination_test("Test finished.");
    else hooks_->request_repaint_after(std::chrono::milliseconds(250));
}

// The exchange empties the running test first, so a second call finds nothing and returns, and a
// test is counted and reported once.
void app::GoingLiveDesk::end_destination_test(const std::string& why) {
    auto test = std::exchange(live_.destination_test, std::nullopt);
    if (!test) return;
    hooks_->count_test_ended();
    std::vector<std::string> outputs;
    // Only streams that were started are stopped; a portrait still waiting for its turn has no
    // output to end.
    for (const auto& stream : test->streams)
        if (stream.started_at) outputs.push_back(stream.output);
    if (auto* handle = context_.obs_control().handle())
        handle->end_test_output(std::move(outputs),
                                {std::string(obs::destination_test_scenes[0]), std::string(obs::destination_test_scenes[1])},
                                true);
    bool good = true;
    std::string text = why;
    // A space parts the reason from the first outcome, and dots part the rest, as in "Test
    // finished. ▭ A steady · ▯ A steady".
    const char* separator = " ";
    for (const auto& stream : test->streams) {
        auto [steady, outcome] = app::test_stream_outcome(stream);
        // One stream that isn't steady makes the whole test not good, including a portrait that
        // never got to start.
        good = good && steady;
        text += separator + outcome;
        separator = " · ";
    }
    live_.last_test_outcome = app::TestOutcome{good, test->destination, std::move(text)};
    // The question whether it showed is opened however the test went and whatever ended it.
    live_.showed_prompt = test->destination;
    ++live_.tests_finished;
}
