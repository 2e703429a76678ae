/*
 * Turns a wanted stacking order and wanted visibility into OBS scene item requests. The arithmetic
 * is kept apart from the sending: plain functions parse a reply, compute moves or build lists, and
 * the coroutines await one request at a time. A restack reads the scene's item list, sorts it into
 * a bottom-first stack, computes the moves from that single reading and sends them in sequence.
 * Applying a plan sets visibility first and restacks last, and a failed request returns its error
 * at once, with nothing rolled back.
 */
#include "obs/scene_plan.h"
#include "obs/scene_plan_requests.h"

#include "obs/json_fields.h"
#include "obs/scene_assignment.h"
#include "obsws/client.h"

#include <algorithm>
#include <set>
#include <unordered_map>

namespace obs {

namespace asio = boost::asio;
using json = nlohmann::json;

// With current {1,2,3} and order {2,3,1}, the wanted positions of the current items are p =
// {2,0,1}. The longest rising run is 0,1 (items 2 and 3), so only item 1 moves, to index 2.
std::vector<StackMove> restack_moves(const std::vector<ItemId>& current, const std::vector<ItemId>& order) {
    std::set<ItemId> in_scene(current.begin(), current.end());
    std::vector<ItemId> wanted;
    std::set<ItemId> placed;
    // Ids the scene lacks must be left out here: the move loop below erases each moved item from
    // the working stack and relies on finding it there.
    for (auto id : order)
        if (in_scene.count(id) && placed.insert(id).second) wanted.push_back(id);
    for (auto id : current)
        if (placed.insert(id).second) wanted.push_back(id);

    std::unordered_map<ItemId, int> wanted_position;
    for (std::size_t k = 0; k < wanted.size(); ++k) wanted_position[wanted[k]] = static_cast<int>(k);
    std::vector<int> p;
    p.reserve(current.size());
    // Every current id is in `wanted` by now, so this lookup never creates a default position 0.
    for (auto id : current) p.push_back(wanted_position[id]);

    // Longest strictly increasing run of p (quadratic; the first j giving the longest chain wins).
    const std::size_t n = p.size();
    std::vector<int> length(n, 1);
    std::vector<int> previous(n, -1);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (p[j] < p[i] && length[j] + 1 > length[i]) {
                length[i] = length[j] + 1;
                previous[i] = static_cast<int>(j);
            }
    // Holds wanted positions, not item ids, which is why the move loop tests it with k.
    std::set<int> staying;
    if (n > 0) {
        int end = 0;
        for (std::size_t i = 1; i < n; ++i)
            if (length[i] > length[end]) end = static_cast<int>(i);
        for (int i = end; i >= 0; i = previous[i]) staying.insert(p[i]);
    }

    std::vector<ItemId> working = current;
    std::vector<StackMove> moves;
    // Working upwards, wanted[k - 1] is already settled, so placing an item directly above it
    // keeps the lower ones in order. The item is taken out before its target is counted, so the
    // index refers to the stack without it.
    for (std::size_t k = 0; k < wanted.size(); ++k) {
        if (staying.count(static_cast<int>(k))) continue;
        ItemId item = wanted[k];
        working.erase(std::find(working.begin(), working.end(), item));
        int target = 0;
        if (k > 0) {
            auto below = std::find(working.begin(), working.end(), wanted[k - 1]);
            target = static_cast<int>(below - working.begin()) + 1;
        }
        working.insert(working.begin() + target, item);
        moves.push_back({item, target});
    }
    return moves;
}

// An entry without a usable id is skipped, and one without an index sorts as 0. A reply with no
// item array gives an empty stack, which leads to no moves.
std::vector<ItemId> stack_of_item_list(const json& reply) {
    std::vector<std::pair<std::int64_t, ItemId>> listed;
    if (auto items = reply.find("sceneItems"); items != reply.end() && items->is_array()) {
        for (const auto& item : *items) {
            auto id = whole_field(item, "sceneItemId");
            if (!id) continue;
            listed.emplace_back(whole_field(item, "sceneItemIndex").value_or(0), *id);
        }
    }
    std::sort(listed.begin(), listed.end());
    std::vector<ItemId> stack;
    stack.reserve(listed.size());
    for (const auto& entry : listed) stack.push_back(entry.second);
    return stack;
}

asio::awaitable<obsws::Reply<void>> restack(obsws::Client& client, std::string scene, std::vector<ItemId> order) {
    // With nothing named the wanted stack is the current one: there is nothing to read or move.
    if (order.empty()) co_return obsws::Reply<void>{};
    json query = {{"sceneName", scene}};
    auto list = co_await client.call("GetSceneItemList", std::move(query));
    if (!list) co_return obsws::failed(list.error());
    // Each index presumes that the moves before it have taken effect, so they have to be sent in
    // this order and cannot continue past a failure.
    for (const auto& move : restack_moves(stack_of_item_list(*list), order)) {
        json data = {{"sceneName", scene}, {"sceneItemId", move.item}, {"sceneItemIndex", move.index}};
        auto moved = co_await client.call("SetSceneItemIndex", std::move(data));
        if (!moved) co_return obsws::failed(moved.error());
        co_await current_scenes(client);  // lets OBS settle the move; the answer is not needed
    }
    co_return obsws::Reply<void>{};
}

namespace {

// Borrows the scene name across its wait, so the caller must await it while the string is alive.
asio::awaitable<obsws::Reply<void>> set_enabled(obsws::Client& client, const std::string& scene, ItemId item,
                                                bool enabled) {
    json data = {{"sceneName", scene}, {"sceneItemId", item}, {"sceneItemEnabled", enabled}};
    auto reply = co_await client.call("SetSceneItemEnabled", std::move(data));
    if (!reply) co_return obsws::failed(reply.error());
    co_return obsws::Reply<void>{};
}

}  // namespace

std::vector<obsws::BatchRequest> visibility_requests(const std::string& scene, const ScenePlan& plan) {
    std::vector<obsws::BatchRequest> requests;
    requests.reserve(plan.hide.size() + plan.show.size());
    auto add = [&](ItemId item, bool enabled) {
        requests.push_back({"SetSceneItemEnabled",
                            json{{"sceneName", scene}, {"sceneItemId", item}, {"sceneItemEnabled", enabled}}});
    };
    for (auto item : plan.hide) add(item, false);
    for (auto item : plan.show) add(item, true);
    return requests;
}

asio::awaitable<obsws::Reply<void>> apply_scene_plan(obsws::Client& client, std::string scene, ScenePlan plan) {
    for (auto item : plan.hide) {
        auto done = co_await set_enabled(client, scene, item, false);
        if (!done) co_return done;
    }
    // Shows follow hides, so an item named in both lists ends up visible.
    for (auto item : plan.show) {
        auto done = co_await set_enabled(client, scene, item, true);
        if (!done) co_return done;
    }
    co_return co_await restack(client, std::move(scene), std::move(plan.order));
}

// With program_is_b and on_program true and the other flags false, only scene B's items are
// listed, as enabled. Setting explicit_hide adds scene A's items as disabled. An extra item always
// shares the visibility of its scene's main item.
std::vector<SceneItemEntry> scene_item_entries(ItemId item_a, ItemId item_b, std::optional<ItemId> extra_a,
                                               std::optional<ItemId> extra_b, bool program_is_b, bool on_program,
                                               bool in_preview, bool explicit_hide) {
    bool visible_a = program_is_b ? in_preview : on_program;
    bool visible_b = program_is_b ? on_program : in_preview;
    std::vector<SceneItemEntry> entries;
    auto add_scene = [&](bool scene_is_b, ItemId item, std::optional<ItemId> extra, bool visible) {
        if (!explicit_hide && !visible) return;
        entries.push_back({item, scene_is_b, visible});
        if (extra) entries.push_back({*extra, scene_is_b, visible});
    };
    add_scene(false, item_a, extra_a, visible_a);
    add_scene(true, item_b, extra_b, visible_b);
    return entries;
}

}  // namespace obs
