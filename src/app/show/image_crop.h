#pragma once
// What a prepared picture does to its shot: the shot shows the written file (remembering the
// file it came from and the region), or, when the picture could not be made, keeps its file with
// the region as OBS's crop, so a shot is never left without a picture.
#include "app/ui/picture_composer.h"
#include "app/ui/picture_prepare.h"
#include "app/show/show_model.h"

#include <optional>
#include <string>

namespace app {

// The shot after a composite: `crop_selection` becomes `crop`; a written file becomes its
// `source_ref` (the first source kept in `original_source_ref`) with no crop left; an error goes
// to `error` and the shot keeps `source_path` cropped by `crop`.
void apply_composite_result(Shot& shot, const show::Crop& crop, const CompositeResult& result,
                            const std::string& source_path, std::optional<std::string>& error);

// The result on its target: a shot is changed and sent to OBS; the draft takes the file's
// display name when it has no name yet; a target that is gone changes nothing. An error shows
// "Couldn't composite image, applied the raw crop instead: {}" on the status line.
void apply_image_crop(ShowModel& model, const FileTarget& target, const std::string& source_path,
                      const std::string& display_name, const show::Crop& crop, const CompositeResult& result);

// A prepared picture asked for an image or lower-third shot, or the draft: composed into
// "image_composites/{shot id}.png" of the cache folder at the box's size (at least 1 × 1), and
// applied when the composer answers (to the shot by its id, wherever it is by then).
void compose_prepared_picture(ShowModel& model, PictureComposer& composer, const FileTarget& target,
                              const PrepareRequest& request, std::uint32_t box_w, std::uint32_t box_h);

}  // namespace app
