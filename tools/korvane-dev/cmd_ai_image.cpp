// ai-generate: one AI image request as the Generate Image window makes it, run here and saved
// into a folder; prints the saved path, or the failure text the window would show.
#include "command.h"

#include "app/ui/generate_image_mode.h"
#include "show_records/geometry.h"
#include "web_services/ai_image.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace {

constexpr const char* usage_line =
    "usage: korvane-dev ai-generate (--inference-base URL --token T [--model M] | --hosted-base URL --credential C) "
    "--prompt P --shape fullscreen|vertical|lower_third|square [--canvas WxH] [--folder DIR]\n";

// Splits at the first lowercase x and reads both sides as decimal numbers. "1920x1080" splits at
// index 4 and gives {1920, 1080}. "1920X1080", "x1080", "1920x" and "0x1080" all give nullopt, as
// does a number too large for unsigned.
std::optional<std::pair<unsigned, unsigned>> canvas_size_arg(const std::string& text) {
    const auto x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    unsigned w = 0, h = 0;
    const char* end = text.data() + text.size();
    auto [w_end, w_ec] = std::from_chars(text.data(), text.data() + x, w);
    auto [h_end, h_ec] = std::from_chars(text.data() + x + 1, end, h);
    // from_chars stops without an error at the first character that isn't a digit, so the end
    // pointers are compared too: in "1920x1080px" the height reads as 1080 but stops before "px",
    // and the text is refused.
    if (w_ec != std::errc() || h_ec != std::errc() || w_end != text.data() + x || h_end != end || w == 0 || h == 0)
        return std::nullopt;
    return std::pair{w, h};
}

DevCommand ai_generate_command(
    "ai-generate",
    "ai-generate (--inference-base URL --token T [--model M] | --hosted-base URL --credential C) --prompt P "
    "--shape SHAPE [--canvas WxH] [--folder DIR]  one AI image request, saved into DIR",
    [](const std::vector<std::string>& args) -> int {
        // Optionals keep an option that was not given apart from one given as an empty string; the
        // backend checks below rely on presence alone.
        std::optional<std::string> inference_base, token, model, hosted_base, credential, prompt, shape_text, canvas,
            folder;
        for (std::size_t i = 0; i < args.size(); ++i) {
            const auto& a = args[i];
            // An option that comes last without its value matches no branch and is reported as an
            // unknown argument. A value is taken as it stands, even if it begins with dashes, and
            // a repeated option keeps its last value.
            const bool has_value = i + 1 < args.size();
            if (a == "--inference-base" && has_value) inference_base = args[++i];
            else if (a == "--token" && has_value) token = args[++i];
            else if (a == "--model" && has_value) model = args[++i];
            else if (a == "--hosted-base" && has_value) hosted_base = args[++i];
            else if (a == "--credential" && has_value) credential = args[++i];
            else if (a == "--prompt" && has_value) prompt = args[++i];
            else if (a == "--shape" && has_value) shape_text = args[++i];
            else if (a == "--canvas" && has_value) canvas = args[++i];
            else if (a == "--folder" && has_value) folder = args[++i];
            else return std::fprintf(stderr, "ai-generate: unknown argument '%s'\n%s", a.c_str(), usage_line), 2;
        }
        // Exactly one backend must be described in full: a single option from the other side makes
        // both flags false. --model belongs to the inference side, so adding it to a hosted pair
        // ends in the usage line.
        const bool inference = inference_base && token && !hosted_base && !credential;
        const bool hosted = hosted_base && credential && !inference_base && !token && !model;
        if ((!inference && !hosted) || !prompt || !shape_text) return std::fprintf(stderr, "%s", usage_line), 2;
        const auto shape = ai_image::shape_named(*shape_text);
        // A refused value exits with 1, here and for --canvas; unknown, missing or clashing
        // arguments exit with 2.
        if (!shape)
            return std::fprintf(stderr, "ai-generate: --shape is one of fullscreen, vertical, lower_third, square\n"), 1;
        std::pair<unsigned, unsigned> size{1920, 1080};
        if (canvas) {
            const auto parsed = canvas_size_arg(*canvas);
            if (!parsed) return std::fprintf(stderr, "ai-generate: --canvas takes WIDTHxHEIGHT, e.g. 1920x1080\n"), 1;
            size = *parsed;
        }
        // The lower-third box is worked out from the canvas whatever the shape, since
        // prepare_prompt takes its width and height in each case.
        const auto box = show::anchored_box(show::Placement{show::Placement::LowerThird{}}, static_cast<float>(size.first),
                                            static_cast<float>(size.second));
        auto prepared = ai_image::prepare_prompt(*prompt, *shape, box.w, box.h);
        const ai_image::ServiceOrigins origins{hosted_base.value_or(""), inference_base.value_or("")};
        // Moving the prompt out leaves prepared.size intact for the next member.
        ai_image::Request request{ai_image::choose_backend(credential, token, model, origins),
                                  std::move(prepared.prompt),
                                  prepared.size,
                                  *shape,
                                  folder ? std::filesystem::path(*folder) : std::filesystem::current_path(),
                                  ai_image::file_stem_at(std::chrono::system_clock::now())};
        const auto result = ai_image::run(request);
        if (const auto* saved = std::get_if<ai_image::Saved>(&result)) {
            std::printf("%s\n", saved->path.c_str());
            return 0;
        }
        // A result that is neither a saved file nor a failure text is reported as a refused
        // credential. Both texts go to stdout, so a caller tells them from a saved path by the
        // exit code.
        if (const auto* failure = std::get_if<std::string>(&result)) std::printf("%s\n", failure->c_str());
        else std::printf("%s\n", app::texts::generate_image::credential_refused);
        return 1;
    });

}  // namespace
