/*
 * Translates the show model's OBS calls into calls on the command layer's handle. Shots pass
 * through to_obs_shot, which copies their values as they are, so volume, monitoring and pictures
 * must already be filled in by shot_for_obs. Scene sides become the numbers 0 and 1. Removals of
 * shots and inputs go through one shared removals object, so that calls between begin_removal_run
 * and end_removal_run belong to the same run; removing scene items alone goes straight to the
 * handle.
 */
#include "app/show/obs_port_adapter.h"

#include "app/show/obs_shot_form.h"
#include "obs/obs_device_lists.h"
#include "obs/look_commands.h"
#include "obs/shots/names.h"
#include "obs/obs_handle.h"
#include "obs/shots/shot_batch.h"
#include "obs/shots/shot_jobs.h"
#include "obs/shots/shot_updates.h"
#include "obs/shots/source_size_report.h"

namespace app {

namespace {

// Keeps the order given: {scene_b, scene_a} becomes {1, 0}.
std::vector<std::uint8_t> side_numbers(const std::vector<SceneSide>& sides) {
    std::vector<std::uint8_t> out;
    out.reserve(sides.size());
    for (auto side : sides) out.push_back(side == scene_b ? 1 : 0);
    return out;
}

std::optional<obs::SecondInput> obs_second(const std::optional<SecondInput>& second) {
    if (!second) return std::nullopt;
    return obs::SecondInput{second->name, second->item_a, second->item_b};
}

}  // namespace

// The handle is only pointed to, not owned, so it has to outlive the port.
ObsShotPort::ObsShotPort(obs::ObsHandle& handle) : handle_(&handle), removals_(std::make_shared<obs::ShotRemovals>()) {}

bool ObsShotPort::is_connected() const { return handle_->is_connected(); }
bool ObsShotPort::program_is_b() const { return handle_->program_is_b(); }

Canvas ObsShotPort::canvas_size() const {
    const auto canvas = handle_->canvas_size();
    return {canvas.width, canvas.height};
}

void ObsShotPort::create_shot(const Shot& shot, std::optional<CreateOption> option) {
    std::optional<obs::ItemId> existing;
    if (option) existing = option->existing_item_a;
    obs::create_shot(*handle_, to_obs_shot(shot), existing);
}

// Replaces the base class's loop over create_shot with a single call, which lets the command layer
// see all the shots together.
void ObsShotPort::create_shots(const std::vector<Shot>& shots) {
    std::vector<obs::ObsShot> ready;
    ready.reserve(shots.size());
    for (const auto& shot : shots) ready.push_back(to_obs_shot(shot));
    obs::create_shots(*handle_, std::move(ready));
}

void ObsShotPort::update_shot_sources(const Shot& shot, std::vector<SceneSide> sides) {
    obs::update_shot_sources(*handle_, to_obs_shot(shot), side_numbers(sides));
}

void ObsShotPort::apply_shot_look(const Shot& shot, std::vector<SceneSide> sides,
                                  std::optional<show::Placement> placement, bool flag) {
    obs::apply_shot_look(*handle_, to_obs_shot(shot), side_numbers(sides), std::move(placement), flag);
}

void ObsShotPort::remove_shot(std::string input, std::optional<ObsItemId> item_a, std::optional<ObsItemId> item_b,
                              std::optional<SecondInput> second) {
    removals_->remove_shot(*handle_, std::move(input), item_a, item_b, obs_second(second));
}

void ObsShotPort::remove_scene_item(std::optional<ObsItemId> item_a, std::optional<ObsItemId> item_b,
                                    std::optional<SecondInput> second) {
    // The outer optional says whether there is a second input, the inner ones in which scenes it
    // has an item. Its name is not passed on, as only items are removed here.
    std::optional<std::pair<std::optional<obs::ItemId>, std::optional<obs::ItemId>>> extra;
    if (second) extra.emplace(second->item_a, second->item_b);
    handle_->remove_scene_item(item_a, item_b, extra);
}

// The inputs alone (their items go with them in OBS), in the removals' jobs.
void ObsShotPort::begin_removal_run() { removals_->begin_run(); }

void ObsShotPort::end_removal_run() { removals_->end_run(); }

// Takes the same path as remove_shot with all item ids left empty, so it joins an open removal run
// as well.
void ObsShotPort::remove_input(std::string input, std::optional<SecondInput> second) {
    std::optional<obs::SecondInput> second_input;
    if (second) second_input = obs::SecondInput{second->name, std::nullopt, std::nullopt};
    removals_->remove_shot(*handle_, std::move(input), std::nullopt, std::nullopt, std::move(second_input));
}

void ObsShotPort::hide_scene_item(SceneSide side, ObsItemId item) { handle_->hide_scene_item(side, item); }

// Leads to a report of the source's size, read from the item in "Korvane A". apply_shot_change
// asks for it when a masked shot's size is not yet known.
void ObsShotPort::set_item_transforms(const ShotId& shot, ObsItemId item_a) {
    obs::report_item_source_size(*handle_, obs_shot_id(shot), 0, item_a);
}

// A kind other than these two is ignored, and no list is asked for.
void ObsShotPort::refresh_device_lists(std::string kind) {
    if (kind == device_list_cameras) obs::refresh_device_lists(*handle_, obs::InputRole::Camera);
    else if (kind == device_list_audio_inputs) obs::refresh_device_lists(*handle_, obs::InputRole::Microphone);
}

// The sources are found by the names derived from the shot and the sides, while the pictures are
// taken from the shot as passed.
void ObsShotPort::apply_masks(const Shot& shot, std::vector<SceneSide> sides) {
    const auto numbers = side_numbers(sides);
    obs::apply_masks(*handle_, obs::shot_source_names(to_obs_shot(shot), numbers), shot.mask_image,
                     shot.mask_line_images);
}

}  // namespace app
