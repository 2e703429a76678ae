// Reading a site's page for its icon links: the host's site, one attribute of a tag, the
// declared sizes and the order the candidates are tried in.
#include "destinations/site_icon.h"

#include <curl/curl.h>

#include <algorithm>
#include <charconv>
#include <memory>

namespace site_icon {

namespace {

bool html_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Changes ASCII letters only, byte for byte, so an offset found in the lowered copy points at the
// same place in the original text.
std::string lowered_ascii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

struct UrlFree {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using Url = std::unique_ptr<CURLU, UrlFree>;

// libcurl hands out a string of its own, which is copied and then released with curl_free; a part
// the address lacks gives none.
std::optional<std::string> part_of(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK || !text) return std::nullopt;
    std::string copy(text);
    curl_free(text);
    return copy;
}

bool web_scheme(CURLU* url) {
    const auto scheme = part_of(url, CURLUPART_SCHEME);
    return scheme && (*scheme == "http" || *scheme == "https");
}

}  // namespace

std::optional<std::string> resolve(const std::string& base, std::string_view reference) {
    Url url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, base.c_str(), 0) != CURLUE_OK) return std::nullopt;
    const std::string relative(reference);
    if (!relative.empty() && curl_url_set(url.get(), CURLUPART_URL, relative.c_str(), 0) != CURLUE_OK)
        return std::nullopt;
    // Tested after resolving, since an absolute reference can replace the base's scheme.
    if (!web_scheme(url.get())) return std::nullopt;
    return part_of(url.get(), CURLUPART_URL);
}

std::string site_of(std::string_view address) {
    Url url(curl_url());
    const std::string text(address);
    if (!url || curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return {};
    const auto host = part_of(url.get(), CURLUPART_HOST);
    if (!host || host->empty()) return {};
    const auto last_dot = host->rfind('.');
    // A leading dot is handled here too, because last_dot - 1 below would wrap round at zero.
    if (last_dot == std::string::npos || last_dot == 0) return *host;
    const auto second_dot = host->rfind('.', last_dot - 1);
    // For "a.b.example.com" the second dot from the right stands before "example", which leaves
    // "example.com". Numeric hosts are cut the same way, so callers that care must test for them
    // first.
    return second_dot == std::string::npos ? *host : host->substr(second_dot + 1);
}

std::optional<std::string> attribute(std::string_view tag, std::string_view tag_lower, std::string_view name) {
    if (name.empty() || tag.size() != tag_lower.size()) return std::nullopt;
    // A match inside another word is passed over and the search goes on: for "href", "data-href="
    // fails on the character before it and "hreflang=" on the one after.
    for (auto at = tag_lower.find(name); at != std::string_view::npos; at = tag_lower.find(name, at + name.size())) {
        // Only a whole attribute name counts: white space before it and "=" after.
        if (at == 0 || !html_space(tag_lower[at - 1])) continue;
        auto i = at + name.size();
        while (i < tag_lower.size() && html_space(tag_lower[i])) ++i;
        if (i >= tag_lower.size() || tag_lower[i] != '=') continue;
        ++i;
        while (i < tag.size() && html_space(tag[i])) ++i;
        std::string_view value;
        if (i < tag.size() && (tag[i] == '"' || tag[i] == '\'')) {
            // The value ends at the same kind of quote that opened it, so the other kind may stand
            // inside; without a closing quote it runs to the end of the tag.
            const auto close = tag.find(tag[i], i + 1);
            value = tag.substr(i + 1, close == std::string_view::npos ? std::string_view::npos : close - i - 1);
        } else {
            auto end = i;
            while (end < tag.size() && !html_space(tag[end])) ++end;
            value = tag.substr(i, end - i);
            // "href=/icon.png/>" loses the slash of the self-closing tag.
            if (end == tag.size() && value.ends_with('/')) value.remove_suffix(1);
        }
        // The first whole match decides: an empty value ends the search even if the attribute is
        // repeated later.
        if (value.empty()) return std::nullopt;
        return std::string(value);
    }
    return std::nullopt;
}

std::optional<std::uint32_t> declared_size(std::string_view sizes) {
    // Only the first width is read: "32x32 16x16" gives "32", while "any" has no x, stays whole
    // and fails the digit test.
    auto text = sizes.substr(0, sizes.find_first_of("xX"));
    while (!text.empty() && html_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && html_space(text.back())) text.remove_suffix(1);
    // One leading plus is dropped, so "+32" reads as 32; a minus fails the digit test.
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::uint32_t size = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
    // A number beyond 32 bits, such as 5000000000, is reported by from_chars as out of range and
    // gives none.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return size;
}

std::vector<IconCandidate> page_candidates(std::string_view html, const std::string& final_url) {
    const std::string lower = lowered_ascii(html);
    std::vector<IconCandidate> found;
    std::size_t from = 0;
    while (true) {
        const auto start = lower.find("<link", from);
        if (start == std::string::npos) break;
        auto end = lower.find('>', start);
        // An unclosed last tag runs to the end of the page; the next search then starts there,
        // finds nothing and ends the loop.
        if (end == std::string::npos) end = lower.size();
        from = end;
        const auto tag = html.substr(start, end - start);
        const auto tag_lower = std::string_view(lower).substr(start, end - start);

        const auto rel = attribute(tag, tag_lower, "rel");
        if (!rel) continue;
        const std::string rel_lower = lowered_ascii(*rel);
        bool is_icon = false;
        // `rel` is compared word by word: "shortcut icon" counts, "mask-icon" doesn't.
        for (std::size_t i = 0; i < rel_lower.size();) {
            while (i < rel_lower.size() && html_space(rel_lower[i])) ++i;
            auto j = i;
            while (j < rel_lower.size() && !html_space(rel_lower[j])) ++j;
            const auto word = std::string_view(rel_lower).substr(i, j - i);
            if (word == "icon" || word == "apple-touch-icon") is_icon = true;
            i = j;
        }
        if (!is_icon) continue;
        auto href = attribute(tag, tag_lower, "href");
        if (!href) continue;
        // The search resumes after the restored "&", so each entity is decoded once: "&amp;amp;"
        // becomes "&amp;" and stays so.
        for (auto amp = href->find("&amp;"); amp != std::string::npos; amp = href->find("&amp;", amp + 1))
            href->replace(amp, 5, "&");
        std::optional<std::uint32_t> size;
        if (const auto sizes = attribute(tag, tag_lower, "sizes")) size = declared_size(*sizes);
        // "any" on a touch icon leaves `size` unset and so scores 180, while a declared size of 0
        // scores 0 and is sorted with the unsized links.
        const std::uint32_t score = size ? *size : rel_lower.find("apple-touch-icon") != std::string::npos ? 180 : 0;
        if (auto url = resolve(final_url, *href)) found.push_back({std::move(*url), score});
    }
    // 64 px and up from the smallest, then the smaller from the largest, then the unsized.
    auto key = [](const IconCandidate& c) {
        if (c.score >= 64) return std::pair<int, std::uint32_t>(0, c.score);
        // Inverting the bits turns the ascending sort round within this group, so 48 comes before
        // 32.
        if (c.score >= 1) return std::pair<int, std::uint32_t>(1, ~c.score);
        return std::pair<int, std::uint32_t>(2, 0);
    };
    // Scores 0, 32, 180, 48, 64 come out as 64, 180, 48, 32, 0. The sort must be stable, as equal
    // scores keep their page order.
    std::stable_sort(found.begin(), found.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
    return found;
}

}  // namespace site_icon
