/*
 * Builds one table that pairs types of the show document with the names they are looked up by, and
 * hands that same table to every caller. The entries cover records, variants, enums and two list
 * types. The headers included here supply the complete types and their JSON forms, which the
 * json::named_type templates are instantiated with.
 */
#include "show_records/document_records.h"

#include "show_records/cue.h"
#include "show_records/destination.h"
#include "show_records/layer.h"
#include "show_records/layout_shot.h"
#include "show_records/project_file.h"
#include "show_records/shot_record.h"
#include "show_records/tour.h"
#include "show_records/travel_pack_manifest.h"

namespace show {

const std::vector<json::NamedType>& document_record_types() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid between calls. The labels are typed by hand: renaming a type leaves its label as it
    // was, and a new type is absent until it gets an entry.
    static const std::vector<json::NamedType> types{
        json::named_type<ProjectFile>("ProjectFile"),
        json::named_type<LayerSpec>("LayerSpec"),
        json::named_type<ShotSpec>("ShotSpec"),
        json::named_type<LayoutShotSpec>("LayoutShotSpec"),
        json::named_type<PartSpec>("PartSpec"),
        json::named_type<LayoutPart>("LayoutPart"),
        json::named_type<GapFill>("GapFill"),
        json::named_type<LayoutSet>("LayoutSet"),
        json::named_type<TemplatePart>("TemplatePart"),
        json::named_type<LayoutTemplate>("LayoutTemplate"),
        json::named_type<CueSpec>("CueSpec"),
        json::named_type<CueListSpec>("CueListSpec"),
        json::named_type<CueItemSpec>("CueItemSpec"),
        json::named_type<Background>("Background"),
        json::named_type<CuePtzSpec>("CuePtzSpec"),
        json::named_type<MusicRunSpec>("MusicRunSpec"),
        json::named_type<Step>("Step"),
        json::named_type<Light>("Light"),
        json::named_type<Until>("Until"),
        json::named_type<Destination>("Destination"),
        json::named_type<StreamPlatform>("StreamPlatform"),
        json::named_type<StreamShape>("StreamShape"),
        json::named_type<TestMode>("TestMode"),
        json::named_type<Manifest>("Manifest"),
        json::named_type<std::vector<Destination>>("Vec<Destination>"),
        json::named_type<std::vector<LayoutTemplate>>("Vec<LayoutTemplate>"),
    };
    return types;
}

}  // namespace show
