#pragma once
// The fields of a shot that name media files, visited in one order by every walker: the shot's
// own file (media kinds only), the file a clip was made from, then each slide. A device name,
// a text or an address in `source_ref` is never visited.
#include "show_records/layer.h"
#include "show_records/shot_record.h"

#include <functional>
#include <string>
#include <vector>

namespace show {

using MediaFieldVisit = std::function<void(std::string&)>;

// Each non-empty media reference the shot holds.
void for_each_media_field(ShotSettings& shot, const MediaFieldVisit& visit);

// Every media reference of a stored document, layer by layer and shot by shot. A level measured
// for a shot's own file follows that file when the visit rewrites it.
void rewrite_media_fields(std::vector<LayerSpec>& layers, const MediaFieldVisit& visit);

}  // namespace show
