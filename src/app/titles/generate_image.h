#pragma once
// The "✨ Generate Image" window: what it keeps between frames, what it is told each frame and
// what the operator asked of it. The frame starts the request and takes its result
// (ai_image_link.cpp); the body only draws and answers.
#include "app/ui/generate_image_mode.h"
#include "base/channel.h"
#include "web_services/ai_image.h"

#include <memory>
#include <optional>
#include <string>

namespace app {

struct GenerateImageWindow {
    bool open = false;
    std::string prompt;
    ai_image::AiShape shape = ai_image::AiShape::Fullscreen;  // kept between uses
    bool generating = false;    // a request runs: the button waits
    bool request_sent = false;  // a request went out and nothing came back yet
    std::optional<std::string> error;
    std::shared_ptr<Channel<ai_image::JobResult>> results = std::make_shared<Channel<ai_image::JobResult>>();
};

// What the body shows besides its own state.
struct GenerateImageFacts {
    GenerateImageMode mode = GenerateImageMode::None;
    bool has_output_folder = false;
    bool bulk_media_set = false;
    std::string model;  // the model the own-token mode uses
};

enum class GenerateImageAsk { Generate, OpenAdvancedSettings, OpenSettings, Close };

// Draws the body; at most one answer per frame. A press of "✨ AI Generate" clears the error.
std::optional<GenerateImageAsk> draw_generate_image_body(GenerateImageWindow& window, const GenerateImageFacts& facts);

}  // namespace app
