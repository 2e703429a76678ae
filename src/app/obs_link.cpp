// The real OBS control handle behind the window: one ObsHandle for the life of the App, the
// connection task started on it for each connect, and the handle's UiEvents turned into the
// news the frame's event pump applies.
#include "app/controllers.h"
#include "obs/obs_runtime.h"
#include "obsws/client.h"

#include "diagnostics/log.h"
#include "obs/connection_task.h"
#include "obs/obs_handle.h"
#include "obs/obs_windows.h"
#include "obs/private_obs_local.h"
#include "obs/ui_event.h"
#include "private_obs/installed.h"

#include <charconv>
#include <utility>

namespace app {

namespace {

namespace ui_event = obs::ui_event;

class ObsLink final : public ObsControl {
public:
    explicit ObsLink(LocalObsOf local_obs) : local_obs_(std::move(local_obs)) {
        auto [handle, channel] = obs::ObsHandle::create();
        handle_ = std::move(handle);
        events_ = std::move(channel);
    }

    // The handle's runtime joins its threads first; the channel goes after it, so no task sends
    // into a channel that is gone.
    ~ObsLink() override { handle_.reset(); }

    bool is_connected() const override { return handle_->is_connected(); }

    void connect(const ConnectForm& form) override {
        std::uint16_t port = 0;
        auto [end, ec] = std::from_chars(form.port.data(), form.port.data() + form.port.size(), port);
        if (ec != std::errc() || end != form.port.data() + form.port.size()) {
            news_.push_back(obs_news::ConnectFailed{"Port must be a number."});
            return;
        }
        obs::ConnectRequest request{form.host, port, form.password, form.show_input_names, form.operator_asked,
                                    form.show_inputs_now};
        auto local = local_obs_(form.obs_path);
        // One attempt at a time: a running one reports its own end, which ends this one too.
        if (!obs::connect(*handle_, std::move(request), std::move(local)))
            diagnostics::log("connect: an attempt is already under way; waiting for its outcome");
    }

    std::vector<ObsNews> take_news() override {
        std::vector<ObsNews> news = std::exchange(news_, {});
        for (auto& event : events_->drain()) translate(event, news);
        return news;
    }

    // With a client the plugin does it; without one the private OBS's own windows are hidden
    // on the desktop, found by its process id, so OBS stays out of sight before connecting too.
    void show_obs_window(bool show) override { obs::show_obs_window(*handle_, show); }

    void release_live_guest_sources(milliseconds limit) override { handle_->release_live_guest_sources_blocking(limit); }

    // The exit step's limit holds, within the handle's own (2.5 s and 1.5 s): the audio self-test's
    // tone goes in 1.5 s.
    void remove_inputs_blocking(const std::vector<std::string>& guest_inputs,
                                const std::vector<std::string>& hidden_inputs, milliseconds limit) override {
        handle_->remove_inputs_blocking(hidden_inputs, guest_inputs, limit);
    }
    void stop_media_inputs_blocking(const std::vector<std::string>& names, milliseconds limit) override {
        handle_->reset_audio_inputs_blocking(names, limit);
    }

    obs::ObsHandle* handle() override { return handle_.get(); }

private:
    // The connection's own messages become its news; every other message goes to the pump as
    // it is, the outputs' states noted on the way.
    void translate(obs::UiEvent& event, std::vector<ObsNews>& news) {
        if (std::holds_alternative<ui_event::Connected>(event)) news.push_back(obs_news::Connected{});
        else if (auto e = std::get_if<ui_event::Disconnected>(&event)) news.push_back(obs_news::ConnectFailed{e->reason, e->held_back});
        else if (auto e = std::get_if<ui_event::ConnectionPhase>(&event)) news.push_back(obs_news::Stage{e->phase});
        else if (std::holds_alternative<ui_event::ConnectionLost>(event)) {
            // The next connection reads both afresh; what the last one said no longer holds.
            streaming_ = recording_ = false;
            news.push_back(obs_news::ConnectionLost{});
        }
        else {
            if (auto e = std::get_if<ui_event::StreamStatus>(&event)) {
                streaming_ = e->active || e->reconnecting;
                news.push_back(obs_news::Outputs{streaming_, recording_});
            } else if (auto e = std::get_if<ui_event::RecordStatus>(&event)) {
                recording_ = e->active;
                news.push_back(obs_news::Outputs{streaming_, recording_});
            }
            news.push_back(obs_news::Event{std::move(event)});
        }
    }

    LocalObsOf local_obs_;
    std::unique_ptr<obs::ObsHandle> handle_;
    std::shared_ptr<obs::UiEventChannel> events_;
    std::vector<ObsNews> news_;
    bool streaming_ = false;
    bool recording_ = false;
};

}  // namespace

std::unique_ptr<ObsControl> obs_link() {
    return obs_link([](const std::optional<std::string>& obs_path) {
        return obs::private_obs_local(private_obs::system_obs_path(obs_path));
    });
}

std::unique_ptr<ObsControl> obs_link(LocalObsOf local_obs) { return std::make_unique<ObsLink>(std::move(local_obs)); }

}  // namespace app
