/*
 * Lists show records and enumerations as json::NamedType entries, each pairing a C++ type with a
 * text name. The names are plain strings that the compiler does not check against the types, so
 * renaming a type leaves its string as it was until someone edits it too.
 */
#include "show_records/record_types.h"

#include "show_records/records.h"

namespace show {

const std::vector<json::NamedType>& record_types() {
    // Built on the first call, once even if several threads arrive together, and shared by later
    // calls. Callers get a reference to this one vector, so they may keep it without copying until
    // static objects are destroyed at exit.
    static const std::vector<json::NamedType> types{
        json::named_type<Placement>("Placement"),
        json::named_type<Corner>("Corner"),
        json::named_type<Crop>("Crop"),
        json::named_type<MaskShape>("MaskShape"),
        json::named_type<MaskFit>("MaskFit"),
        json::named_type<FillMode>("FillMode"),
        json::named_type<SourceType>("SourceType"),
        json::named_type<CaptureMode>("CaptureMode"),
        json::named_type<AudioCaptureMode>("AudioCaptureMode"),
        json::named_type<AudioMonitor>("AudioMonitor"),
        json::named_type<ImageMode>("ImageMode"),
        json::named_type<CustomStack>("CustomStack"),
        json::named_type<AutoAdvanceTarget>("AutoAdvanceTarget"),
        json::named_type<PipOrientation>("PipOrientation"),
        json::named_type<LayerRole>("LayerRole"),
        json::named_type<TextPreset>("TextPreset"),
        json::named_type<TitleStyle>("TitleStyle"),
        json::named_type<TallWords>("TallWords"),
        json::named_type<BannerBg>("BannerBg"),
        json::named_type<BannerLook>("BannerLook"),
        json::named_type<ScrollStart>("ScrollStart"),
        json::named_type<ScrollSettings>("ScrollSettings"),
        json::named_type<SlideTransition>("SlideTransition"),
        json::named_type<Slide>("Slide"),
        json::named_type<SlideShow>("SlideShow"),
        json::named_type<Level>("Level"),
        // Lists, for reading a large file of records at once.
        json::named_type<std::vector<Placement>>("Vec<Placement>"),
        json::named_type<std::vector<TitleStyle>>("Vec<TitleStyle>"),
    };
    return types;
}

}  // namespace show
