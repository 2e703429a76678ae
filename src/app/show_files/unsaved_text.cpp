/*
 * Builds the text a show document is compared by, and names the place where two such texts part.
 * Normally the document is written straight through a normalising writer into a key-sorting one.
 * When that sorted text can't be used, the document becomes a generic JSON value, is trimmed in
 * place and is printed. Both routes must leave out the same things, so a change to the value
 * functions here needs its match in NormalisingWriter, or one document would yield two texts.
 */
#include "app/show_files/unsaved_text.h"

#include "show_records/project_file.h"

#include <fmt/format.h>

#include <algorithm>

namespace app {

namespace {

// Splits at "&" and joins the pieces that stay: "a=1&kvn=x&b=2" becomes "a=1&b=2". A piece counts
// when it begins with "kvn=", so one at the very start of the text goes too, while "?kvn=x" stays
// because its piece begins with what precedes the name.
std::string without_kvn(const std::string& text) {
    if (text.find("kvn=") == std::string::npos) return text;
    std::string out;
    bool first = true;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('&', start);
        std::string piece = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!piece.starts_with("kvn=")) {
            // A flag rather than a test for empty output, since a kept piece may itself be empty:
            // "&a=1" must keep its leading "&".
            if (!first) out += '&';
            out += piece;
            first = false;
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

bool continues_char(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The byte offset `chars` characters (code points) before or after `at`, which starts one, stopping
// at the text's ends: a walk over the few characters the log shows, however long the show's text.
std::size_t chars_back(std::string_view text, std::size_t at, std::size_t chars) {
    // One round steps back a byte, then on over continuation bytes. In "aé", one character back
    // from offset 3 passes 2, inside the é, and stops at 1.
    for (; chars > 0 && at > 0; --chars)
        do --at;
        while (at > 0 && continues_char(text[at]));
    return at;
}
std::size_t chars_on(std::string_view text, std::size_t at, std::size_t chars) {
    for (; chars > 0 && at < text.size(); --chars)
        do ++at;
        while (at < text.size() && continues_char(text[at]));
    return at;
}

}  // namespace

void normalise_show_value(nlohmann::json& value) {
    // Object keys are left as they are; strings change, at whatever depth the recursion finds
    // them.
    if (value.is_string()) value = without_kvn(value.get_ref<const std::string&>());
    else if (value.is_array() || value.is_object())
        for (auto& member : value) normalise_show_value(member);
}

void normalise_document_value(nlohmann::json& document, bool has_layout_groups, const std::vector<bool>& plain_rows,
                              const std::vector<bool>& placement_free_rows) {
    auto layers = document.find("layers");
    if (layers != document.end() && layers->is_array())
        for (auto& layer : *layers) {
            // On a layer that isn't an object, find gives end(), so it is skipped. Erasing by key
            // would throw on a non-object, hence the is_object tests on shots.
            auto shots = layer.find("shots");
            if (shots == layer.end() || !shots->is_array()) continue;
            for (auto& shot : *shots)
                if (shot.is_object()) shot.erase("device_name"), shot.erase("mic_device_name");
        }
    normalise_show_value(document);
    if (!has_layout_groups) return;
    // `layers` is used again after this. The default nlohmann object is a std::map, where erasing
    // another key leaves that iterator valid.
    document.erase("layout");
    if (layers == document.end() || !layers->is_array()) return;
    // Rows are matched by position. `placement_free_rows` has no bound of its own here, so it must
    // be at least as long as `plain_rows`.
    for (std::size_t i = 0; i < layers->size() && i < plain_rows.size(); ++i) {
        auto& layer = (*layers)[i];
        if (plain_rows[i] || !layer.is_object()) continue;
        layer.erase("priority");
        layer.erase("default_placement");
        if (!placement_free_rows[i]) continue;
        if (auto shots = layer.find("shots"); shots != layer.end() && shots->is_array())
            for (auto& shot : *shots)
                if (shot.is_object()) shot.erase("placement");
    }
}

std::string normalised_document_text(const show::ProjectFile& document, const NormalisingRules& rules) {
    std::string text;
    text.reserve(1 << 16);
    json::SortedTextWriter sorted(text);
    NormalisingWriter normalising(sorted, rules);
    document.to_pretty_json(normalising);
    if (sorted.usable()) return text;
    // A key written twice: the generic value keeps the last, as the text must.
    auto value = document.to_value();
    normalise_document_value(value, rules.has_layout_groups, rules.plain_rows, rules.placement_free_rows);
    return json::print_pretty(value);
}

std::string first_difference_text(std::string_view saved, std::string_view now) {
    // The texts agree byte for byte before the first difference, so the character it falls in
    // starts at the same offset in both.
    const auto [in_saved, in_now] = std::mismatch(saved.begin(), saved.end(), now.begin(), now.end());
    if (in_saved == saved.end() && in_now == now.end()) return "nothing";
    // The first differing byte can lie inside a character: é (C3 A9) and è (C3 A8) differ at their
    // second byte, so the offset moves back one to the shared C3.
    std::size_t common = static_cast<std::size_t>(in_saved - saved.begin());
    while (common > 0 && common < saved.size() && continues_char(saved[common])) --common;
    // Bytes before `common` are equal in both texts, so a start measured in `saved` fits `now` as
    // well, even when one text ends right at the difference.
    const std::size_t from = chars_back(saved, common, 60);
    auto window = [&](std::string_view text) { return text.substr(from, chars_on(text, common, 60) - from); };
    return fmt::format("saved …{}… now …{}…", window(saved), window(now));
}

}  // namespace app
