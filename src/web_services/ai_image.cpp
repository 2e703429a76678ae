/*
 * Has a picture made from a prompt by one of two web services, checks the reply and saves it as a
 * new file. start_generation moves the request onto a thread of its own, where run calls generate;
 * the kind of backend held in the variant decides which service is asked. The bytes that come back
 * are checked before a folder or file is made. Failures travel back as texts inside the result
 * variants, and a refused credential as a type of its own, so a caller can tell it from the rest
 * without reading text. Jobs share no state here; exclusive file creation keeps two with the same
 * stem apart.
 */
#include "web_services/ai_image.h"

#include "base/base64.h"
#include "diagnostics/log.h"
#include "graphics/picture_check.h"
#include "web_services/http_client.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <system_error>
#include <thread>

namespace ai_image {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr auto service_limit = 120s;
// The key the hosted service reads the account's credential under.
constexpr const char* credential_key = "credential";
// Begins with a full stop because it is joined straight onto the typed prompt: "red waves" becomes
// "red waves. Wide horizontal banner…".
constexpr std::string_view lower_third_sentence =
    ". Wide horizontal banner background graphic for a television broadcast lower-third overlay, professional "
    "broadcast graphic design, ultra-wide aspect ratio, no text, no people, leaving clean empty space for a name "
    "caption to be added on top.";

// The lambda takes unsigned char because std::tolower is undefined for negative values, which
// bytes above 127 would be where char is signed.
std::string lowercase_ascii(std::string_view text) {
    std::string out(text);
    std::ranges::transform(out, out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool mentions(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// A status not listed is given as its bare number, so 418 reads "418".
std::string status_with_reason(long status) {
    switch (status) {
        case 400: return "400 Bad Request";
        case 401: return "401 Unauthorized";
        case 402: return "402 Payment Required";
        case 403: return "403 Forbidden";
        case 404: return "404 Not Found";
        case 408: return "408 Request Timeout";
        case 410: return "410 Gone";
        case 413: return "413 Payload Too Large";
        case 422: return "422 Unprocessable Entity";
        case 429: return "429 Too Many Requests";
        case 500: return "500 Internal Server Error";
        case 501: return "501 Not Implemented";
        case 502: return "502 Bad Gateway";
        case 503: return "503 Service Unavailable";
        case 504: return "504 Gateway Timeout";
        default: return std::to_string(status);
    }
}

bool reply_success(long status) { return status >= 200 && status <= 299; }

// A header value that is visible ASCII or tab all through.
bool plain_header_value(std::string_view value) {
    // Bytes from 0x80 up fail whether char is signed (they are below 0x20) or unsigned (they are
    // not below 0x7f). An empty value passes.
    return std::ranges::all_of(value, [](char c) { return c == '\t' || (c >= 0x20 && c < 0x7f); });
}

// What a refused inference request means for the operator, first match wins.
std::string inference_failure(long status, const std::string& body, bool custom_model) {
    // Kept optional so that a reply without an error text ends in the shorter message below. The
    // parse is told not to throw: a body that isn't JSON gives a discarded value, which is no
    // object.
    std::optional<std::string> error;
    const auto parsed = nlohmann::json::parse(body, nullptr, false);
    if (parsed.is_object() && parsed.contains("error") && parsed["error"].is_string())
        error = parsed["error"].get<std::string>();
    const std::string e = lowercase_ascii(error.value_or(""));
    // Tested before the busy case, so a 503 whose error says "not found" counts as a missing
    // model. The phrases are in lower case to match the lowered text.
    if (status == 404 || status == 410 || mentions(e, "not found") || mentions(e, "does not exist") ||
        mentions(e, "deprecated") || mentions(e, "no longer supported") || mentions(e, "not supported by provider"))
        return std::string(custom_model ? custom_model_gone_text : built_in_model_gone_text);
    if (status == 503 || mentions(e, "out of memory") || mentions(e, "overloaded") || mentions(e, "currently loading"))
        return std::string(busy_text);
    // A 400 with the error "bad size" reads "Hugging Face returned 400 Bad Request: bad size"; the
    // service's own spelling is kept, not the lowered copy.
    if (!error) return fmt::format("Hugging Face returned {}", status_with_reason(status));
    return fmt::format("Hugging Face returned {}: {}", status_with_reason(status), *error);
}

std::string unreadable_text(const std::string& why) { return fmt::format("The image service's reply couldn't be read: {}", why); }

// A file name of our own making: no folder parts, nothing hidden.
bool plain_stem(std::string_view stem) {
    // A "/" would lead out of the folder, and a NUL byte would cut the name short where it is
    // passed as a C string. Refusing a leading dot rules out ".." as well as hidden files.
    return !stem.empty() && stem.find('/') == std::string_view::npos && stem.find('\0') == std::string_view::npos &&
           stem.front() != '.';
}

// Writes the bytes into a new file "{stem}.{ext}" (or "{stem}-N.{ext}" when that is taken),
// created exclusively so that no file that was there is touched.
korvane::Result<fs::path> write_picture_file(const fs::path& folder, const std::string& stem, std::string_view extension,
                                         std::string_view bytes) {
    if (!plain_stem(stem)) return korvane::fail("couldn't save image: the file name isn't a plain name");
    // The first try is the bare stem and the numbers start at 2: "ai-5.png", "ai-5-2.png",
    // "ai-5-3.png", up to "ai-5-1000.png".
    for (int n = 1; n <= 1000; ++n) {
        const std::string name = n == 1 ? fmt::format("{}.{}", stem, extension) : fmt::format("{}-{}.{}", stem, n, extension);
        const fs::path path = folder / name;
        // O_CREAT with O_EXCL makes the test for a free name and the creation one step, so another
        // job can't take the name in between. O_CLOEXEC keeps the descriptor out of programs
        // started meanwhile.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0) {
            // Only a taken name is worth another try; other errors, such as a folder without write
            // permission, end the search at once.
            if (errno == EEXIST) continue;
            return korvane::fail(fmt::format("couldn't save image: {}", std::strerror(errno)));
        }
        std::size_t written = 0;
        int failure = 0;
        // write may take fewer bytes than offered, so the loop goes on from what has been written,
        // and it repeats a call that a signal interrupted.
        while (written < bytes.size()) {
            const ssize_t step = ::write(fd, bytes.data() + written, bytes.size() - written);
            if (step < 0) {
                if (errno == EINTR) continue;
                // Kept aside at once, since the close below may change errno.
                failure = errno;
                break;
            }
            written += static_cast<std::size_t>(step);
        }
        // Runs on success and failure alike, so the descriptor is never left open. An error first
        // reported at closing counts as a failed save, but doesn't replace an earlier one.
        if (::close(fd) != 0 && failure == 0) failure = errno;
        // The file made by this call is removed again, so a failed save leaves no half picture
        // under a good name.
        if (failure != 0) {
            ::unlink(path.c_str());
            return korvane::fail(fmt::format("couldn't save image: {}", std::strerror(failure)));
        }
        return path;
    }
    return korvane::fail("couldn't save image: every free name is taken");
}

}  // namespace

std::string_view shape_label(AiShape shape) {
    switch (shape) {
        case AiShape::Fullscreen: return "Fullscreen";
        case AiShape::Vertical: return "Vertical";
        case AiShape::LowerThird: return "Lower third";
        case AiShape::Square: return "Square";
    }
    // Reached only by a value outside the enumeration. The switch has no default, which lets a
    // compiler warn when a new shape lacks its case.
    return "Fullscreen";
}

// These names go into the hosted request and are what shape_named looks up, so changing one
// affects both.
std::string_view wire_name(AiShape shape) {
    switch (shape) {
        case AiShape::Fullscreen: return "fullscreen";
        case AiShape::Vertical: return "vertical";
        case AiShape::LowerThird: return "lower_third";
        case AiShape::Square: return "square";
    }
    return "fullscreen";
}

// The match is exact: "lower_third" is found, "Lower third" is not.
std::optional<AiShape> shape_named(std::string_view wire) {
    for (AiShape shape : all_shapes)
        if (wire_name(shape) == wire) return shape;
    return std::nullopt;
}

std::string_view hosted_failure_text() {
    return "Image generation failed at the service. Please try again in a moment.";
}

bool safe_for_secrets(std::string_view url) {
    constexpr std::string_view https = "https://";
    constexpr std::string_view http = "http://";
    if (url.starts_with(https)) {
        const auto host = url.substr(https.size());
        return !host.empty() && host.front() != '/' && host.front() != ':';
    }
    if (!url.starts_with(http)) return false;
    const auto rest = url.substr(http.size());
    for (std::string_view host : {"127.0.0.1", "[::1]", "localhost"}) {
        if (!rest.starts_with(host)) continue;
        const auto after = rest.substr(host.size());
        if (after.empty() || after.front() == ':' || after.front() == '/') return true;
    }
    return false;
}

ImageBackend choose_backend(const std::optional<std::string>& credential, const std::optional<std::string>& token,
                            const std::optional<std::string>& model, const ServiceOrigins& origins) {
    // Presence alone decides: a credential that is set but empty still picks the hosted service,
    // and token and model are then left unused.
    if (credential) return HostedService{origins.hosted, *credential};
    return InferenceService{origins.inference, token.value_or(""), model};
}

// The size hint is ignored here; the hosted service learns the shape by its wire name instead.
ImageResult generate_hosted(const HostedService& service, const std::string& prompt, std::optional<SizeHint>,
                            AiShape shape) {
    std::string base = service.base;
    while (base.ends_with('/')) base.pop_back();
    const std::string url = base + "/generate";
    // Tested on the finished address, and before the credential is revealed into the body below.
    if (!safe_for_secrets(url)) return std::string(insecure_address_text);
    auto client = http_client::Client::create(service_limit);
    if (!client) return std::string("the HTTP client could not be made");
    nlohmann::ordered_json body;
    body[credential_key] = service.credential.reveal();
    body["prompt"] = prompt;
    body["shape"] = wire_name(shape);
    const auto reply = client->post_json(url, body.dump(), {}, max_reply_bytes);
    if (!reply) return std::string(needs_internet_text);
    if (reply->unreadable) return std::string(hosted_failure_text());
    const auto parsed = nlohmann::json::parse(reply->body, nullptr, false);
    // The body has to be JSON before the status is looked at, so a 401 is reported as a refused
    // credential only when its body parses.
    if (parsed.is_discarded()) return std::string(hosted_failure_text());
    if (reply->status == 401) return CredentialRefused{};
    if (!reply_success(reply->status)) {
        // Stays empty when the reply gives no reason as a string, which ends in the general
        // failure text.
        const std::string reason =
            parsed.is_object() && parsed.contains("reason") && parsed["reason"].is_string() ? parsed["reason"].get<std::string>() : "";
        if (reason == "daily_cap") return std::string(daily_cap_text);
        if (reason == "content_filtered") return std::string(filtered_text);
        return std::string(hosted_failure_text());
    }
    if (!parsed.is_object() || !parsed.contains("image_base64") || !parsed["image_base64"].is_string())
        return std::string(hosted_failure_text());
    auto decoded = base64::decode(parsed["image_base64"].get_ref<const std::string&>());
    if (!decoded) return std::string(hosted_failure_text());
    // Used when the reply names no type. A type that is named but unknown becomes "png" in
    // extension_for_mime.
    std::string extension = "jpg";
    if (parsed.contains("mime_type") && parsed["mime_type"].is_string())
        extension = extension_for_mime(parsed["mime_type"].get_ref<const std::string&>());
    return ImageBytes{std::string(decoded->begin(), decoded->end()), std::move(extension)};
}

// The shape is ignored here; only the size hint and the wording of the prompt carry it.
ImageResult generate_inference(const InferenceService& service, const std::string& prompt,
                               std::optional<SizeHint> size, AiShape) {
    std::string base = service.base;
    while (base.ends_with('/')) base.pop_back();
    const auto& model = service.model;
    std::string url;
    // Three cases: no model means the default one under the base address, a whole address is used
    // as it stands and the base is left out, and anything else is taken as a model id under the
    // base.
    if (!model) url = fmt::format("{}/hf-inference/models/{}", base, default_model);
    else if (model->starts_with("http://") || model->starts_with("https://")) url = *model;
    else url = fmt::format("{}/hf-inference/models/{}", base, *model);
    // Has to come after the choice above, because a model given as an address replaces the base
    // altogether.
    if (!safe_for_secrets(url)) return std::string(insecure_address_text);
    auto client = http_client::Client::create(service_limit);
    if (!client) return std::string("the HTTP client could not be made");
    nlohmann::ordered_json body;
    body["inputs"] = prompt;
    // Without a hint the "parameters" key is left out, so the request names no size.
    if (size) body["parameters"] = {{"width", size->width}, {"height", size->height}};
    const std::vector<std::string> headers = {"Authorization: Bearer " + service.token.reveal()};
    const auto reply = client->post_json(url, body.dump(), headers, max_reply_bytes);
    if (!reply) return fmt::format("request failed: {}", reply.error().text);
    // The status is judged before readability: a refusal with an unreadable body is still
    // explained, by its status alone.
    if (!reply_success(reply->status))
        return inference_failure(reply->status, reply->unreadable ? std::string() : reply->body, model.has_value());
    if (reply->unreadable) return unreadable_text(*reply->unreadable);
    // This service sends the picture as the body itself, so its type comes from the content type
    // header. A header with other characters counts as "png".
    const std::string extension =
        plain_header_value(reply->content_type) ? extension_for_mime(reply->content_type) : std::string("png");
    return ImageBytes{reply->body, extension};
}

ImageResult generate(const ImageBackend& backend, const std::string& prompt, std::optional<SizeHint> size,
                     AiShape shape) {
    if (const auto* hosted = std::get_if<HostedService>(&backend)) return generate_hosted(*hosted, prompt, size, shape);
    return generate_inference(std::get<InferenceService>(backend), prompt, size, shape);
}

// "image/jpeg; q=1" is cut at the semicolon and trimmed to "image/jpeg", giving "jpg". The
// comparison is case-sensitive, so "IMAGE/JPEG" gives "png".
std::string extension_for_mime(std::string_view mime) {
    std::string_view type = mime.substr(0, mime.find(';'));
    while (!type.empty() && std::isspace(static_cast<unsigned char>(type.front()))) type.remove_prefix(1);
    while (!type.empty() && std::isspace(static_cast<unsigned char>(type.back()))) type.remove_suffix(1);
    if (type == "image/jpeg" || type == "image/jpg") return "jpg";
    if (type == "image/webp") return "webp";
    return "png";
}

std::optional<fs::path> output_folder(const std::optional<fs::path>& bulk_media, const std::optional<fs::path>& show_media) {
    if (bulk_media) return *bulk_media / "AI Images";
    return show_media;
}

PreparedPrompt prepare_prompt(const std::string& typed, AiShape shape, double box_width, double box_height) {
    if (shape != AiShape::LowerThird) return {typed, std::nullopt};
    // A box without height, or a ratio that isn't finite, counts as 0 and is raised to 0.01 below,
    // so the division can't be by zero.
    double aspect = box_height > 0 ? box_width / box_height : 0.0;
    if (!std::isfinite(aspect)) aspect = 0.0;
    const double k = std::max(aspect, 0.01);
    // The height is rounded to a multiple of 16 and is at least 64. A box of 1500 × 200 has the
    // ratio 7.5: 1024 ÷ 7.5 = 136.5, which is 8.53 sixteenths, rounded to 9, so 144.
    const double steps = std::round(std::max(1024.0 / k, 64.0) / 16.0);
    const auto height = static_cast<std::uint32_t>(16.0 * std::max(steps, 1.0));
    return {typed + std::string(lower_third_sentence), SizeHint{1024, height}};
}

// Two calls within the same second give the same stem; the numbering in write_picture_file then
// tells the files apart.
std::string file_stem_at(std::chrono::system_clock::time_point now) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    return fmt::format("ai-{}", std::max<std::int64_t>(seconds, 0));
}

JobResult run(const Request& request) {
    auto result = generate(request.backend, request.prompt, request.size, request.shape);
    if (auto* refused = std::get_if<CredentialRefused>(&result)) return *refused;
    if (auto* failure = std::get_if<std::string>(&result)) return std::move(*failure);
    auto& image = std::get<ImageBytes>(result);
    // Comes before the folder is made, so a reply that isn't a picture leaves nothing on disk.
    const auto checked = picture_check::decodable_picture(image.bytes);
    if (!checked) return std::string(not_a_picture_text);
    // The file is named by what its bytes are. The type the service stated is used only for the
    // log line.
    const std::string_view extension = picture_check::extension_of(checked->format);
    if (extension != image.extension)
        diagnostics::log(fmt::format("AI image: the reply called it {} but its bytes are {}", image.extension, extension));
    std::error_code error;
    // A folder that already exists is no error here.
    fs::create_directories(request.folder, error);
    if (error) return fmt::format("couldn't create {}: {}", request.folder.string(), error.message());
    auto saved = write_picture_file(request.folder, request.stem, extension, image.bytes);
    if (!saved) return std::move(saved.error());
    return Saved{std::move(*saved)};
}

void start_generation(Request request, Sender<JobResult> results) {
    try {
        // The request is moved into the thread, which is detached and so must own all it uses. The
        // sender is copied instead, because the handler below still needs it if the thread can't
        // be started.
        std::thread([request = std::move(request), results]() mutable { results.send(run(request)); }).detach();
    } catch (const std::system_error& e) {
        // Sent from the calling thread, so whoever waits on the channel gets an answer even though
        // no job ran.
        results.send(fmt::format("couldn't start the request: {}", e.what()));
    }
}

}  // namespace ai_image
