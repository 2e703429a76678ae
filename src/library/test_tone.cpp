/*
 * Keeps one generated WAV ready for use and condenses ffmpeg's error output into a short message.
 * A file of sufficient size is returned as it stands; otherwise ffmpeg writes to a neighbouring
 * partial name, the result is measured, and a rename puts it in place. Filesystem calls take an
 * error_code, so their failures come back as text in the Result and not as exceptions.
 */
#include "library/test_tone.h"

#include "library/ffmpeg_tools.h"
#include "library/tool_run.h"
#include "platform/paths.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace library {

namespace fs = std::filesystem;

namespace {

constexpr auto tone_limit = std::chrono::seconds(60);

std::string_view tone_trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

bool banner_line(std::string_view line) {
    return line.starts_with("ffmpeg version") || line.starts_with("built with") || line.starts_with("configuration:") ||
           line.starts_with("lib");
}

}  // namespace

std::optional<fs::path> test_tone_path() {
    auto folder = paths::data_dir();
    if (!folder) return std::nullopt;
    return *folder / "audio_self_test_tone.wav";
}

std::string ffmpeg_error_summary(std::string_view err) {
    std::vector<std::string_view> kept;
    // Walks the text as views, without copying. When no newline is left, `end` is npos, substr
    // takes the rest and the loop stops after that line.
    while (!err.empty()) {
        const auto end = err.find('\n');
        const auto line = tone_trimmed(err.substr(0, end));
        if (!line.empty() && !banner_line(line)) kept.push_back(line);
        if (end == std::string_view::npos) break;
        err.remove_prefix(end + 1);
    }
    if (kept.empty()) return "no error output";
    std::string out;
    // With five kept lines the start is 5 - 3 = 2, so the last three are joined. The size test
    // keeps the unsigned subtraction from wrapping when fewer are kept.
    for (std::size_t i = kept.size() > 3 ? kept.size() - 3 : 0; i < kept.size(); ++i) {
        if (!out.empty()) out += " / ";
        out += kept[i];
    }
    return out;
}

korvane::Result<fs::path> make_test_tone(const std::optional<std::string>& ffmpeg_override) {
    const auto tone = test_tone_path();
    if (!tone) return korvane::fail("Couldn't resolve a config directory for the test tone.");
    return make_test_tone_at(*tone, ffmpeg_override);
}

korvane::Result<fs::path> make_test_tone_at(const fs::path& tone, const std::optional<std::string>& ffmpeg_override) {
    std::error_code ec;
    const auto size = fs::file_size(tone, ec);
    // 65536 bytes pass here and 65535 don't, the same bound as the check after the run.
    if (!ec && size > tone_least_bytes - 1 && fs::is_regular_file(tone, ec)) return tone;
    fs::remove(tone, ec);
    fs::create_directories(tone.parent_path(), ec);
    if (ec) return korvane::fail(fmt::format("create config dir: {}", ec.message()));
    fs::path partial = tone;
    // Turns ".wav" into ".wav.partial" in the same folder, so the rename stays on one file system.
    // That ending names no format to ffmpeg, hence the explicit "-f wav".
    partial.replace_extension("wav.partial");
    fs::remove(partial, ec);
    const auto run = run_tool({ffmpeg_path("ffmpeg", ffmpeg_override), "-y", "-f", "lavfi", "-i",
                               fmt::format("sine=frequency={}:duration={}", 1000, 30), "-af", "volume=0.1", "-ar",
                               "48000", "-ac", "2", "-f", "wav", "file:" + partial.string()},
                              tone_limit, 1 << 20);
    if (run.start_failure) return korvane::fail(fmt::format("run ffmpeg: {}", *run.start_failure));
    if (!run.exited_ok) {
        fs::remove(partial, ec);
        // A run stopped at the time limit was killed and has no exit code either, so it takes the
        // second wording.
        const std::string status =
            run.exit_code ? fmt::format("exit code {}", *run.exit_code) : std::string("terminated by a signal");
        return korvane::fail(fmt::format("ffmpeg failed ({}): {}", status, ffmpeg_error_summary(run.err)));
    }
    const auto written = fs::file_size(partial, ec);
    if (ec) return korvane::fail("ffmpeg reported success but no file was written.");
    // 30 s x 48000 samples x 2 channels x 2 bytes gives 5,760,000 bytes, far above the bound.
    if (written < tone_least_bytes) {
        fs::remove(partial, ec);
        return korvane::fail(fmt::format("ffmpeg reported success but wrote only {} bytes — expected a ~5.8MB tone.", written));
    }
    fs::rename(partial, tone, ec);
    if (ec) {
        const auto message = ec.message();
        fs::remove(partial, ec);
        return korvane::fail(fmt::format("finalize test tone: {}", message));
    }
    return tone;
}

}  // namespace library
