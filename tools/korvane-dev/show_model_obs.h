#pragma once
// korvane-dev show-model against a running OBS: the real connection task (connecting to an OBS
// that already runs on this machine at the given port; nothing is launched), the show model's
// and staging's real OBS ports on its handle, and the staging desk that carries OBS's answers
// back into the show, as the App's event pump does.
#include "app/show/obs_port_adapter.h"
#include "app/staging/desk_show_services.h"
#include "app/staging/staging_desk.h"
#include "obs/obs_handle.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct ShowModelObsOptions {
    std::string host = "127.0.0.1";
    std::uint16_t port = 0;
    std::string password;
};

class ShowModelObs {
public:
    ShowModelObs();
    ~ShowModelObs();

    // Connects and sets the session up; the show's input names keep their inputs in OBS.
    bool connect(const ShowModelObsOptions& options, std::vector<std::string> show_input_names);
    // The model's port and services once connected; the desk is made for the model.
    app::ShotObsPort& shot_port() { return *shot_port_; }
    app::ShowServices& services() { return *services_; }
    app::StagingDesk& desk_for(app::ShowModel& model);
    // Runs OBS's queued work and the desk's event pump until both are quiet; prints the
    // status lines and OBS's errors. False when OBS didn't finish within the limit.
    bool settle(std::chrono::seconds limit = std::chrono::seconds(60));
    // The shot inputs a show scene shows, bottom first.
    std::vector<std::string> shown_inputs(bool scene_b);
    bool program_is_b() const { return handle_->program_is_b(); }

private:
    std::unique_ptr<obs::ObsHandle> handle_;
    std::shared_ptr<obs::UiEventChannel> channel_;
    std::unique_ptr<app::ShotObsPort> shot_port_;
    std::unique_ptr<app::StagingObsPort> staging_port_;
    std::unique_ptr<app::StagingHooks> hooks_;
    std::unique_ptr<app::DeskShowServices> services_;
    std::unique_ptr<app::StagingDesk> desk_;
};
