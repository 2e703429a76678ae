/*
 * Works out a media file's size, length, codecs and format name. probe_media_file picks the route
 * by kind: text gets a fixed answer, pictures with a known extension are tried by header first,
 * and the rest goes through run_ffprobe, whose JSON text parse_ffprobe lays over the partly filled
 * FileInfo. A picture whose header can't be read takes the ffprobe route too. The helpers return
 * an empty value or zero for data they can't use, so one odd field doesn't fail the whole probe.
 */
#include "library/probe.h"

#include "platform/files.h"
#include "base/unicode_text.h"
#include "json/json.h"
#include "library/ffmpeg_tools.h"
#include "library/tool_run.h"

#include <nlohmann/json.hpp>
#include <stb_image.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>

namespace library {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Changes only the bytes a to z, so the result doesn't depend on the locale and the bytes of
// multi-byte UTF-8 characters stay as they are.
std::string ascii_uppered(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return text;
}

std::string ascii_lowered(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return text;
}

// The extension without its dot; none when the path has none or it is not UTF-8.
std::optional<std::string> extension_text(const fs::path& path) {
    const auto name = path.filename().string();
    const auto dot = name.rfind('.');
    // A leading dot marks a hidden name, not an extension, so ".png" gives none. A trailing dot,
    // as in "a.", gives an empty string, which callers have to allow for.
    if (dot == std::string::npos || dot == 0) return std::nullopt;
    std::string ext = name.substr(dot + 1);
    if (files::lossy_text(ext) != ext) return std::nullopt;
    return ext;
}

// A WebP picture's size from its first chunk (lossy, lossless or extended).
std::optional<std::pair<std::uint32_t, std::uint32_t>> webp_size(const std::string& head) {
    // Goes through unsigned char because a plain char may be signed, and a byte such as 0x9d would
    // then widen with its high bits set and spoil the shifts below.
    auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(head[i])); };
    // The length is tested first: the branches below read up to byte 29 without further checks.
    if (head.size() < 30 || head.compare(0, 4, "RIFF") != 0 || head.compare(8, 4, "WEBP") != 0) return std::nullopt;
    const std::string chunk = head.substr(12, 4);
    std::uint32_t width = 0, height = 0;
    if (chunk == "VP8 ") {
        if (byte(23) != 0x9d || byte(24) != 0x01 || byte(25) != 0x2a) return std::nullopt;
        // Each side is the low 14 bits of a little-endian pair; the top two bits are not part of
        // the size. Bytes 0x80 0x07 give 1920.
        width = (byte(26) | byte(27) << 8) & 0x3FFF;
        height = (byte(28) | byte(29) << 8) & 0x3FFF;
    } else if (chunk == "VP8L") {
        if (byte(20) != 0x2f) return std::nullopt;
        // Both sides are stored less one, 14 bits each, packed across four bytes. 7F C7 0D 01
        // gives 1 + 0x77F = 1920 wide and 1 + 0x437 = 1080 high.
        width = 1 + (byte(21) | (byte(22) & 0x3F) << 8);
        height = 1 + (byte(22) >> 6 | byte(23) << 2 | (byte(24) & 0x0F) << 10);
    } else if (chunk == "VP8X") {
        // Here each side is a 24-bit little-endian number, again stored less one.
        width = 1 + (byte(24) | byte(25) << 8 | byte(26) << 16);
        height = 1 + (byte(27) | byte(28) << 8 | byte(29) << 16);
    } else {
        return std::nullopt;
    }
    // Only the lossy branch can end up with a zero, since the other two add one.
    if (width == 0 || height == 0) return std::nullopt;
    return std::pair{width, height};
}

// Expects ext in lower case. Only the header is read, not the pixels, and an empty result lets the
// caller fall back to ffprobe.
std::optional<std::pair<std::uint32_t, std::uint32_t>> header_size(const fs::path& path, const std::string& ext) {
    int width = 0, height = 0;
    if (ext == "webp") {
        std::ifstream in(path, std::ios::binary);
        std::string head(64, '\0');
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        // Shrinks the buffer to what was really read, so webp_size sees the true length of a short
        // file, and an empty string when the file didn't open.
        head.resize(static_cast<std::size_t>(in.gcount()));
        const auto size = webp_size(head);
        if (!size) return std::nullopt;
        return size;
    } else {
        int channels = 0;
        if (!stbi_info(path.c_str(), &width, &height, &channels)) return std::nullopt;
    }
    if (width <= 0 || height <= 0) return std::nullopt;
    return std::pair{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)};
}

// The whole text has to be a number: "25fps" is refused because parsing stops before the end.
std::optional<double> read_decimal(const std::string& text) {
    if (text.empty()) return std::nullopt;
    double value = 0;
    const char* begin = text.data();
    // std::from_chars doesn't accept a leading plus, so it is stepped over; a lone "+" then fails
    // as having no digits.
    if (*begin == '+') ++begin;
    auto [end, ec] = std::from_chars(begin, text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Negative numbers, fractions and values that aren't numbers all give 0.
std::uint32_t non_negative_u32(const Json& value) {
    if (value.is_number_unsigned()) return static_cast<std::uint32_t>(value.get<std::uint64_t>());
    if (value.is_number_integer() && value.get<std::int64_t>() >= 0)
        return static_cast<std::uint32_t>(value.get<std::int64_t>());
    return 0;
}

// The pointer leads into the caller's document and is valid only while that document lives
// unchanged. A value that isn't an object gives null, so lookups can be chained without checking
// types first.
const Json* json_member(const Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

// The first numeric rotation in the side data wins. The "rotate" tag, which holds text, is
// consulted only when the side data has none.
std::optional<double> rotation_of(const Json& stream) {
    if (const Json* list = json_member(stream, "side_data_list"); list && list->is_array())
        for (const auto& item : *list)
            if (const Json* rotation = json_member(item, "rotation"); rotation && rotation->is_number())
                return rotation->get<double>();
    if (const Json* tags = json_member(stream, "tags"))
        if (const Json* rotate = json_member(*tags, "rotate"); rotate && rotate->is_string())
            return read_decimal(rotate->get<std::string>());
    return std::nullopt;
}

// True when the turn swaps width and height: -90 and 270 both leave 90 after the division by 180,
// while 0 and 180 leave 0.
bool turned_quarter(double rotation) {
    if (std::isnan(rotation)) return false;
    const double rounded = std::fabs(std::round(rotation));
    // Converting a double beyond the 64-bit range is undefined, so huge values and infinity become
    // the largest integer. That is odd, so its remainder can't be 90 and it counts as not turned.
    const std::int64_t whole = rounded >= 9.2e18 ? std::numeric_limits<std::int64_t>::max()
                                                 : static_cast<std::int64_t>(rounded);
    return whole % 180 == 90;
}

// Reads a fraction such as "30000/1001", about 29.97. An unknown rate given as "0/0" yields
// nothing, as does any part that isn't above zero, so there is no division by zero.
std::optional<double> frame_rate(const Json* value) {
    if (!value || !value->is_string()) return std::nullopt;
    const auto text = value->get<std::string>();
    const auto slash = text.find('/');
    if (slash == std::string::npos) return std::nullopt;
    const auto top = read_decimal(text.substr(0, slash));
    const auto bottom = read_decimal(text.substr(slash + 1));
    if (!top || !bottom || !(*top > 0) || !(*bottom > 0)) return std::nullopt;
    return *top / *bottom;
}

// Takes the rate as text, such as "48000", or as a number. Text with trailing characters or a
// value too large for 32 bits gives 0.
std::uint32_t sample_rate_of(const Json* value) {
    if (!value) return 0;
    if (value->is_string()) {
        std::string text = value->get<std::string>();
        std::string_view digits(text);
        if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
        if (digits.empty()) return 0;
        std::uint32_t out = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
        if (ec != std::errc() || end != digits.data() + digits.size()) return 0;
        return out;
    }
    return non_negative_u32(*value);
}

}  // namespace

std::string codec_display_name(std::string_view name) {
    static const std::pair<std::string_view, std::string_view> table[] = {
        {"h264", "H.264"}, {"hevc", "HEVC"}, {"av1", "AV1"},   {"vp9", "VP9"},   {"mpeg4", "MPEG-4"}, {"prores", "ProRes"},
        {"aac", "AAC"},    {"mp3", "MP3"},   {"opus", "Opus"}, {"flac", "FLAC"}, {"vorbis", "Vorbis"}};
    for (const auto& [key, shown] : table)
        if (name == key) return std::string(shown);
    // All the PCM variants, such as "pcm_s16le", share one name. Other codecs outside the table
    // are shown in capitals.
    if (name.size() >= 4 && name.starts_with("pcm_")) return "PCM";
    return ascii_uppered(std::string(name));
}

korvane::Result<std::string> run_ffprobe(const fs::path& path, const std::optional<std::string>& ffmpeg_override) {
    // The entries asked for are the ones parse_ffprobe reads, so a new field has to be added in
    // both places. The protocol list keeps a file that refers to other inputs from making ffprobe
    // open network addresses.
    const std::vector<std::string> argv = {
        ffmpeg_path("ffprobe", ffmpeg_override),
        "-v",
        "error",
        "-protocol_whitelist",
        "file,pipe",
        "-of",
        "json",
        "-show_entries",
        "format=duration,format_name:stream=codec_type,codec_name,width,height,avg_frame_rate,channels,"
        "sample_rate:stream_disposition=attached_pic:stream_side_data=rotation:stream_tags=rotate",
        tool_input(path.string())};
    const auto run = run_tool(argv, ffprobe_time_limit);
    // A failed start and a timeout are tested before the exit state, so each keeps its own message
    // instead of the general one below.
    if (run.start_failure) return korvane::fail("ffprobe didn't run: " + *run.start_failure);
    if (run.timed_out) return korvane::fail("ffprobe took too long");
    if (!run.exited_ok) {
        const std::string err(unicode_text::trim(files::lossy_text(run.err)));
        return korvane::fail(err.empty() ? "ffprobe couldn't read it" : err);
    }
    return files::lossy_text(run.out);
}

// What the caller already put in base is kept, and a value is replaced only when the output holds
// a usable one.
korvane::Result<FileInfo> parse_ffprobe(std::string_view text, FileInfo base) {
    auto parsed = json::parse(text);
    if (!parsed) return korvane::fail("ffprobe gave unreadable output: " + parsed.error());
    const Json& root = *parsed;
    static const Json no_streams = Json::array();
    const Json* streams = json_member(root, "streams");
    // Missing streams are treated as an empty list, which leads to the "no picture or sound" error
    // at the end.
    if (!streams || !streams->is_array()) streams = &no_streams;

    // Both pointers refer into parsed, which has to outlive their use.
    const Json* video = nullptr;
    const Json* audio = nullptr;
    for (const auto& stream : *streams) {
        const Json* type = json_member(stream, "codec_type");
        if (!type || !type->is_string()) continue;
        if (!video && *type == "video") {
            const Json* disposition = json_member(stream, "disposition");
            const Json* attached = disposition ? json_member(*disposition, "attached_pic") : nullptr;
            // Cover art is reported as a video stream marked attached_pic. Skipping it makes a
            // song with a cover count as sound only, and still lets a later real video stream be
            // chosen.
            if (!(attached && attached->is_number_integer() && attached->get<std::int64_t>() == 1)) video = &stream;
        }
        if (!audio && *type == "audio") audio = &stream;
    }
    if (video) {
        if (const Json* w = json_member(*video, "width")) base.width = non_negative_u32(*w);
        if (const Json* h = json_member(*video, "height")) base.height = non_negative_u32(*h);
        // The swap has to follow both reads: 1920×1080 with a rotation of -90 is recorded as
        // 1080×1920, the way it is shown.
        if (const auto rotation = rotation_of(*video); rotation && turned_quarter(*rotation))
            std::swap(base.width, base.height);
        if (const Json* codec = json_member(*video, "codec_name"); codec && codec->is_string())
            base.video_codec = codec_display_name(codec->get<std::string>());
        base.fps = frame_rate(json_member(*video, "avg_frame_rate"));
    }
    if (audio) {
        AudioInfo info;
        if (const Json* channels = json_member(*audio, "channels"))
            info.channels = static_cast<std::uint16_t>(non_negative_u32(*channels));
        if (const Json* codec = json_member(*audio, "codec_name"); codec && codec->is_string())
            info.codec = codec_display_name(codec->get<std::string>());
        info.sample_rate = sample_rate_of(json_member(*audio, "sample_rate"));
        base.audio = info;
    }
    if (const Json* format = json_member(root, "format")) {
        if (const Json* duration = json_member(*format, "duration")) {
            std::optional<double> seconds;
            if (duration->is_number()) seconds = duration->get<double>();
            else if (duration->is_string()) seconds = read_decimal(duration->get<std::string>());
            // A zero, negative or unreadable length leaves the duration as base had it.
            if (seconds && *seconds > 0) base.duration = seconds;
        }
        if (const Json* name = json_member(*format, "format_name"); name && name->is_string()) {
            const auto whole = name->get<std::string>();
            // ffprobe may list several names for one container; "mov,mp4,m4a" becomes "MOV".
            // Without a comma the whole name is used.
            base.format = ascii_uppered(whole.substr(0, whole.find(',')));
        }
    }
    if (!video && !audio) return korvane::fail("no picture or sound in it");
    return base;
}

korvane::Result<FileInfo> probe_media_file(const fs::path& path, media::MediaKind kind, std::uint64_t size,
                                           std::uint64_t modified, const std::optional<std::string>& ffmpeg_override) {
    FileInfo base;
    base.size = size;
    base.modified = modified;
    base.measured_by = measuring_rules;
    if (kind == media::MediaKind::Text) {
        base.format = "TXT";
        return base;
    }
    if (kind == media::MediaKind::Picture) {
        std::string format;
        const auto ext = extension_text(path);
        if (ext && !ext->empty()) {
            const auto lower = ascii_lowered(*ext);
            format = lower == "jpeg" || lower == "jpg" ? "JPEG" : ascii_uppered(*ext);
            if (lower == "png" || lower == "jpg" || lower == "jpeg" || lower == "gif" || lower == "webp") {
                // A failed header read isn't an error: control falls out of these blocks to
                // ffprobe below.
                if (const auto size_read = header_size(path, lower)) {
                    base.width = size_read->first;
                    base.height = size_read->second;
                    base.format = format;
                    return base;
                }
            }
        }
        auto text = run_ffprobe(path, ffmpeg_override);
        if (!text) return korvane::fail(text.error());
        auto info = parse_ffprobe(*text, base);
        if (!info) return info;
        // ffprobe describes a still picture as a video stream, so the values that only make sense
        // for moving pictures are cleared. The format again comes from the extension, and is empty
        // when there is none.
        info->duration.reset();
        info->fps.reset();
        info->video_codec.reset();
        info->format = format;
        return info;
    }
    auto text = run_ffprobe(path, ffmpeg_override);
    if (!text) return korvane::fail(text.error());
    auto info = parse_ffprobe(*text, base);
    if (!info) return info;
    const auto name = path.filename().string();
    const auto dot = name.rfind('.');
    if (dot != std::string::npos && dot != 0) {
        const auto ext = name.substr(dot + 1);
        // The extension replaces ffprobe's container name, so "clip.mkv" shows "MKV" rather than
        // "MATROSKA". Without a usable extension ffprobe's name stays.
        if (files::lossy_text(ext) == ext) info->format = ascii_uppered(ext);
    }
    return info;
}

}  // namespace library
