// Bakes the font atlas at build time, from this machine's fonts, into the file shipped beside the
// program: a first start on a fresh home then reads it instead of building it before its first
// frame. An atlas already there that was baked from the same fonts is left as it is.
#include "ui/font_atlas_cache.h"
#include "ui/fonts.h"

#include <imgui.h>

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: korvane-bake-font-atlas FILE\n");
        return 2;
    }
    const std::filesystem::path file = argv[1];
    ImGui::CreateContext();
    fonts::install_font_definitions(file);
    const bool baked = ImGui::GetIO().Fonts->TexReady;
    ImGui::DestroyContext();
    std::error_code ec;
    if (!baked || !std::filesystem::exists(file, ec)) {
        std::fprintf(stderr, "korvane-bake-font-atlas: the atlas could not be written to %s\n", file.c_str());
        return 1;
    }
    // The atlas cache in a home is the user's alone; the shipped copy is read by every user.
    namespace fs = std::filesystem;
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read,
                    ec);
    return 0;
}
