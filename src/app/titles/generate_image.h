#pragma once
// The "✨ Generate Image" window: what it keeps between frames, what it is told each frame and
// what the operator asked of it. The frame starts the request and takes its result
// (ai_image_link.cpp); the body only draws and answers.
#include "base/channel.h"
#include "web_services/ai_image.h"

#include <memory>
#include <optional>
#include <string>

namespace settings {
struct AppSettings;
}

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

// Which service a press would use: the hosted one with the account's credential, the inference
// service with the operator's own token, or none set up.
enum class GenerateImageMode { Hosted, OwnToken, None };
GenerateImageMode generate_image_mode(const settings::AppSettings& settings);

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

namespace texts::generate_image {
inline constexpr const char* title = "✨ Generate Image";
inline constexpr const char* generate = "✨ AI Generate";
inline constexpr const char* generating = "Generating…";
inline constexpr const char* not_set_up =
    "AI image generation isn't set up yet. Add your Hugging Face access token under Settings › Advanced › AI Image "
    "Generation to make pictures from a prompt.";
inline constexpr const char* no_folder = "No media folder configured — add one in Settings first.";
inline constexpr const char* credential_refused =
    "The image service refused your Korvane AI credential. Check it in Settings › Advanced.";
inline constexpr const char* hosted_tooltip = "AI-generate an image from a text prompt, with your Korvane AI credits.";
inline constexpr const char* own_token_tooltip =
    "AI-generate an image from a text prompt, with your own Hugging Face key.";
inline constexpr const char* none_tooltip = "Set up AI image generation in Settings › Advanced first.";
}  // namespace texts::generate_image

}  // namespace app
