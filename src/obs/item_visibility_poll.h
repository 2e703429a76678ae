#pragma once
// The item visibility poll of one connection: after the event intake recorded visibility
// changes of the show scenes' items, it settles for a moment, asks OBS for each recorded item's
// enabled state and reports the answers in one message.
#include "obs/event_intake.h"
#include "obs/scene_job_count.h"
#include "obs/ui_event.h"

#include <boost/asio/awaitable.hpp>

#include <chrono>
#include <memory>

namespace obs {

// The read waits for Korvane's queued scene jobs to end, and says how many were queued; a scene
// with more than a few items asked is read from its list at once.
boost::asio::awaitable<void> item_visibility_poll(std::shared_ptr<obsws::Client> client, UiEventSender events,
                                                  ConnectionSignals signals,
                                                  std::shared_ptr<SceneJobCount> scene_jobs = make_scene_job_count(),
                                                  std::chrono::milliseconds settle = std::chrono::milliseconds(250));

}  // namespace obs
