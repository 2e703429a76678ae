#pragma once
// What the Picture tab's prepare panel edits and asks for: the source picture with the region
// kept and what fills the frame around it, and the request its buttons make.
#include "app/ui/crop_editor_model.h"
#include "show_records/geometry.h"

#include <cstdint>
#include <optional>
#include <string>

namespace app {

// A loaded picture: the toolkit's texture and its size in texels.
struct PictureTexture {
    void* id = nullptr;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

struct PrepareState {
    std::optional<PictureTexture> texture;
    std::string source_path;
    show::Crop crop;
    show::FillMode fill{show::FillMode::SolidColor{}};
    SourceSize source_size;
    float aspect = 16.0f / 9.0f;  // what Keep aspect holds: the shot's box, else 16:9
    bool keep_aspect = false;
};

struct PrepareRequest {
    std::string source_path;
    show::Crop crop;
    show::FillMode fill;
    bool operator==(const PrepareRequest&) const = default;
};

// The buttons' answers of one frame.
struct PrepareAnswers {
    std::optional<PrepareRequest> request;
    bool crop_instead = false;
    bool cancel = false;
};

}  // namespace app
