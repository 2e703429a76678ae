#pragma once
// The destinations panel's drawing: its header and its Setup and Show views over one
// destination. They edit the destination's fields in place and record every other click as a
// request; the desk applies the requests once the panel is drawn (destinations_panel.cpp).
#include "app/desk_hooks/destination_views.h"
#include "app/ui/tour_anchors.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace app {

enum class TestRequest { None, Start, StartConfirmed, Stop, CloseWarning, Showed, NotShowed };

struct DestinationRequests {
    bool changed = false;          // a field of the destination changed: save the settings
    std::optional<bool> in_show;   // "Selected for this show" ticked or unticked
    bool drop_ready = false;       // the server, a shape or a key changed
    bool forget_icon = false;      // the page changed
    std::optional<std::string> open_page;
    std::optional<std::pair<show::StreamShape, bool>> reveal;  // (shape, show it)
    std::optional<show::StreamShape> edit_key;
    std::optional<show::StreamShape> save_key;
    bool cancel_edit = false;
    bool ask_confirm = false;
    bool keep = false;
    bool remove = false;
    TestRequest test = TestRequest::None;
    bool setup_view = false;  // the view chosen in the header
    // The tour areas drawn this frame, reported in the panel's fixed order.
    std::map<std::string, AnchorRect> areas;
};

// What the views read, taken from the desk before drawing.
struct PanelView {
    KeyCache cache;
    std::set<std::string> keys_waiting;  // key names whose state waits for the keyring's answer
    UnreadKeys keys_unread;              // key names the keyring couldn't be read for, with its reason
    std::optional<show::StreamShape> key_edit;  // this destination's key being edited
    std::string key_edit_text;
    bool key_edit_focus = false;
    bool confirming_remove = false;
    bool in_show = false;
    std::optional<std::pair<std::string, std::string>> revealed;  // (key name, key)
    bool set_up = false;
    bool ready = false;
    bool test_running = false;  // this destination's test
    std::vector<std::string> test_lines;
    std::int64_t seconds_left = 0;
    bool other_test_running = false;
    bool send_prompt = false;
    bool showed_prompt = false;
    std::optional<TestOutcome> outcome;
    std::optional<std::string> page;  // the address the page button opens
    void* icon = nullptr;              // the site's icon texture, when it has one
    float right = 0;  // the area's right edge, in window coordinates, for what is laid out from the right
};

void destination_header(show::Destination& d, bool editable, const PanelView& view, DestinationRequests& asked);
void destination_setup_view(show::Destination& d, bool editable, PanelView& view, DestinationRequests& asked);
// A destination's server address, greyed and fixed while `enabled` is off; true when typed in.
bool server_url_field(bool enabled, float width, std::string& server);
void destination_show_view(const show::Destination& d, bool editable, const PanelView& view, DestinationRequests& asked);

// The area of the item just drawn.
AnchorRect last_item_area();

}  // namespace app
