// The Teleprompter's output frames: transparent where there is no text, rolling at the script's
// speed until the last line touches the bottom, back to the top on restart or a new size,
// mirrored on request, laid out only when the text, size or width change; the golden rows of a
// fixture script; and the broadcast on an in-process NDI runtime.
#include "ndi/ndi_output.h"
#include "ndi/ndi_runtime.h"
#include "ndi/prompter.h"
#include "support/build_paths.h"
#include "support/eventually.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

using namespace std::chrono_literals;
using ndi::PrompterRenderer;
using ndi::PrompterState;
// A fixed instant in place of the real time, so the rolls below are exact. The hour keeps it apart
// from a default time point.
const PrompterRenderer::Clock::time_point t0 = PrompterRenderer::Clock::time_point{} + 1h;

// The caller keeps the shared state, so a test can change it between renders and the renderer sees
// the change at its next one. Only the text is set; the tests rely on scrolling being on at 60 px
// a second by default.
std::shared_ptr<PrompterState> script(std::string text) {
    auto state = std::make_shared<PrompterState>();
    state->text = std::move(text);
    return state;
}

std::string many_lines(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += "Line " + std::to_string(i) + "\n";
    return text;
}

PrompterRenderer renderer(std::shared_ptr<PrompterState> state, std::uint32_t w = 1080, std::uint32_t h = 1920) {
    auto made = PrompterRenderer::make(std::move(state), w, h);
    if (!made) throw std::runtime_error(made.error());
    return std::move(*made);
}

// Per row: how many pixels carry text, and the first and last column that does (-1 for none).
std::string row_profile(const std::vector<std::uint8_t>& bgra, std::uint32_t width, std::uint32_t row) {
    int count = 0, first = -1, last = -1;
    for (std::uint32_t x = 0; x < width; ++x) {
        const std::uint8_t* p = bgra.data() + (std::size_t(row) * width + x) * 4;
        if (p[3] == 0) continue;
        // A text pixel has to be pure white however faint it is: the soft edges are in the alpha
        // alone, and the colour isn't multiplied by it.
        EXPECT_EQ(p[0], 255);
        EXPECT_EQ(p[1], 255);
        EXPECT_EQ(p[2], 255);
        ++count;
        if (first < 0) first = static_cast<int>(x);
        last = static_cast<int>(x);
    }
    // Row 48 without text gives "48 0 -1 -1".
    return std::to_string(row) + " " + std::to_string(count) + " " + std::to_string(first) + " " + std::to_string(last);
}

}  // namespace

TEST(PrompterFrames, EmptyScriptIsTransparentAndShortScriptNeverRolls) {
    auto empty = renderer(script(""));
    const auto frame = empty.render(t0);
    EXPECT_EQ(frame.size(), 1080u * 1920 * 4);
    EXPECT_TRUE(std::ranges::all_of(frame, [](std::uint8_t b) { return b == 0; }));
    EXPECT_EQ(empty.content_height(), 0.0f);

    auto short_one = renderer(script("Good evening."));
    short_one.render(t0);
    // The first render only sets the starting time. Thirty seconds at 60 px would be 1800 px, but
    // text shorter than the frame has nowhere to roll.
    short_one.render(t0 + 30s);
    EXPECT_EQ(short_one.scroll_offset(), 0.0f);
    EXPECT_GT(short_one.content_height(), 0.0f);
}

TEST(PrompterFrames, RollsAtItsSpeedAndStopsWithTheLastLineAtTheBottom) {
    auto state = script(many_lines(80));
    auto r = renderer(state);
    r.render(t0);
    r.render(t0 + 2s);
    EXPECT_NEAR(r.scroll_offset(), 120.0f, 0.01f) << "60 px a second";
    const float limit = r.content_height() - 1920.0f;
    ASSERT_GT(limit, 0.0f);
    // An hour would be 216,000 px; the offset is cut to the content height less the frame height,
    // where the last line meets the bottom.
    r.render(t0 + 1h);
    EXPECT_FLOAT_EQ(r.scroll_offset(), limit);
    r.render(t0 + 2h);
    EXPECT_FLOAT_EQ(r.scroll_offset(), limit) << "it stays there while scrolling remains on";

    // Restart goes back to the top once, and the flag is taken.
    state->restart = true;
    // Rendered at the same instant as the last frame, so no time has passed and the offset is
    // exactly 0.
    r.render(t0 + 2h);
    EXPECT_EQ(r.scroll_offset(), 0.0f);
    EXPECT_FALSE(state->restart);

    // Paused for a minute and resumed: no jump.
    r.render(t0 + 2h + 1s);
    const float before = r.scroll_offset();
    state->scrolling = false;
    // Rendering while paused still moves the last time forward. Without that, the render at 62 s
    // would count 61 s and jump 3660 px instead of 60.
    r.render(t0 + 2h + 61s);
    EXPECT_EQ(r.scroll_offset(), before);
    state->scrolling = true;
    r.render(t0 + 2h + 62s);
    EXPECT_NEAR(r.scroll_offset(), before + 60.0f, 0.01f);

    // A negative speed moves the text down without limit.
    state->scroll_speed = -60;
    r.render(t0 + 2h + 72s);
    // Ten seconds at -60 is -600 from before + 60, hence before - 540. As before is 60, the offset
    // ends at -480: the top is no limit, unlike the bottom.
    EXPECT_NEAR(r.scroll_offset(), before - 540.0f, 0.01f);
}

TEST(PrompterFrames, LaidOutOnlyWhenTextSizeOrWidthChange) {
    auto state = script(many_lines(80));
    auto r = renderer(state);
    r.render(t0);
    r.render(t0 + 10s);
    r.render(t0 + 20s);
    EXPECT_EQ(r.layouts(), 1u);
    const float tall = r.content_height();
    // A bigger size wraps anew and goes back to the top (rendered at the same instant: no roll).
    state->font_size = 128;
    r.render(t0 + 20s);
    EXPECT_EQ(r.layouts(), 2u);
    EXPECT_EQ(r.scroll_offset(), 0.0f);
    // Twice the letter size about doubles the height, or more where lines wrap; 1.8 leaves room
    // for rounding.
    EXPECT_GT(r.content_height(), tall * 1.8f);
    // The text is compared too, so a change made in the shared state is picked up by the next
    // render without any call to announce it.
    state->text += "one more line";
    r.render(t0 + 22s);
    EXPECT_EQ(r.layouts(), 3u);
}

TEST(PrompterFrames, LongLinesWrapInsideTheFrameCentred) {
    // Forty W's hold no space to break at and are wider than 1080, so the wrap has to split inside
    // the word. A height above 2.5 * 64 = 160 shows that the text took more than two lines.
    auto r = renderer(script(std::string(40, 'W') + " and a few words more to wrap"), 1080, 1920);
    const auto frame = r.render(t0);
    int left = 1080, right = -1;
    for (std::uint32_t y = 0; y < 400; ++y)
        for (std::uint32_t x = 0; x < 1080; ++x)
            if (frame[(std::size_t(y) * 1080 + x) * 4 + 3] > 0) left = std::min<int>(left, x), right = std::max<int>(right, x);
    EXPECT_GE(left, 0);
    EXPECT_LT(right, 1080);
    EXPECT_GT(r.content_height(), 2.5f * 64) << "three lines at least";
}

TEST(PrompterFrames, MirrorReversesEveryRow) {
    auto plain_state = script("Mirror me\nplease");
    auto mirrored_state = script("Mirror me\nplease");
    mirrored_state->mirror = true;
    auto plain = renderer(plain_state, 640, 360), mirrored = renderer(mirrored_state, 640, 360);
    const auto a = plain.render(t0), b = mirrored.render(t0);
    bool any = false;
    for (std::uint32_t y = 0; y < 360; ++y)
        for (std::uint32_t x = 0; x < 640; ++x)
            for (int c = 0; c < 4; ++c) {
                // Column x is matched with 639 - x, so 0 pairs with 639. Only columns swap; the
                // four bytes of a pixel keep their order.
                const auto va = a[(std::size_t(y) * 640 + x) * 4 + c], vb = b[(std::size_t(y) * 640 + (639 - x)) * 4 + c];
                ASSERT_EQ(va, vb) << x << "," << y;
                // Two blank frames would match as well, so at least one byte has to be set.
                any = any || va != 0;
            }
    EXPECT_TRUE(any);
}

// korvane-dev prompter draws the fixture at 3 s into a PNG: its rows are the golden ones, and
// with --mirror the same picture flipped left to right.
TEST(PrompterFrames, TheDevToolsFrameMatchesTheGoldenRows) {
    test_support::TempDir out;
    const auto fixture = test_support::test_data_dir() + "/monitors/fixtures/prompter_script.txt";
    const auto plain = (out / "a.png").string(), flipped = (out / "b.png").string();
    auto run = test_support::run_program({test_support::built_program("korvane-dev"), "prompter", "--text", fixture,
                                          "--seconds", "3", "--out", plain}, {}, 60s);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    run = test_support::run_program({test_support::built_program("korvane-dev"), "prompter", "--text", fixture,
                                     "--mirror", "--seconds", "3", "--out", flipped}, {}, 60s);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    int w = 0, h = 0, n = 0, w2 = 0, h2 = 0;
    // The 4 asks stb for four channels whatever the file holds. Both pictures are stb's own
    // buffers and go back through stbi_image_free.
    unsigned char* a = stbi_load(plain.c_str(), &w, &h, &n, 4);
    unsigned char* b = stbi_load(flipped.c_str(), &w2, &h2, &n, 4);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(w, 1080);
    ASSERT_EQ(h, 1920);
    std::vector<std::uint8_t> bgra(a, a + std::size_t(w) * h * 4);
    // stb gives RGBA and row_profile() reads BGRA, so red and blue change places.
    for (std::size_t i = 0; i < bgra.size(); i += 4) std::swap(bgra[i], bgra[i + 2]);
    std::ostringstream rows;
    // One row in 48 is compared: 1920 / 48 = 40 lines in the golden file.
    for (std::uint32_t y = 0; y < 1920; y += 48) rows << row_profile(bgra, 1080, y) << "\n";
    std::ifstream golden(test_support::test_data_dir() + "/monitors/fixtures/prompter_golden_rows.txt");
    std::stringstream expected;
    expected << golden.rdbuf();
    EXPECT_EQ(rows.str(), expected.str());
    // The size is compared first and same ends both loops, so a picture of another size is never
    // indexed with this one's.
    bool same = w2 == w && h2 == h;
    for (int y = 0; same && y < h; ++y)
        for (int x = 0; same && x < w; ++x)
            same = std::equal(a + (std::size_t(y) * w + x) * 4, a + (std::size_t(y) * w + x) * 4 + 4,
                              b + (std::size_t(y) * w + (w - 1 - x)) * 4);
    EXPECT_TRUE(same);
    stbi_image_free(a);
    stbi_image_free(b);
    auto bad = test_support::run_program({test_support::built_program("korvane-dev"), "prompter", "--text",
                                          (out / "missing.txt").string(), "--seconds", "3", "--out", plain}, {}, 60s);
    EXPECT_EQ(bad.exit_code, 1);
    EXPECT_NE(bad.err.find("missing.txt"), std::string::npos) << bad.err;
    EXPECT_EQ(test_support::run_program({test_support::built_program("korvane-dev"), "prompter", "--seconds", "x"}, {}, 60s)
                  .exit_code,
              1);
}

namespace {

// An NDI runtime in this process that keeps what its senders send.
struct SendingRuntime : ndi::Runtime {
    // Shared between the runtime and its senders, so a sender can still record its end after the
    // runtime is gone. The lock is needed as frames arrive from the broadcast while the test
    // reads.
    struct Sent {
        std::mutex lock;
        std::vector<std::string> created, destroyed;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> frames;
    };
    std::shared_ptr<Sent> sent = std::make_shared<Sent>();
    std::vector<ndi::NdiSource> find_sources(std::chrono::milliseconds) override { return {}; }
    std::expected<std::unique_ptr<ndi::VideoLink>, std::string> open_video(const ndi::NdiSource&) override {
        return std::unexpected(std::string("none"));
    }
    struct Sender : ndi::VideoSender {
        std::shared_ptr<Sent> sent;
        std::string name;
        ~Sender() override {
            std::lock_guard hold(sent->lock);
            sent->destroyed.push_back(name);
        }
        void send_bgra(std::uint32_t w, std::uint32_t h, const std::uint8_t*, int fps) override {
            EXPECT_EQ(fps, 15);
            std::lock_guard hold(sent->lock);
            sent->frames.emplace_back(w, h);
        }
    };
    std::expected<std::unique_ptr<ndi::VideoSender>, std::string> open_sender(const std::string& name) override {
        auto sender = std::make_unique<Sender>();
        sender->sent = sent;
        sender->name = name;
        std::lock_guard hold(sent->lock);
        sent->created.push_back(name);
        return sender;
    }
};

}  // namespace

TEST(PrompterBroadcast, SendsPortraitFramesUntilStoppedThenLeavesTheNetwork) {
    auto runtime = std::make_shared<SendingRuntime>();
    ndi::install_runtime_for_tests(runtime);
    auto output = ndi::ndi_output::start("Korvane Teleprompter", renderer(script("Hello")));
    ASSERT_TRUE(test_support::eventually([&] {
        // Locked anew at each poll, so the sender gets its turn between polls.
        std::lock_guard hold(runtime->sent->lock);
        return runtime->sent->frames.size() >= 3;
    }, 10s));
    // Has to come before the lock: stopping destroys the sender, whose destructor takes the same
    // lock, so holding it here could deadlock. The checks below don't wait, so they also rely on
    // reset() returning only after the sender is gone.
    output.reset();
    std::lock_guard hold(runtime->sent->lock);
    EXPECT_EQ(runtime->sent->created, std::vector<std::string>{"Korvane Teleprompter"});
    EXPECT_EQ(runtime->sent->destroyed, std::vector<std::string>{"Korvane Teleprompter"});
    EXPECT_EQ(runtime->sent->frames.front(), (std::pair<std::uint32_t, std::uint32_t>{1080, 1920}));
    ndi::install_runtime_for_tests(nullptr);
}
