// One icon fetch: the site's page (and the www home page of a sub-domain's site) is read for its
// icon links, they are tried best first with "/favicon.ico" last, and the first picture that
// decodes and is large enough is stored, at most 64 pixels a side.
#include "destinations/site_icon.h"
#include "destinations/site_icon_picture.h"

#include "base/text_lines.h"
#include "graphics/png_file.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "web_services/http_client.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <set>

namespace site_icon {

namespace {

namespace fs = std::filesystem;

constexpr const char* user_agent =
    "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/140.0 Safari/537.36";

bool http_success(long status) { return status >= 200 && status < 300; }

struct PageAddress {
    std::string url;
    std::string scheme;
    std::string host;
};

korvane::Result<PageAddress> parse_page(std::string_view text) {
    std::unique_ptr<CURLU, void (*)(CURLU*)> url(curl_url(), &curl_url_cleanup);
    if (!url) return korvane::fail("not a web address: out of memory");
    const std::string trimmed(text_lines::trim(text));
    if (const auto code = curl_url_set(url.get(), CURLUPART_URL, trimmed.c_str(), 0); code != CURLUE_OK)
        return korvane::fail(fmt::format("not a web address: {}", curl_url_strerror(code)));
    auto part = [&](CURLUPart which) {
        char* value = nullptr;
        std::string copy;
        if (curl_url_get(url.get(), which, &value, 0) == CURLUE_OK && value) copy = value;
        curl_free(value);
        return copy;
    };
    PageAddress page{part(CURLUPART_URL), part(CURLUPART_SCHEME), part(CURLUPART_HOST)};
    if (page.scheme != "http" && page.scheme != "https")
        return korvane::fail(fmt::format("not a web address: {} pages aren't read, only http and https", page.scheme));
    return page;
}

// An address written as numbers (IPv4, or IPv6 in brackets) names no site of its own.
bool numeric_host(std::string_view host) {
    if (host.starts_with('[')) return true;
    return !host.empty() && host.find_first_not_of("0123456789.") == std::string_view::npos;
}

// The page itself, then for "dashboard.site.com" the site's home page "https://www.site.com/".
std::vector<std::string> pages_to_read(const PageAddress& page) {
    std::vector<std::string> pages{page.url};
    const auto dots = std::count(page.host.begin(), page.host.end(), '.');
    if (dots >= 2 && !page.host.starts_with("www.") && !numeric_host(page.host)) {
        const std::string site = site_of(page.url);
        if (auto home = resolve(fmt::format("{}://www.{}/", page.scheme, site), ""); home && !site.empty())
            pages.push_back(*home);
    }
    return pages;
}

// The candidate as a stored icon's PNG bytes, or none to move on.
std::optional<std::vector<std::uint8_t>> icon_from(http_client::Client& client, const std::string& url) {
    auto reply = client.browse(url, icon_limit, user_agent);
    if (!reply || !http_success(reply->status)) return std::nullopt;
    auto picture = decode_picture(reply->body);
    if (!picture || picture->width < smallest_side || picture->height < smallest_side) return std::nullopt;
    const auto fitted = fit_lanczos(*picture, stored_side);
    return png_file::encode_rgba(fitted.width, fitted.height, fitted.rgba);
}

}  // namespace

fs::path icon_path(const korvane::Uuid& id) {
    std::error_code ignored;
    const fs::path base = paths::config_dir().value_or(fs::temp_directory_path(ignored));
    return base / "Korvane" / "site-icons" / (id.to_string() + ".png");
}

korvane::Result<void> fetch(const std::string& page_url, const korvane::Uuid& id, const FetchHooks& hooks) {
    auto client = http_client::Client::create(std::chrono::seconds(10));
    if (!client) return korvane::fail("the HTTP client couldn't be made");
    auto page = parse_page(page_url);
    if (!page) return korvane::fail(page.error());

    std::set<std::string> tried;
    std::optional<std::vector<std::uint8_t>> icon;
    for (const auto& address : pages_to_read(*page)) {
        std::vector<IconCandidate> candidates;
        // A page that sends the browser to another site (a sign-in page) offers nothing of its own.
        if (auto reply = client->browse(address, page_limit, user_agent);
            reply && http_success(reply->status) && site_of(reply->final_url) == site_of(address))
            candidates = page_candidates(text_lines::lossy_utf8(reply->body), reply->final_url);
        if (auto favicon = resolve(address, "/favicon.ico")) candidates.push_back({*favicon, 0});
        for (const auto& candidate : candidates) {
            if (!tried.insert(candidate.url).second) continue;
            if (hooks.trying) hooks.trying(candidate.url);
            if ((icon = icon_from(*client, candidate.url))) break;
        }
        if (icon) break;
    }
    if (!icon) return korvane::fail(std::string(no_icon));

    const auto file = icon_path(id);
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec) return korvane::fail(ec.message());
    // Written beside and renamed into place: the window may be reading the older icon.
    if (auto written = files::replace(file, std::string_view(reinterpret_cast<const char*>(icon->data()), icon->size()));
        !written)
        return korvane::fail(written.error());
    return {};
}

}  // namespace site_icon
