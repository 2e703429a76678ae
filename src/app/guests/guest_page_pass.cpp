/*
 * Turns the current records into page commands, keeping its memory between passes in `pages`:
 * which shots were wanted, since when others are not, and which are parked. Commands go out only
 * when a shot changes between parked and linked, so an unchanged shot is not sent again.
 */
#include "app/guests/guest_page_pass.h"

namespace app {

std::vector<GuestPageCommand> guest_page_pass(GuestPages& pages, const std::vector<GuestPageRecord>& records,
                                              const std::set<ShotId>& hung_up, Clock::time_point now,
                                              std::chrono::milliseconds transition) {
    const auto grace = std::chrono::duration_cast<Clock::duration>(transition + guest_page_grace_extra);

    // Shots that left the show are forgotten.
    std::set<ShotId> present;
    for (const auto& record : records) present.insert(record.shot);
    std::erase_if(pages.parked, [&](const ShotId& id) { return !present.contains(id); });
    std::erase_if(pages.unwanted_since, [&](const auto& entry) { return !present.contains(entry.first); });

    // Rebuilt from this pass's records; the old set shows which shots have just stopped being
    // wanted, so their time is stamped once and not renewed on each pass.
    const std::set<ShotId> wanted_before = std::exchange(pages.wanted, {});
    std::vector<GuestPageCommand> commands;
    for (const auto& record : records) {
        if (record.wanted) {
            pages.wanted.insert(record.shot);
            pages.unwanted_since.erase(record.shot);
        } else if (wanted_before.contains(record.shot)) {
            pages.unwanted_since[record.shot] = now;
        }

        std::optional<Clock::duration> unwanted_for;
        if (auto it = pages.unwanted_since.find(record.shot); it != pages.unwanted_since.end())
            unwanted_for = now - it->second;
        // Counts as the full grace already served; a shot still wanted stays on its link all the
        // same.
        if (hung_up.contains(record.shot)) unwanted_for = grace;

        if (pages.parked.contains(record.shot)) {
            if (record.wanted) {
                pages.parked.erase(record.shot);
                commands.push_back({record.shot, record.input, record.link});
            }
            continue;
        }
        // With a 300 ms transition the page is parked from 5300 ms on. No recorded time means no
        // wait.
        if (record.wanted || (unwanted_for && *unwanted_for < grace)) continue;
        pages.parked.insert(record.shot);
        pages.unwanted_since.erase(record.shot);
        commands.push_back({record.shot, record.input, std::nullopt});
    }
    return commands;
}

}  // namespace app
