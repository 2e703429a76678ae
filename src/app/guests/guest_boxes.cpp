// The guest box sizes' hold-back rules and the event's sizes.
#include "app/guests/guest_boxes.h"

using namespace std::chrono_literals;

namespace app {

GuestBoxSizes::Pass GuestBoxSizes::pass(const std::map<std::string, std::pair<std::uint32_t, std::uint32_t>>& wanted,
                                        Clock::time_point now) {
    Pass out;
    for (const auto& [id, size] : wanted) {
        auto taken = size;
        auto old = sent.find(id);
        if (old == sent.end()) {
            shrink_since.erase(id);
        } else {
            const std::uint32_t nw = size.first, ow = old->second.first;
            // Only widths are compared. From 1000 wide, 1050 still keeps the old size, while 1051
            // is taken at once.
            if (nw + nw / 5 >= ow) {
                shrink_since.erase(id);
                if (nw <= ow + ow / 20) taken = old->second;  // within the dead band
            } else {
                // try_emplace leaves an existing time alone, so the wait counts from the first
                // pass that wanted less. A pass back above the limit erases it and the wait starts
                // over.
                auto [since, fresh] = shrink_since.try_emplace(id, now);
                if (std::chrono::duration_cast<std::chrono::seconds>(now - since->second) < 3s) taken = old->second;
                else shrink_since.erase(since);
            }
        }
        if (old == sent.end() || old->second != taken) {
            sent[id] = taken;
            out.changed.push_back(id);
        }
        out.sizes[id] = {{"w", taken.first}, {"h", taken.second}};
    }
    // Unchanged sizes are repeated once 5 seconds have passed since the last send. A send carries
    // every wanted guest, and with none wanted nothing goes out.
    if (!out.sizes.empty() &&
        (!out.changed.empty() || !sent_at || std::chrono::duration_cast<std::chrono::seconds>(now - *sent_at) >= 5s)) {
        sent_at = now;
        out.send = true;
    }
    return out;
}

}  // namespace app
