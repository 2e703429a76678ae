// The Tools desk's neighbours in the App: OBS as this run knows it, the media reports, the
// staging, the level window, the media folders and the Stream Deck, as ToolsHooks asks for them.
#include "app/app.h"
#include "app/audio/audio_desk.h"
#include "app/obs_connection/obs_connection_desk.h"
#include "app/staging/staging_desk.h"
#include "app/tools/tools_desk.h"
#include "app/library/library_desk.h"
#include "app/deck/deck_desk.h"

namespace app {

namespace {

class AppToolsHooks final : public ToolsHooks {
public:
    explicit AppToolsHooks(App& app) : app_(app) {}
    const ObsView& obs_view() const override { return app_.obs_connection_desk().obs_view(); }
    void toggle_rehearsal() override { app_.obs_connection_desk().toggle_rehearsal(); }
    const MediaReports& media_reports() const override { return app_.obs_connection_desk().media_reports(); }
    void keep_drift_on_air(const std::set<std::string>& on_air) override {
        app_.obs_connection_desk().keep_drift_on_air(on_air);
    }
    bool ptz_placeholders_staged() const override { return !app_.staging().ptz_placeholders().empty(); }
    void clear_to_standby() override { app_.staging().clear_to_standby(); }
    void open_level_window() override { app_.audio_desk().open_level_window(); }
    void rescan_media_library() override { app_.library_desk().rescan_media_library(); }
    bool deck_connected() const override { return app_.deck_desk().deck_connected(); }
    void open_deck_keys_window() override { app_.deck_desk().open_deck_keys_window(); }
    void connect_deck() override { app_.deck_desk().connect_deck(); }
    void disconnect_deck() override { app_.deck_desk().disconnect_deck(); }

private:
    App& app_;
};

}  // namespace

std::unique_ptr<ToolsHooks> tools_hooks(App& app) { return std::make_unique<AppToolsHooks>(app); }

}  // namespace app

app::ToolsDesk& App::tools_desk() { return *tools_desk_; }
