#include "app/show_files/unsaved_text.h"

#include "show_records/project_file.h"

#include <fmt/format.h>

#include <algorithm>

namespace app {

namespace {

std::string without_kvn(const std::string& text) {
    if (text.find("kvn=") == std::string::npos) return text;
    std::string out;
    bool first = true;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('&', start);
        std::string piece = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!piece.starts_with("kvn=")) {
            if (!first) out += '&';
            out += piece;
            first = false;
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

// The characters (code points) of a UTF-8 text, as byte offsets.
std::vector<std::size_t> char_starts(std::string_view text) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
    starts.push_back(text.size());
    return starts;
}

std::string_view char_window(std::string_view text, const std::vector<std::size_t>& starts, std::size_t from,
                             std::size_t to) {
    std::size_t chars = starts.size() - 1;
    from = std::min(from, chars);
    to = std::min(to, chars);
    return text.substr(starts[from], starts[to] - starts[from]);
}

}  // namespace

void normalise_show_value(nlohmann::json& value) {
    if (value.is_string()) value = without_kvn(value.get_ref<const std::string&>());
    else if (value.is_array() || value.is_object())
        for (auto& member : value) normalise_show_value(member);
}

void normalise_document_value(nlohmann::json& document, bool has_layout_groups, const std::vector<bool>& plain_rows,
                              const std::vector<bool>& placement_free_rows) {
    auto layers = document.find("layers");
    if (layers != document.end() && layers->is_array())
        for (auto& layer : *layers) {
            auto shots = layer.find("shots");
            if (shots == layer.end() || !shots->is_array()) continue;
            for (auto& shot : *shots)
                if (shot.is_object()) shot.erase("device_name"), shot.erase("mic_device_name");
        }
    normalise_show_value(document);
    if (!has_layout_groups) return;
    document.erase("layout");
    if (layers == document.end() || !layers->is_array()) return;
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
    auto a = char_starts(saved);
    auto b = char_starts(now);
    std::size_t common = 0;
    while (common + 1 < a.size() && common + 1 < b.size() &&
           char_window(saved, a, common, common + 1) == char_window(now, b, common, common + 1))
        ++common;
    if (common + 1 == a.size() && common + 1 == b.size()) return "nothing";
    std::size_t from = common >= 60 ? common - 60 : 0;
    return fmt::format("saved …{}… now …{}…", char_window(saved, a, from, common + 60),
                       char_window(now, b, from, common + 60));
}

}  // namespace app
