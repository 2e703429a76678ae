/*
 * Gathers what a MediaViewer answers through its getters into one ViewerView, field by field,
 * splitting the texture size pair into width and height.
 */
#include "media_viewer/viewer_action.h"

namespace media_viewer {

ViewerView view_of(const MediaViewer& viewer) {
    ViewerView view;
    view.texture = viewer.texture();
    view.texture_width = viewer.texture_size().first;
    view.texture_height = viewer.texture_size().second;
    view.path = viewer.path();
    view.sound_note = viewer.sound_note();
    view.error = viewer.error();
    view.position = viewer.position();
    view.playing = viewer.playing();
    return view;
}

}  // namespace media_viewer
