/*
 * Repeats a stop request every 100 ms while OBS answers that the output isn't running; success,
 * another error or the time limit ends it.
 */
#include "obs/output_stop.h"

#include "obs/wake_signal.h"
#include "obsws/client.h"
#include "obsws/protocol.h"

namespace obs {

boost::asio::awaitable<obsws::Reply<nlohmann::json>> stop_output(obsws::Client& client, std::string stop,
                                                                 std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        auto stopped = co_await client.call(stop);
        if (stopped || !stopped.error().is_status(obsws::status::output_not_running)) co_return stopped;
        // Checked after the answer, so even a limit of zero asks once.
        if (std::chrono::steady_clock::now() >= until) co_return stopped;
        co_await sleep_for(std::chrono::milliseconds(100));
    }
}

}  // namespace obs
