#pragma once
// The App's OBS control on a handle connected to an OBS (the test program's own, or a scripted
// obs-websocket server): every report of the handle reaches the frame's event pump, as the real
// control's do.
#include "app/app.h"
#include "support/connected_handle.h"

#include <utility>
#include <vector>

namespace test_support {

class ConnectedObs final : public app::ObsControl {
public:
    explicit ConnectedObs(ConnectedHandle obs) : obs_(std::move(obs)) {}
    bool is_connected() const override { return obs_.handle->is_connected(); }
    void connect(const app::ConnectForm&) override {}
    std::vector<app::ObsNews> take_news() override {
        std::vector<app::ObsNews> news;
        if (!announced_) news.push_back(app::obs_news::Connected{});
        announced_ = true;
        for (auto& told : std::exchange(told_, {})) news.push_back(std::move(told));
        for (auto& event : obs_.events->drain()) {
            if (auto* error = std::get_if<obs::ui_event::Error>(&event)) errors.push_back(error->text);
            if (auto* list = std::get_if<obs::ui_event::DeviceList>(&event)) lists.push_back(*list);
            news.push_back(app::obs_news::Event{std::move(event)});
        }
        return news;
    }
    void show_obs_window(bool) override {}
    void release_live_guest_sources(app::milliseconds) override {}
    void remove_inputs_blocking(const std::vector<std::string>&, const std::vector<std::string>&,
                                app::milliseconds) override {}
    void stop_media_inputs_blocking(const std::vector<std::string>&, app::milliseconds) override {}
    obs::ObsHandle* handle() override { return obs_.handle.get(); }

    std::vector<std::string> errors;
    std::vector<obs::ui_event::DeviceList> lists;
    // A report the App takes with the next news, as the connection would make it (a lost
    // connection, a new one), while the handle itself stays connected.
    void tell(app::ObsNews news) { told_.push_back(std::move(news)); }

private:
    std::vector<app::ObsNews> told_;
    ConnectedHandle obs_;
    bool announced_ = false;
};

}  // namespace test_support
