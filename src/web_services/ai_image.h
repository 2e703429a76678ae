#pragma once
// AI image generation: a picture made from a text prompt by one of two web services, the hosted
// image service (with the account's credential) or the Hugging Face text-to-image inference
// service (with the operator's own access token), saved into a folder of the show's media.
//
// Both services' addresses are settings. A credential or token is sent only to an https address
// or to this machine's loopback; it is never logged or shown. A reply is taken only up to
// `max_reply_bytes`, and only bytes that decode as a PNG, JPEG or WebP picture are ever written,
// into a file created afresh (never over another) inside the output folder.
#include "base/channel.h"
#include "base/secret.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace ai_image {

enum class AiShape { Fullscreen, Vertical, LowerThird, Square };
inline constexpr std::array<AiShape, 4> all_shapes = {AiShape::Fullscreen, AiShape::Vertical, AiShape::LowerThird,
                                                      AiShape::Square};
// The window's label ("Lower third") and the name the hosted service reads ("lower_third").
std::string_view shape_label(AiShape shape);
std::string_view wire_name(AiShape shape);
std::optional<AiShape> shape_named(std::string_view wire);

inline constexpr std::string_view default_model = "stabilityai/stable-diffusion-3-medium-diffusers";
inline constexpr std::size_t max_reply_bytes = 32u * 1024u * 1024u;

struct SizeHint {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool operator==(const SizeHint&) const = default;
};

struct HostedService {
    std::string base;  // e.g. "https://ai.example"; "/generate" is added
    korvane::Secret credential;
};
struct InferenceService {
    std::string base;                   // e.g. "https://router.huggingface.co"
    korvane::Secret token;
    std::optional<std::string> model;   // an id, or a whole "http://" / "https://" address
};
using ImageBackend = std::variant<HostedService, InferenceService>;

struct ImageBytes {
    std::string bytes;
    std::string extension;  // what the reply's type says: "png", "jpg" or "webp"
};
struct CredentialRefused {
    bool operator==(const CredentialRefused&) const = default;
};
// The picture's bytes, a failure text, or the hosted service's refusal of the credential.
using ImageResult = std::variant<ImageBytes, std::string, CredentialRefused>;

// The services' base addresses, from the settings or as this build ships them.
struct ServiceOrigins {
    std::string hosted;
    std::string inference;
};

// With an account credential the hosted service, else the inference service with the token
// (possibly empty) and the model.
ImageBackend choose_backend(const std::optional<std::string>& credential, const std::optional<std::string>& token,
                            const std::optional<std::string>& model, const ServiceOrigins& origins);

ImageResult generate_hosted(const HostedService& service, const std::string& prompt, std::optional<SizeHint> size,
                            AiShape shape);
ImageResult generate_inference(const InferenceService& service, const std::string& prompt,
                               std::optional<SizeHint> size, AiShape shape);
ImageResult generate(const ImageBackend& backend, const std::string& prompt, std::optional<SizeHint> size,
                     AiShape shape);

// "jpg" for image/jpeg and image/jpg, "webp" for image/webp, "png" for anything else; what comes
// after a ";" is left out.
std::string extension_for_mime(std::string_view mime);
// "AI Images" in the Bulk Media folder when one is set, else the show's media folder, else none.
std::optional<std::filesystem::path> output_folder(const std::optional<std::filesystem::path>& bulk_media,
                                                   const std::optional<std::filesystem::path>& show_media);
// Whether a secret may travel to `url`: https, or http to 127.0.0.1, [::1] or localhost.
bool safe_for_secrets(std::string_view url);

// ---- the request the window starts --------------------------------------------------------

// What goes to the service for a prompt: a lower third asks for a wide banner of 1024 × h
// fitted to the lower-third box's shape (width ÷ height) on the canvas; other shapes go as typed.
struct PreparedPrompt {
    std::string prompt;
    std::optional<SizeHint> size;
};
PreparedPrompt prepare_prompt(const std::string& typed, AiShape shape, double box_width, double box_height);
// "ai-{}" with the whole seconds since the Unix epoch (0 before it).
std::string file_stem_at(std::chrono::system_clock::time_point now);

// ---- the job ------------------------------------------------------------------------------

struct Saved {
    std::filesystem::path path;
};
// What one generation reports: the saved picture, a failure text or the refused credential.
using JobResult = std::variant<Saved, std::string, CredentialRefused>;

struct Request {
    ImageBackend backend;
    std::string prompt;
    std::optional<SizeHint> size;
    AiShape shape = AiShape::Fullscreen;
    std::filesystem::path folder;
    std::string stem;
};

// Generates and saves on the calling thread: the folder is made, the bytes are checked and
// written to a free "{stem}.{ext}" (then "{stem}-2.{ext}" …) created afresh inside it.
JobResult run(const Request& request);
// Runs `run` on a plain thread of its own that reports once on `results`; returns at once.
void start_generation(Request request, Sender<JobResult> results);

// ---- texts --------------------------------------------------------------------------------

inline constexpr std::string_view needs_internet_text = "Hosted generation needs internet.";
inline constexpr std::string_view daily_cap_text = "Daily limit reached — resets tomorrow.";
inline constexpr std::string_view filtered_text =
    "The image service filtered this prompt. Rephrase it and press AI Generate again.";
inline constexpr std::string_view built_in_model_gone_text =
    "The built-in image model is no longer available. Check for a Korvane update, or set a custom model in "
    "Settings › Advanced › AI Image Generation.";
inline constexpr std::string_view custom_model_gone_text =
    "The custom model/endpoint set in Settings › Advanced › AI Image Generation isn't available right now — check "
    "the model ID or endpoint there.";
inline constexpr std::string_view busy_text =
    "Hugging Face's image servers are busy — nothing wrong with your prompt. Wait a minute and press AI Generate "
    "again.";
inline constexpr std::string_view insecure_address_text = "The AI service address must use https.";
inline constexpr std::string_view not_a_picture_text =
    "The image service's reply isn't a picture Korvane can open, so nothing was saved.";
// The hosted service failed for a reason it didn't name.
std::string_view hosted_failure_text();

}  // namespace ai_image
