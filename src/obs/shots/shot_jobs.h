#pragma once
// What the show model asks of OBS for its shots. Each call reads the handle's cells, then queues
// one scene job, so shot work runs strictly in order with every other scene change; outcomes come
// back as UiEvent values (ShotCreated, DraftInputCreated, Error, Status).
#include "obs/obs_handle.h"
#include "obs/shots/inputs.h"
#include "obs/shots/obs_shot.h"
#include "obs/shots/shot_ledger.h"
#include "obsws/error.h"

#include <boost/asio/awaitable.hpp>
#include <atomic>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace obs {

// A second input to remove along: its name and its items in "Korvane A" and "Korvane B".
struct SecondInput {
    std::string name;
    std::optional<ItemId> item_a;
    std::optional<ItemId> item_b;
};

// Creates the shot's sources (60 s); `existing_item_a` is a drafted capture's item in "Korvane A".
void create_shot(ObsHandle& obs, ObsShot shot, std::optional<ItemId> existing_item_a = std::nullopt);
// Creates a drafted screen capture's input with a hidden item in "Korvane A" and opens OBS's
// properties dialog for it, where the operator picks the screen or window.
void create_shot_input(ObsHandle& obs, ObsShot shot);
// Removes a shot's input with its items, and its second input (silent without a connection).
void remove_shot(ObsHandle& obs, std::string input, std::optional<ItemId> item_a, std::optional<ItemId> item_b,
                 std::optional<SecondInput> second = std::nullopt);
// Shots removed one after another (a show emptied or replaced, a row emptied) go to OBS many to
// a request batch: each removal is remove_shot's, and it joins the removal job queued last while
// no other scene job was queued after it and it hasn't started, which is where a job of its own
// would have run. One job a shot made OBS save its whole scene collection once a shot.
class ShotRemovals {
public:
    // As remove_shot (silent without a connection).
    void remove_shot(ObsHandle& obs, std::string input, std::optional<ItemId> item_a, std::optional<ItemId> item_b,
                     std::optional<SecondInput> second = std::nullopt);
    // Between these, removals are asked as one run (a show emptied): a job they join that starts
    // meanwhile waits for the run's end before taking them, so all their items go first.
    void begin_run();
    void end_run();

    struct Batch;

private:
    std::shared_ptr<Batch> open_;
    std::uint64_t queued_at_ = 0;  // the scene jobs queued once the open batch's job was
    std::shared_ptr<std::atomic<bool>> run_open_ = std::make_shared<std::atomic<bool>>(false);
};
// Removes a camera's paired microphone input with its items.
void remove_shot_inputs(ObsHandle& obs, SecondInput microphone);
// Removes an input several shots shared, found in "Korvane Required" and both show scenes.
void remove_shared_input(ObsHandle& obs, std::string input, std::optional<SecondInput> second = std::nullopt);
// Re-places the shot's items in the given sides (15 s, dropped when a TAKE came first).
void apply_shot_look(ObsHandle& obs, ObsShot shot, std::vector<std::uint8_t> sides,
                     std::optional<show::Placement> placement, bool refresh_filters);
// The same for a guest's shot refitted to a new picture shape (its filters left as they are);
// it reports GuestFitApplied, or GuestFitDropped when a TAKE came first, so the guest is
// refitted again.
void place_guest_shot(ObsHandle& obs, ObsShot shot, std::vector<std::uint8_t> sides,
                      std::optional<show::Placement> placement);

// The create job's body: the build, what OBS then holds noted in the ledger, then ShotCreated,
// the warnings and the plugin's rescan. The ledger is written before the report: an edit the
// report lets the App send compares with what the build left.
boost::asio::awaitable<void> run_shot_build(obsws::Client& client, UiEventSender events, ShotLedger& ledger,
                                            const ObsShot& shot, std::optional<ItemId> existing_item_a,
                                            std::string kind, CanvasSize canvas,
                                            std::optional<std::string> audio_input_kind,
                                            const std::set<std::string>& existing);
// The input kind of this OBS's microphones, if it has one (a camera's paired microphone).
std::optional<std::string> audio_input_kind(const InputKinds& kinds);
// The input kind the shot is made with; none when it is refused before anything is sent (then
// ShotRefused went out, with an error line when this OBS has no kind for it). A web page on an
// OBS without them gets no line of its own: the render check says so once per connection.
// `Making::many` is a show's shots made together: the error line then names the shot.
enum class Making { one, many };
std::optional<std::string> creation_kind(const ObsShot& shot, const InputKinds& kinds, const UiEventSender& events,
                                         Making making = Making::one);
// A build OBS refused: the error line (none for a web page on an OBS without them) and ShotRefused.
void report_refused_build(const UiEventSender& events, const ObsShot& shot, const std::string& kind,
                          const obsws::Error& error);
// A made shot: ShotCreated, then one error line per warning.
void report_built(const UiEventSender& events, const ObsShot& shot, const ShotItems& built);
// Whether making the shot first opens its page in Korvane's page host (a web page on an OBS with
// no browser source, made with the host's capture kind).
bool opens_hosted_page(const ObsShot& shot, const std::string& kind);
// Opens the shot's hosted page, when it has one, before its input is made; false when it can't be
// (then ShotRefused and an error line went out). A page with a sound sink of its own turns
// `sound_kind` into that sink's capture, the shot's second input.
boost::asio::awaitable<bool> open_page_of(ObsHandle& obs, const ClientRef& client, const UiEventSender& events,
                                          ObsShot& shot, const std::string& kind,
                                          std::optional<std::string>& sound_kind);
// What a build leaves OBS holding, for the shot's next edit to start from: recorded when OBS holds
// the whole shot, forgotten otherwise. Before the shot's report (see run_shot_build).
void note_build(ShotLedger& ledger, const obsws::Client& client, const ObsShot& shot, bool whole);
// Removes the input's present items, then the input (already gone counts as done).
boost::asio::awaitable<obsws::Reply<void>> remove_input_with_items(obsws::Client& client, std::string input,
                                                                   std::optional<ItemId> item_a,
                                                                   std::optional<ItemId> item_b);

}  // namespace obs
