/*
 * Sends a group of requests by the cheapest route for its size and turns the answers into one
 * result, either the full list or the first failure that counts. An empty group sends nothing and
 * succeeds with an empty list.
 */
#include "obs/shots/request_batch.h"

namespace obs {

boost::asio::awaitable<obsws::Reply<std::vector<obsws::BatchResult>>> send_requests(
    obsws::Client& client, std::vector<obsws::BatchRequest> requests, std::size_t checked_from, bool halt_on_failure) {
    std::vector<obsws::BatchResult> results;
    const auto sent = requests.size();
    // Copied now because the requests are moved away below, and the error for a short answer still
    // needs a type to name.
    std::string last_type = requests.empty() ? std::string() : requests.back().type;
    if (sent == 1) {
        auto reply = co_await client.call(requests.front().type, std::move(requests.front().data));
        results.push_back({std::move(requests.front().type), std::move(reply)});
    } else if (sent > 1) {
        auto answered = co_await client.call_batch(std::move(requests), {.halt_on_failure = halt_on_failure});
        if (!answered) co_return obsws::failed(answered.error());
        results = std::move(*answered);
    }
    // Refusals before `checked_from` are left in the results for the caller to inspect. This check
    // comes before the count, so a real refusal is reported with OBS's own error. With 3 sent,
    // `checked_from` 1 and a halt after the first is refused, one result comes back: the loop
    // finds nothing to check, and the count, 1 of 3, fails the call.
    for (std::size_t n = checked_from; n < results.size(); ++n)
        if (!results[n].reply) co_return obsws::failed(results[n].reply.error());
    // OBS answered fewer than it was sent and refused none: what it left out is not done.
    if (results.size() < sent) co_return obsws::failed(obsws::Error::refused(last_type, 0, "no result in the batch's reply"));
    co_return results;
}

obsws::BatchRequest settings_overlay(std::string input, nlohmann::json settings) {
    return {"SetInputSettings",
            nlohmann::json{{"inputName", std::move(input)}, {"inputSettings", std::move(settings)}, {"overlay", true}}};
}

}  // namespace obs
