#pragma once
// Making one shot exist in OBS: its input (or the shared camera input with a view source per show
// scene), its hidden items in "Korvane A" and "Korvane B", a slide show's underlay or a camera's
// paired microphone, then every other setting in one fixed pass (sound, NDI, placement, opacity,
// masks, playback). Running it twice creates nothing new. Lower thirds have their own build.
#include "obs/obs_handle.h"
#include "obs/shots/inputs.h"
#include "obs/shots/obs_shot.h"
#include "obs/shots/placement.h"

#include <boost/asio/awaitable.hpp>

#include <optional>
#include <string>

namespace obs {

// The flags and crop fractions every placement of the shot uses.
PlaceArgs place_args(const ObsShot& shot, std::uint8_t side);
// The same, with the source's size at hand where the input's own settings set it (a colour's):
// such a placement is known without asking OBS.
PlaceArgs place_args(const ObsShot& shot, std::uint8_t side, CanvasSize canvas);
bool has_picture(show::SourceType type);
// Whether the shot's picture gets the mask filters (pictures of their own, not solid colours).
bool takes_mask(const ObsShot& shot);
// Whether the shot carries sound that the sound steps set.
bool carries_sound(const ObsShot& shot);
// The input whose sound the shot plays: a camera's paired microphone, a hosted web page's own
// sink, else its own input.
const std::string& sound_input(const ObsShot& shot);

// The build of every shot but a lower third. The error ends it only when the shot's own items
// could not be made; every later step adds a warning instead.
boost::asio::awaitable<obsws::Reply<ShotItems>> apply_shot_settings(std::optional<ItemId> existing_item_a,
                                                                    obsws::Client& client, const InputNames& existing,
                                                                    const ObsShot& shot, std::string kind,
                                                                    CanvasSize canvas,
                                                                    std::optional<std::string> audio_input_kind);

// The steps of the settings pass that the request batch making the shot carried already.
struct DoneInBatch {
    bool placement[2] = {false, false};  // per side
    bool look_filters = false;           // opacity and masks, on an input just made (no filters yet)
};

// The settings pass, the build's tail: appends one warning per failed step.
boost::asio::awaitable<void> settings_pass(const ObsShot& shot, obsws::Client& client, CanvasSize canvas,
                                           ShotItems& items, DoneInBatch done = {});

}  // namespace obs
