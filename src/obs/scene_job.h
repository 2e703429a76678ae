#pragma once
// Scene jobs and live updates: the two ordered roads to OBS.
//
// A SceneJob is a boxed coroutine that the scene-job worker runs strictly one after another in
// queue order, each raced against its limit (counted from its own start; while OBS keeps
// answering, late, from the oldest request it has yet to answer, up to four limits). When the
// limit runs out the job is cancelled where it waits: a request in flight is abandoned and no
// further request of the job is sent (the client refuses requests from a cancelled coroutine).
//
// A LiveUpdate batch is applied element by element by the live-update worker.
#include "obs/scene_queue_values.h"

#include <boost/asio/awaitable.hpp>

#include <chrono>
#include <functional>

namespace obs {

struct SceneJob {
    // Creates the job's coroutine when the worker starts it.
    std::function<boost::asio::awaitable<void>()> job;
    std::chrono::nanoseconds limit{std::chrono::seconds(15)};
};

}  // namespace obs
