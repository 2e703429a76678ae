#include "obs/stats_poll.h"

#include "obs/one_shot.h"
#include "obs/ui_event.h"
#include "obsws/client.h"

namespace obs {

void read_obs_stats(ObsHandle& obs) {
    one_shot(obs, "read OBS statistics", NotConnected::Silent,
             [](ClientRef client, UiEventSender events) -> boost::asio::awaitable<void> {
                 auto stats = co_await client->call("GetStats");
                 if (stats) events.send(ui_event::ObsStatsSample{std::move(*stats)});
             });
}

}  // namespace obs
