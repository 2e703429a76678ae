/*
 * Queues OBS filter edits for masks, mask lines and lower-third opacity. The two public functions
 * pack their arguments into a one_shot body, which starts the matching coroutine once it is given
 * a client and an event sender. The coroutines await one filter sync at a time and turn a failed
 * one into an Error event, then carry on with the next step. Nothing is returned to the caller.
 */
#include "obs/look_commands.h"

#include "obs/one_shot.h"
#include "obs/shots/look_filters.h"
#include "obsws/client.h"

#include <fmt/format.h>

namespace obs {

namespace asio = boost::asio;

asio::awaitable<void> mask_filters_task(ClientRef client, UiEventSender events, std::vector<std::string> inputs,
                                        std::optional<std::string> mask, std::optional<MaskLinePictures> mask_line) {
    // Each source is tried whatever happened to the one before.
    for (const auto& input : inputs) {
        // A failed mask does not skip the mask line of the same input, so three inputs can yield
        // up to six Error events.
        auto masked = co_await sync_mask_filter(*client, input, mask);
        if (!masked) events.send(ui_event::Error{fmt::format("mask on \"{}\": {}", input, masked.error().text())});
        auto lined = co_await sync_mask_line_filters(*client, input, mask_line);
        if (!lined) events.send(ui_event::Error{fmt::format("mask line on \"{}\": {}", input, lined.error().text())});
    }
}

asio::awaitable<void> lower_third_opacity_task(ClientRef client, UiEventSender events, std::string input,
                                               std::optional<std::string> background_input, float opacity) {
    // The error text rounds to two decimals, while the filter gets the full value: 0.333 is
    // applied but reads 0.33.
    auto done = co_await sync_opacity_filter(*client, input, opacity);
    if (!done) {
        events.send(ui_event::Error{
            fmt::format("lower third opacity {:.2f} on \"{}\": {}", opacity, input, done.error().text())});
    }
    // Without a background copy the work ends here, whether or not the first sync succeeded.
    if (!background_input) co_return;
    auto background = co_await sync_opacity_filter(*client, *background_input, opacity);
    if (!background) {
        events.send(ui_event::Error{fmt::format("lower third opacity {:.2f} (bg) on \"{}\": {}", opacity, *background_input,
                                                background.error().text())});
    }
}

void apply_masks(ObsHandle& obs, std::vector<std::string> inputs, std::optional<std::string> mask,
                 std::optional<MaskLinePictures> mask_line) {
    one_shot(obs, "apply_masks", NotConnected::Silent,
             [inputs = std::move(inputs), mask = std::move(mask), mask_line = std::move(mask_line)](
                 ClientRef client, UiEventSender events) {
                 // The captures are const here, so the lists and pictures are copied into the
                 // coroutine's own parameters; the task then needs nothing from this lambda while
                 // it is suspended.
                 return mask_filters_task(std::move(client), std::move(events), inputs, mask, mask_line);
             });
}

void set_lower_third_opacity(ObsHandle& obs, std::string input, std::optional<std::string> background_input,
                             float opacity) {
    one_shot(obs, "set_lower_third_opacity", NotConnected::Report,
             [input = std::move(input), background_input = std::move(background_input), opacity](
                 ClientRef client, UiEventSender events) {
                 return lower_third_opacity_task(std::move(client), std::move(events), input, background_input,
                                                 opacity);
             });
}

}  // namespace obs
