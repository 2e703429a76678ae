#pragma once
// Which service "✨ AI Generate" would use, and the words of its button and of the "✨ Generate
// Image" window: the Library draws the button, the titles desk the window.

namespace settings {
struct AppSettings;
}

namespace app {

// Which service a press would use: the hosted one with the account's credential, the inference
// service with the operator's own token, or none set up.
enum class GenerateImageMode { Hosted, OwnToken, None };
GenerateImageMode generate_image_mode(const settings::AppSettings& settings);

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
