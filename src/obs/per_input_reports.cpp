/*
 * Asks OBS about one input at a time and runs such routines over whole lists in batches. The list
 * version wraps each input as an index and hands over to the index version, which does the
 * batching. A failed request ends its routine without an event.
 */
#include "obs/per_input_reports.h"

#include "obs/json_fields.h"
#include "obs/media_audio_commands.h"
#include "obsws/client.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/deferred.hpp>
#include <boost/asio/experimental/parallel_group.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

namespace obs {

namespace asio = boost::asio;
using json = nlohmann::json;

asio::awaitable<void> report_media_status(ClientRef client, UiEventSender events, std::string input) {
    json ask = {{"inputName", input}};
    auto reply = co_await client->call("GetMediaInputStatus", std::move(ask));
    if (reply) events.send(media_status_of(std::move(input), *reply));
}

// An answer without a readable "inputMuted" sends nothing either, rather than a guessed state.
asio::awaitable<void> report_input_muted(ClientRef client, UiEventSender events, std::string input) {
    json ask = {{"inputName", input}};
    auto reply = co_await client->call("GetInputMute", std::move(ask));
    if (!reply) co_return;
    if (auto muted = bool_field(*reply, "inputMuted")) events.send(ui_event::InputMuted{std::move(input), *muted});
}

asio::awaitable<void> for_each_input(std::vector<std::string> inputs, PerInput routine) {
    // Named: g++ 12 destroys a temporary argument of a co_await twice.
    PerIndex each = [&](std::size_t i) { return routine(inputs[i]); };
    // The wrapper refers to this coroutine's own list and routine; waiting here keeps both alive
    // until the last one ends.
    co_await for_each_index(inputs.size(), std::move(each));
}

asio::awaitable<void> for_each_index(std::size_t count, PerIndex routine) {
    auto executor = co_await asio::this_coro::executor;
    for (std::size_t first = 0; first < count; first += reports_in_flight) {
        using Operation = decltype(asio::co_spawn(executor, routine(0), asio::deferred));
        // Deferred operations start when the group is awaited. Ten inputs run as 4, 4 and 2, and a
        // batch begins once the slowest of the one before has ended.
        std::vector<Operation> batch;
        for (std::size_t i = first; i < std::min(count, first + reports_in_flight); ++i)
            batch.push_back(asio::co_spawn(executor, routine(i), asio::deferred));
        (void)co_await asio::experimental::make_parallel_group(std::move(batch))
            .async_wait(asio::experimental::wait_for_all(), asio::use_awaitable);
    }
}

}  // namespace obs
