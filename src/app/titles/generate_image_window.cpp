// The body of "✨ Generate Image": the prompt, the shape and the button that asks for a picture,
// or what to set up first when nothing can generate.
#include "app/titles/generate_image.h"

#include "app/ui/pick_lists.h"
#include "app/ui/widgets.h"
#include "base/unicode_text.h"
#include "ui/colors.h"

#include <fmt/format.h>
#include <imgui.h>

namespace app {

namespace t = texts::generate_image;

namespace {

// A wrap position of 0.0 wraps at the window's right edge. The push and pop stay paired around the
// text, or the wrapping would spill into later widgets.
void wrapped_text(const std::string& line, std::optional<ImVec4> colour = std::nullopt) {
    ImGui::PushTextWrapPos(0.0f);
    ui::text(line, colour);
    ImGui::PopTextWrapPos();
}

// The first sentence depends on the mode: hosted generation names the account, anything else names
// the model the prompt goes to. The caller has already returned for the None mode, so the second
// branch stands for the user's own token.
std::string service_line(const GenerateImageFacts& facts) {
    const std::string first =
        facts.mode == GenerateImageMode::Hosted
            ? std::string("Uses your Korvane account's hosted generation.")
            : fmt::format("Sends this prompt directly to {} using your own API token (Settings › Advanced › AI Image "
                          "Generation).",
                          facts.model);
    const char* second = facts.bulk_media_set ? "Saved in Bulk Media › AI Images and copied into the Media Library."
                                              : "Saved in the Media Library.";
    return fmt::format("{} {} Prep-time only — needs internet, not for mid-show use. Can take several seconds.", first,
                       second);
}

}  // namespace

// Gives back at most one ask per frame, and nullopt when no button was pressed. The two early
// returns keep the prompt out of reach until a service is set up and there is a folder to save
// into.
std::optional<GenerateImageAsk> draw_generate_image_body(GenerateImageWindow& window, const GenerateImageFacts& facts) {
    std::optional<GenerateImageAsk> asked;
    if (facts.mode == GenerateImageMode::None) {
        wrapped_text(t::not_set_up);
        if (ui::button("Open Advanced Settings…")) asked = GenerateImageAsk::OpenAdvancedSettings;
        return asked;
    }
    if (!facts.has_output_folder) {
        wrapped_text(t::no_folder);
        if (ui::button("Open Settings…")) asked = GenerateImageAsk::OpenSettings;
        return asked;
    }
    if (window.error) {
        wrapped_text(*window.error, colors::rgb(0xf38ba8));
        // The button depends on the wording: the message must contain "Settings" with that
        // capital. Rewording an error elsewhere can make the button appear or vanish.
        if (window.error->find("Settings") != std::string::npos && ui::button("Open Advanced Settings…"))
            asked = GenerateImageAsk::OpenAdvancedSettings;
    }
    ui::text("Prompt:");
    ui::text_area("Prompt:", window.prompt, ImVec2(-1.0f, ImGui::GetTextLineHeight() * 3 + 8));
    ImGui::PushTextWrapPos(0.0f);
    ui::weak_text(service_line(facts));
    ImGui::PopTextWrapPos();

    ui::text("Shape:");
    ImGui::SameLine();
    // Entries go in the order of all_shapes, so the index the combo gives back can be used on
    // all_shapes directly. Sorting or filtering this list would break that match.
    std::vector<ui::PickEntry> shapes;
    for (auto shape : ai_image::all_shapes)
        shapes.push_back({std::string(ai_image::shape_label(shape)), shape == window.shape, {}, false});
    if (auto picked = ui::pick_combo("##ai_shape", std::string(ai_image::shape_label(window.shape)), shapes, 180))
        if (*picked < ai_image::all_shapes.size()) window.shape = ai_image::all_shapes[*picked];
    ImGui::PushTextWrapPos(0.0f);
    ui::weak_text("Lower third asks for a wide banner sized to fit that overlay exactly, instead of a square image that "
                  "gets cropped to match. The others tell hosted generation what aspect ratio and composition to aim "
                  "for (bring-your-own-key Hugging Face ignores this except for Lower third).");
    ImGui::PopTextWrapPos();

    ImGui::Dummy(ImVec2(0, 6));
    const bool typed = !unicode_text::is_blank(window.prompt);
    // "##generate_image" tells it from the Library's button of the same name.
    const std::string label = std::string(window.generating ? t::generating : t::generate) + "##generate_image";
    if (ui::button(label, typed && !window.generating)) {
        // The old message goes as soon as a new attempt is asked for, so it can't be taken for the
        // new attempt's result.
        window.error.reset();
        asked = GenerateImageAsk::Generate;
    }
    ImGui::SameLine();
    // Closing can be asked for during a generation too. The generating flag is left as it is here.
    if (ui::button("Cancel")) asked = GenerateImageAsk::Close;
    return asked;
}

}  // namespace app
