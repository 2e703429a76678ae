#pragma once
// The Teleprompter's script and how its NDI output draws it: white Inter text on a transparent
// BGRA frame, word-wrapped and centred, rolling up at the script's speed and mirrored on request.
// The window writes the state under its lock; the renderer, owned by the output's thread, copies
// it once per frame and lays the text out again only when the text, its size or the width change.
#include <chrono>
#include <cstdint>
#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace ndi {

struct PrompterState {
    std::mutex lock;
    std::string text;  // UTF-8; line breaks are hard breaks
    float font_size = 64.0f;      // pixels
    float scroll_speed = 60.0f;   // pixels per second
    bool mirror = false;          // every row reversed, for teleprompter glass
    bool scrolling = true;
    bool restart = false;         // one-shot: back to the top at the next frame
    bool landscape = false;       // read when an output starts: 1920 × 1080, else 1080 × 1920
};

class PrompterRenderer {
public:
    using Clock = std::chrono::steady_clock;
    // Fails only when the compiled-in typeface can't be read.
    static std::expected<PrompterRenderer, std::string> make(std::shared_ptr<PrompterState> state, std::uint32_t width,
                                                             std::uint32_t height);
    PrompterRenderer(PrompterRenderer&&) noexcept;
    PrompterRenderer& operator=(PrompterRenderer&&) noexcept;
    ~PrompterRenderer();

    // One frame's pixels, width × height × 4 bytes (B, G, R, A), at this instant.
    std::vector<std::uint8_t> render(Clock::time_point now = Clock::now());

    std::uint32_t width() const { return width_; }
    std::uint32_t height() const { return height_; }
    std::uint32_t fps() const { return 15; }
    float scroll_offset() const { return scroll_offset_; }
    float content_height() const;
    // How many times the text was laid out: once per change of text, size or width.
    std::uint64_t layouts() const;

private:
    struct Impl;
    PrompterRenderer(std::unique_ptr<Impl> impl, std::shared_ptr<PrompterState> state, std::uint32_t width,
                     std::uint32_t height);
    std::unique_ptr<Impl> impl_;
    std::shared_ptr<PrompterState> state_;
    std::uint32_t width_ = 0, height_ = 0;
    float scroll_offset_ = 0;
    std::optional<Clock::time_point> last_tick_;
};

}  // namespace ndi
