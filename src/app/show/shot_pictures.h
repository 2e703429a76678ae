#pragma once
// The pictures that make up one shot inside a frame, drawn from the latest stills the
// application holds of the shot's OBS inputs, never composed by OBS: every tile, part editor
// and monitor stand-in that shows what a shot looks like asks for these.
#include "show_records/live/layers.h"
#include "obs/ui_event.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

// The latest still of each OBS input, by input name. An entry is replaced, never changed, when a
// newer still with other pixels arrives, so a picture handed out stays whole while a caller draws
// it; one with the same pixels keeps the picture there was.
class InputStills {
public:
    using Picture = std::shared_ptr<const obs::StillPicture>;

    void set(const std::string& input, obs::StillPicture picture);
    void remove(const std::string& input) { stills_.erase(input); }
    void clear() { stills_.clear(); }
    Picture find(const std::string& input) const;
    // The still's width and height in pixels, when there is one.
    std::optional<std::pair<std::uint32_t, std::uint32_t>> size_of(const std::string& input) const;
    std::size_t size() const { return stills_.size(); }

private:
    std::map<std::string, Picture> stills_;
};

// One picture of a shot: the still of one input and its rectangle as fractions of the frame
// (left, top, right, bottom; not clamped: a box may reach past the frame).
struct ShotPicture {
    std::string input_name;
    InputStills::Picture texture;
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
};

// The shot's pictures in a frame of `frame_w` × `frame_h`, first to last (later ones on top).
// A lower third gives its backing and then its text band; every other kind at most its own
// input's still. An input without a still gives no picture, and nothing else is tried.
std::vector<ShotPicture> shot_generated_images(const InputStills& stills, const Shot& shot, float frame_w,
                                               float frame_h);

}  // namespace app
