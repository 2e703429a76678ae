#pragma once
// The Feeds tab: OBS's cameras and NDI sources, kept fresh every 4 s while the tab is drawn. In
// Show (and in a tour from a show without current screens) a list beside the chosen feed's
// picture or PTZ panel; while building, the Feeds table that puts a feed into the selected place;
// and the guest tiles of the cue open in Show at the top of the Guests tab. What only the rest of
// the window knows (Build, the guest room, the tour, the stills' textures) it asks of FeedsHooks;
// the PTZ cameras are the PTZ desk's.
//
//     app::FeedsDesk feeds(context, show, cues, ptz, std::move(feeds_hooks));
//     feeds.feeds_tab();
#include "app/desk_hooks/feeds_port.h"
#include "app/feeds/feeds_state.h"
#include "app/ui/ptz_chip.h"
#include "app/desk_hooks/live_guests.h"
#include "app/show/show_model.h"
#include "app/ui/tour_anchors.h"
#include "private_obs/input_kind_candidates.h"
#include "ptz/camera_id.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace obs {
struct StillPicture;
}

namespace app {

class BuildPort;
class CuePort;
class DeskContext;
class PtzPort;

class FeedsHooks {
public:
    virtual ~FeedsHooks() = default;
    // OBS's device lists asked for again (probes until both came).
    virtual void refresh_obs_lists() = 0;
    // The next frame comes at most this long from now.
    virtual void request_repaint_after(std::chrono::milliseconds delay) = 0;
    // Build: its desk (made at first use), and the system audio devices its area lists.
    virtual BuildPort& build() = 0;
    virtual void take_system_audio_devices(std::vector<NamedDevice> devices) = 0;
    // The show's guided tour: whether the show has one and runs it on its current screens, the
    // step running now, and the places of the window's parts it points at.
    virtual bool show_has_tour() const = 0;
    virtual bool tour_current_screens() const = 0;
    virtual bool tour_step() const = 0;
    virtual void note_anchor(const std::string& name, AnchorRect rect) = 0;
    // The guest room: its view for the guest tiles, the live lineup, and a guest into a shot.
    virtual GuestView guest_view() const = 0;
    virtual const std::vector<std::string>& lineup() const = 0;
    virtual void assign_guest_to_shot(const ShotId& shot, const std::string& stream_id) = 0;
    // A still as a texture of the window's, and given back.
    virtual void put_still(std::optional<StillTexture>& slot, const char* name, const obs::StillPicture& picture) = 0;
    virtual void drop_still(std::optional<StillTexture>& slot) = 0;
};

class FeedsDesk : public FeedsPort {
public:
    FeedsDesk(DeskContext& context, ShowModel& show, CuePort& cues, PtzPort& ptz, std::unique_ptr<FeedsHooks> hooks);
    ~FeedsDesk();

    // The Feeds tab's state (empty before its first use) and queries; `use_feed` puts a listed
    // feed into the selected place (or the shot being set up).
    const FeedsTabState& feeds_state() const;
    void take_device_list(obs::InputRole role, std::vector<NamedDevice> devices);
    const Shot* shot_for_device(const std::string& device) const;
    std::optional<ptz::UsbCameraId> ptz_state_of_device(const std::string& device) const;
    // The status chip of the device's USB camera: out of reach, live, or where it points; none
    // for another device, before its report or without pan and tilt.
    std::optional<PtzChip> ptz_chip_of(const std::string& device) const override;
    std::uint8_t ptz_slot_of_device(const std::string& device) const;
    std::vector<feeds_table::FeedRow> feed_rows();
    bool use_feed(const std::string& name, const std::string& value);
    // The Feeds tab: OBS's cameras and NDI sources, the chosen feed's picture or PTZ panel, and
    // the table that puts a feed into a place.
    void feeds_tab() override;
    void choose_feed(const std::string& device);
    // The guest tiles of the cue open in Show, at the top of the Guests tab.
    void feed_picker_tiles() override;
    void feeds_refresh();
    void feeds_list_view();
    void feeds_table_view();
    void feed_picture_status(const std::string& device, std::uint8_t slot);
    bool feed_ptz_area(Shot& shot, const std::string& device, const std::string& name, std::uint8_t slot);
    void feed_camera_row(const std::string& device, const std::string& name);
    std::string camera_busy_text(const std::string& device, const std::string& other) const;

private:
    FeedsTabState& tab_state();

    DeskContext& context_;
    ShowModel& show_;
    CuePort& cues_;
    PtzPort& ptz_;
    std::unique_ptr<FeedsHooks> hooks_;
    std::shared_ptr<FeedsTabState> feeds_;  // made at first use
};

}  // namespace app
