#pragma once
// The Stream Deck models Korvane knows, by USB product id (vendor 0x0fd9), and their protocol:
// how a key's picture is scaled, turned and encoded, how it is cut into output reports, and
// where the key states sit in an input report.
#include "streamdeck/key_image.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace streamdeck {

inline constexpr std::uint16_t elgato_vendor = 0x0fd9;

enum class ImageFormat { Bmp, Jpeg };

struct DeckModel {
    std::uint16_t product = 0;
    const char* name = "";
    std::uint8_t keys = 0;
    std::uint8_t columns = 0;
    int key_pixels = 72;
    ImageFormat format = ImageFormat::Jpeg;
    bool flip_x = false;
    bool flip_y = false;
    bool rotate_90 = false;  // turned a quarter clockwise
    bool second_generation = false;  // 1024-byte reports with an 8-byte header
    bool keys_mirrored = false;      // the first generation's 15 keys report right to left
};

const std::vector<DeckModel>& deck_models();
std::optional<DeckModel> model_for_product(std::uint16_t product);

// The key's picture in the model's own size, orientation and format.
std::vector<std::uint8_t> encoded_key_image(const DeckModel& model, const KeyImage& image);

// The output reports that set one key's picture.
std::vector<std::vector<std::uint8_t>> key_image_reports(const DeckModel& model, std::uint8_t key,
                                                         const std::vector<std::uint8_t>& encoded);

// The input report's length to ask for, and the key states it carries (one byte per key, in
// the deck's left-to-right, top-to-bottom order); none for input that isn't key states.
std::size_t input_report_length(const DeckModel& model);
std::optional<std::vector<std::uint8_t>> key_states(const DeckModel& model, const std::vector<std::uint8_t>& report);

// A key-state input report as the model sends it, for the fake device.
std::vector<std::uint8_t> key_state_report(const DeckModel& model, const std::vector<std::uint8_t>& states);

}  // namespace streamdeck
