#pragma once
// The Tools menu's desk: the facts its items show, the requests the menu raised this frame, and
// carrying them out once the top bar is drawn, so that status lines and OBS commands never run
// inside the menu's drawing. What other subsystems do for an item it asks of ToolsHooks.
//
//     app::ToolsDesk tools(context, hooks);
//     tools.tools_menu();  // inside the menu bar's "Tools" pop-up
//     tools.carry_out_tools_requests();
#include "app/desk_context.h"
#include "app/desk_hooks/tools_port.h"
#include "app/tools/tools_menu.h"

#include <set>
#include <string>

namespace app {

struct MediaReports;
struct ObsView;

class ToolsHooks {
public:
    virtual ~ToolsHooks() = default;
    // OBS as this run knows it: the rehearse flag, streaming and recording; the flag turned over.
    virtual const ObsView& obs_view() const = 0;
    virtual void toggle_rehearsal() = 0;
    // What OBS reported of the media: the shots out of step with it on air, and those a resync
    // left alone because they are on air.
    virtual const MediaReports& media_reports() const = 0;
    virtual void keep_drift_on_air(const std::set<std::string>& on_air) = 0;
    // Staging: Preview's placeholders and clearing every layer to standby.
    virtual bool ptz_placeholders_staged() const = 0;
    virtual void clear_to_standby() = 0;
    // The items other subsystems carry out: the level window, the media folders read again and
    // the Stream Deck.
    virtual void open_level_window() = 0;
    virtual void rescan_media_library() = 0;
    virtual bool deck_connected() const = 0;
    virtual void open_deck_keys_window() = 0;
    virtual void connect_deck() = 0;
    virtual void disconnect_deck() = 0;
};

class ToolsDesk : public ToolsPort {
public:
    ToolsDesk(DeskContext& context, ToolsHooks& hooks) : context_(context), hooks_(hooks) {}

    // What the menu shows, as the window stands this frame.
    ToolsMenuFacts tools_menu_facts() const;
    // The menu's requests: none as the menu bar starts, raised while the menu is drawn and
    // carried out after the top bar.
    void forget_tools_requests() override { tools_asked_ = {}; }
    void tools_menu() override;
    void carry_out_tools_requests();
    void resync_all_shots();

private:
    void set_status(std::string text, bool is_error) { context_.set_status(std::move(text), is_error); }
    void say(std::string text) { context_.say(std::move(text)); }

    DeskContext& context_;
    ToolsHooks& hooks_;
    ToolsRequests tools_asked_;
};

}  // namespace app
