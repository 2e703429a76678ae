/*
 * Translates between key pictures or key states and the byte reports of each Stream Deck model.
 * model_for_product picks the row of the model table that steers everything else. For output,
 * encoded_key_image scales, turns and encodes a face, and key_image_reports cuts the result into
 * fixed-length reports. For input, key_states extracts one byte per key from a report, and
 * key_state_report builds such a report from states.
 */
#include "streamdeck/deck_models.h"

#include <stb_image_write.h>

#include <algorithm>

namespace streamdeck {

namespace {

constexpr std::size_t first_generation_report = 8191;
constexpr std::size_t first_generation_header = 16;
constexpr std::size_t mini_report = 1024;
constexpr std::size_t second_generation_report = 1024;
constexpr std::size_t second_generation_header = 8;

// Nearest-pixel scaling of the 72 x 72 face to the key's size, turned as the model shows it.
std::vector<std::uint8_t> scaled_for_model(const DeckModel& model, const KeyImage& image) {
    const int n = model.key_pixels;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(n) * n * 3);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Works backwards from each output pixel to its source, so no output pixel is left
            // unset. The order of the turns matters: rotate_90 followed by flip_y makes output (x,
            // y) take source (y, x).
            int sx = x, sy = y;
            if (model.rotate_90) std::swap(sx, sy), sy = n - 1 - sy;
            if (model.flip_x) sx = n - 1 - sx;
            if (model.flip_y) sy = n - 1 - sy;
            // Integer division rounds down and stays inside the face: at 96 pixels, column 95
            // reads 95 * 72 / 96 = 71.
            const int ix = sx * key_image_size / n, iy = sy * key_image_size / n;
            const auto* from = &image.rgb[(static_cast<std::size_t>(iy) * key_image_size + ix) * 3];
            std::copy_n(from, 3, &out[(static_cast<std::size_t>(y) * n + x) * 3]);
        }
    return out;
}

// Writes the lowest byte first into space that must already exist: 1024 in two bytes becomes 0x00,
// 0x04.
void put_le(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::vector<std::uint8_t> bmp(const std::vector<std::uint8_t>& rgb, int n) {
    const std::size_t pixels = static_cast<std::size_t>(n) * n * 3;
    // 54 is the 14-byte file header plus the 40-byte info header. BMP rows must fill a multiple of
    // 4 bytes; 72 and 80 pixels give 216 and 240, so no padding is written. A key size that breaks
    // this would need it.
    std::vector<std::uint8_t> out(54 + pixels);
    out[0] = 'B';
    out[1] = 'M';
    put_le(out, 2, static_cast<std::uint32_t>(out.size()), 4);
    put_le(out, 10, 54, 4);
    put_le(out, 14, 40, 4);
    put_le(out, 18, n, 4);
    put_le(out, 22, n, 4);
    put_le(out, 26, 1, 2);
    put_le(out, 28, 24, 2);
    put_le(out, 34, static_cast<std::uint32_t>(pixels), 4);
    // Rows bottom-up, blue-green-red.
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const auto* from = &rgb[(static_cast<std::size_t>(n - 1 - y) * n + x) * 3];
            auto* to = &out[54 + (static_cast<std::size_t>(y) * n + x) * 3];
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
        }
    return out;
}

// The JPEG writer may deliver its output in several pieces, so each call appends to the vector
// passed as context.
void append_encoded_key_bytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

// Some names occur under several products, so a model has to be looked up by product, not by name.
// The column count should agree with deck_columns for the same number of keys, or layout rows
// would not match the deck.
const std::vector<DeckModel>& deck_models() {
    static const std::vector<DeckModel> models = {
        {0x0060, "Stream Deck", 15, 5, 72, ImageFormat::Bmp, true, true, false, false, true},
        {0x0063, "Stream Deck Mini", 6, 3, 80, ImageFormat::Bmp, false, true, true, false, false},
        {0x0090, "Stream Deck Mini", 6, 3, 80, ImageFormat::Bmp, false, true, true, false, false},
        {0x006d, "Stream Deck", 15, 5, 72, ImageFormat::Jpeg, true, true, false, true, false},
        {0x0080, "Stream Deck MK.2", 15, 5, 72, ImageFormat::Jpeg, true, true, false, true, false},
        {0x006c, "Stream Deck XL", 32, 8, 96, ImageFormat::Jpeg, true, true, false, true, false},
        {0x008f, "Stream Deck XL", 32, 8, 96, ImageFormat::Jpeg, true, true, false, true, false},
        {0x0084, "Stream Deck +", 8, 4, 120, ImageFormat::Jpeg, false, false, false, true, false},
        {0x009a, "Stream Deck Neo", 8, 4, 96, ImageFormat::Jpeg, true, true, false, true, false},
    };
    return models;
}

// An unlisted product gives nullopt, which device_loop reports as an unknown model.
std::optional<DeckModel> model_for_product(std::uint16_t product) {
    for (const auto& model : deck_models())
        if (model.product == product) return model;
    return std::nullopt;
}

std::vector<std::uint8_t> encoded_key_image(const DeckModel& model, const KeyImage& image) {
    const auto rgb = scaled_for_model(model, image);
    if (model.format == ImageFormat::Bmp) return bmp(rgb, model.key_pixels);
    std::vector<std::uint8_t> out;
    stbi_write_jpg_to_func(append_encoded_key_bytes, &out, model.key_pixels, model.key_pixels, 3, rgb.data(), 95);
    return out;
}

std::vector<std::vector<std::uint8_t>> key_image_reports(const DeckModel& model, std::uint8_t key,
                                                         const std::vector<std::uint8_t>& encoded) {
    const bool v2 = model.second_generation;
    const std::size_t length = v2 ? second_generation_report : model.keys == 6 ? mini_report : first_generation_report;
    const std::size_t header = v2 ? second_generation_header : first_generation_header;
    const std::size_t room = length - header;
    std::vector<std::vector<std::uint8_t>> reports;
    std::size_t sent = 0;
    // The test for page 0 makes even an empty image produce one report, marked as the last. A
    // 72-pixel BMP has 54 + 15552 = 15606 bytes; with room for 8175 per report it goes out as 8175
    // and 7431.
    for (std::uint16_t page = 0; sent < encoded.size() || page == 0; ++page) {
        const std::size_t chunk = std::min(room, encoded.size() - sent);
        const bool last = sent + chunk >= encoded.size();
        // Each report has the full length whatever its chunk, with zeros after the data.
        std::vector<std::uint8_t> report(length, 0);
        report[0] = 0x02;
        if (v2) {
            report[1] = 0x07;
            report[2] = key;
            report[3] = last ? 1 : 0;
            put_le(report, 4, static_cast<std::uint32_t>(chunk), 2);
            put_le(report, 6, page, 2);
        } else {
            // The first generation counts keys from 1 and pages from 0 on the Mini, 1 otherwise.
            report[1] = 0x01;
            report[2] = static_cast<std::uint8_t>(model.keys == 6 ? page : page + 1);
            report[4] = last ? 1 : 0;
            report[5] = static_cast<std::uint8_t>(key + 1);
        }
        std::copy_n(encoded.begin() + static_cast<std::ptrdiff_t>(sent), chunk, report.begin() + header);
        sent += chunk;
        reports.push_back(std::move(report));
    }
    return reports;
}

// Header plus one byte per key, with the same header lengths key_states skips: 15 keys make 19
// bytes in the second generation and 16 in the first.
std::size_t input_report_length(const DeckModel& model) {
    return (model.second_generation ? 4 : 1) + static_cast<std::size_t>(model.keys);
}

std::optional<std::vector<std::uint8_t>> key_states(const DeckModel& model, const std::vector<std::uint8_t>& report) {
    if (report.empty() || report[0] != 0x01) return std::nullopt;
    const std::size_t offset = model.second_generation ? 4 : 1;
    // The second generation marks key input with 0 in its second byte; encoders and the touch
    // strip use other values.
    if (model.second_generation && (report.size() < 2 || report[1] != 0x00)) return std::nullopt;
    // Must come before the copy below, whose start would otherwise lie past the end of the report.
    if (report.size() < offset) return std::nullopt;
    std::vector<std::uint8_t> states(report.begin() + static_cast<std::ptrdiff_t>(offset), report.end());
    // Extra bytes after the keys are cut off. A short report gives fewer states than the model has
    // keys, so callers have to check the size.
    states.resize(std::min<std::size_t>(states.size(), model.keys));
    // Mirrored decks report each row from right to left: with five columns, the first state byte
    // belongs to key 4. The min covers a last row cut short.
    if (model.keys_mirrored) {
        const std::size_t columns = model.columns;
        for (std::size_t row = 0; row * columns < states.size(); ++row) {
            const auto begin = states.begin() + static_cast<std::ptrdiff_t>(row * columns);
            std::reverse(begin, begin + static_cast<std::ptrdiff_t>(std::min(columns, states.size() - row * columns)));
        }
    }
    return states;
}

// The reverse of key_states: reversing a row twice restores it, so states for a full set of keys
// come back unchanged. Missing states become 0 and extra ones are dropped.
std::vector<std::uint8_t> key_state_report(const DeckModel& model, const std::vector<std::uint8_t>& states) {
    std::vector<std::uint8_t> ordered = states;
    ordered.resize(model.keys);
    // Whole rows are reversed without a bound, so the key count has to be a multiple of the
    // columns.
    if (model.keys_mirrored)
        for (std::size_t row = 0; row * model.columns < ordered.size(); ++row)
            std::reverse(ordered.begin() + static_cast<std::ptrdiff_t>(row * model.columns),
                         ordered.begin() + static_cast<std::ptrdiff_t>((row + 1) * model.columns));
    // The second byte stays 0, which key_states requires of second-generation key input.
    std::vector<std::uint8_t> report(model.second_generation ? 4 : 1, 0);
    report[0] = 0x01;
    if (model.second_generation) report[2] = model.keys;
    report.insert(report.end(), ordered.begin(), ordered.end());
    return report;
}

}  // namespace streamdeck
