#pragma once
// Pushing the settings of a shot that already exists in OBS: its sound, its input's settings,
// the placement of its remembered items in the asked sides, its look filters and its playhead,
// in one fixed order that stops at the first step whose failure matters. Lower thirds (a band
// picture with a text input on it) have a push of their own. Nothing already sent is undone.
#include "obs/obs_handle.h"
#include "obs/shots/obs_shot.h"
#include "obsws/error.h"

#include <boost/asio/awaitable.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace obs {

// Whether OBS took a media shot's looping flag: read back and equal (confirmed), not seen equal
// within the reads (unconfirmed), or no media to check. ShotUpdated carries it as `kind`.
enum class LoopingCheck : std::uint8_t { Confirmed = 0, Unconfirmed = 1, NotMedia = 2 };

// The push of every shot but a lower third; `sides` lists 0 ("Korvane A") and/or 1 ("Korvane B").
// `kind` is the shot input's kind (empty when this OBS has none).
boost::asio::awaitable<obsws::Reply<LoopingCheck>> update_shot_settings(obsws::Client& client, const ObsShot& shot,
                                                                        std::vector<std::uint8_t> sides,
                                                                        CanvasSize canvas, std::string kind);

// A lower third's push: the band picture, the text, both items placed in the sides, opacity on
// both inputs, the band's rounded corners and NDI. Every failure ends it.
boost::asio::awaitable<obsws::Reply<LoopingCheck>> update_text_shot(obsws::Client& client, const ObsShot& shot,
                                                                    std::string kind,
                                                                    std::vector<std::uint8_t> sides,
                                                                    CanvasSize canvas);

// The level trim of one input alone ("Korvane level"); a failure is reported as
// "level for '{}': {}" (level_failure_prefix, then the error), success says nothing.
boost::asio::awaitable<void> shot_level_task(std::string input, std::optional<float> trim_db,
                                             std::shared_ptr<obsws::Client> client, UiEventSender events);
std::string level_failure_prefix(const std::string& input);

}  // namespace obs
