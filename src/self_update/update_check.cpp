#include "self_update/update_check.h"

#include "platform/files.h"
#include "web_services/http_client.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace self_update {

namespace {

constexpr std::size_t manifest_limit = 1 << 20;

std::string_view trim_spaces(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// One number for each part between dots: "1.02.x" gives 1, 2, 0, and an empty text gives a single
// 0, so the list is never empty.
std::vector<std::uint32_t> version_numbers(std::string_view version) {
    std::vector<std::uint32_t> numbers;
    for (std::size_t start = 0;;) {
        const auto dot = version.find('.', start);
        std::string_view part = trim_spaces(version.substr(start, dot == std::string_view::npos ? dot : dot - start));
        if (part.starts_with('+')) part.remove_prefix(1);
        std::uint32_t n = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), n);
        // The whole part has to be digits: "3-beta" stops at the hyphen and counts as 0, not 3. A
        // number too large for 32 bits also counts as 0.
        numbers.push_back(error == std::errc() && end == part.data() + part.size() && !part.empty() ? n : 0);
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return numbers;
}

// Lowercased because install compares digests as text. A missing or malformed digest gives nullopt
// and doesn't spoil the check: the release is still reported, without a digest.
std::optional<std::string> manifest_sha256(const nlohmann::json& manifest) {
    const auto it = manifest.find("sha256");
    if (it == manifest.end() || !it->is_string()) return std::nullopt;
    std::string digest = it->get<std::string>();
    std::ranges::transform(digest, digest.begin(), [](unsigned char c) { return std::tolower(c); });
    if (digest.size() != 64 || !std::ranges::all_of(digest, [](unsigned char c) { return std::isxdigit(c); }))
        return std::nullopt;
    return digest;
}

// A variable set to nothing gives an empty string, not nullopt; manifest_location depends on that
// difference.
std::optional<std::string> env_text(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

UpdateCheck check_once(const std::string& location, const std::string& compared_with) {
    constexpr std::string_view file_scheme = "file://";
    if (location.starts_with(file_scheme)) {
        auto text = files::read_text(location.substr(file_scheme.size()));
        return text ? read_manifest(*text, compared_with) : UpdateCheck(NoAnswer{});
    }
    auto client = http_client::Client::create(std::chrono::seconds(10));
    if (!client) return NoAnswer{};
    // The lower bound of 0 keeps a minus sign out of the address when the clock stands before
    // 1970.
    const auto seconds = std::max<std::int64_t>(
        0, std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
    // The "cb" parameter keeps caches from answering.
    auto reply = client->get(fmt::format("{}?cb={}", location, seconds), manifest_limit);
    if (!reply || reply->unreadable) return NoAnswer{};
    return read_manifest(reply->body, compared_with);
}

}  // namespace

bool is_newer(std::string_view candidate, std::string_view current) {
    const auto a = version_numbers(candidate);
    const auto b = version_numbers(current);
    // The shorter version is filled up with zeros, so "1.2" equals "1.2.0". The first difference
    // decides, by number and not by text: "1.10" is newer than "1.9".
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const std::uint32_t x = i < a.size() ? a[i] : 0;
        const std::uint32_t y = i < b.size() ? b[i] : 0;
        if (x != y) return x > y;
    }
    return false;
}

UpdateCheck read_manifest(const std::string& text, std::string_view compared_with) {
    // The last argument turns exceptions off; text that isn't JSON comes back as a discarded
    // value, tested next.
    const auto manifest = nlohmann::json::parse(text, nullptr, false);
    if (manifest.is_discarded() || !manifest.is_object()) return NoAnswer{};
    const auto version = manifest.find("version");
    if (version == manifest.end() || !version->is_string()) return NoAnswer{};
    const std::string offered = version->get<std::string>();
    // Decided before the address is looked at, so a manifest without "url" can still answer
    // UpToDate. An offered version older than the compared one gives UpToDate too.
    if (!is_newer(offered, compared_with)) return UpToDate{offered};
    const auto url = manifest.find("url");
    if (url == manifest.end() || !url->is_string()) return NoAnswer{};
    const auto notes = manifest.find("notes");
    const auto signature = manifest.find("sig");
    // Notes, digest and signature are optional: a value of the wrong type is treated as missing,
    // whereas a bad "version" or "url" ends the check.
    return Available{offered, url->get<std::string>(),
                     notes != manifest.end() && notes->is_string() ? notes->get<std::string>() : std::string(),
                     manifest_sha256(manifest),
                     signature != manifest.end() && signature->is_string()
                         ? std::optional<std::string>(signature->get<std::string>())
                         : std::nullopt};
}

std::string manifest_location(std::string_view origin) {
    if (auto location = env_text("KORVANE_UPDATE_MANIFEST")) return *location;
    if (origin.empty()) return {};
    return fmt::format("{}{}", origin, manifest_path);
}

void spawn_check(std::string location, std::string running_version, Sender<UpdateCheck> results) {
    // The environment is read before the thread starts, and the thread owns its strings and
    // sender, because it is detached and may outlive the caller.
    std::string compared_with = env_text("KORVANE_UPDATE_PRETEND_VERSION").value_or(std::move(running_version));
    std::thread([location = std::move(location), compared_with = std::move(compared_with), results = std::move(results)] {
        results.send(check_once(location, compared_with));
    }).detach();
}

}  // namespace self_update
