/*
 * Draws the laid-out pages through cairo into a PDF held in memory, and saves that document when
 * asked to. The font lease is taken first and held until rendering ends, since layout, drawing and
 * the count of dropped characters all depend on the shared faces. Each page's elements are drawn
 * in the order the layout pushed them, so later ones cover earlier ones. Errors come back as text
 * for the user; a still that can't be decoded is left out instead of failing the sheet.
 */
#include "rundown_sheet/render_pdf.h"

#include "base/unicode_text.h"
#include "platform/files.h"
#include "rundown_sheet/layout.h"
#include "rundown_sheet/sheet_font.h"
#include "rundown_sheet/sheet_glyphs.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fmt/format.h>
#include <stb_image.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace rundown_sheet {

namespace {

// One deleter for three cairo types, picked by overload. Each call gives up one reference, so an
// object cairo still uses, such as a still set as a source, lives on after its owner here is gone.
struct SheetCairoDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    void operator()(cairo_font_face_t* f) const { cairo_font_face_destroy(f); }
};
template <class T>
using SheetOwned = std::unique_ptr<T, SheetCairoDeleter>;

// cairo calls this whenever it has output, up to the moment the surface is finished, so the string
// behind `closure` has to outlive the surface.
cairo_status_t append_pdf_bytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

void set_colour(cairo_t* cr, Rgb colour) { cairo_set_source_rgb(cr, colour.r / 255.0, colour.g / 255.0, colour.b / 255.0); }

// The still's pixels for cairo, with the JPEG itself attached so the document carries it
// unchanged; none when the bytes are no picture.
SheetOwned<cairo_surface_t> still_surface(const SheetPicture& picture) {
    int w = 0, h = 0, n = 0;
    // Four channels are asked for whatever the file holds, so the loop below can step 4 bytes per
    // pixel; `n` only receives the file's own count.
    std::unique_ptr<unsigned char, void (*)(void*)> pixels(
        stbi_load_from_memory(picture.jpeg.data(), static_cast<int>(picture.jpeg.size()), &w, &h, &n, 4), stbi_image_free);
    if (!pixels || w <= 0 || h <= 0) return nullptr;
    SheetOwned<cairo_surface_t> surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    // cairo needs the flush before its pixels are written directly and the dirty mark after, or it
    // may go on using what it had before.
    cairo_surface_flush(surface.get());
    unsigned char* out = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < h; ++y) {
        // Rows are found by cairo's stride, which may be wider than w * 4, while the decoded rows
        // are packed tight.
        auto* row = reinterpret_cast<std::uint32_t*>(out + static_cast<std::ptrdiff_t>(y) * stride);
        const unsigned char* in = pixels.get() + static_cast<std::ptrdiff_t>(y) * w * 4;
        // Bytes in R, G, B order become one 32-bit value with red above green above blue: pure
        // red, 255 0 0, becomes 0xFFFF0000.
        for (int x = 0; x < w; ++x, in += 4) row[x] = 0xFF000000u | (in[0] << 16) | (in[1] << 8) | in[2];
    }
    cairo_surface_mark_dirty(surface.get());
    // cairo keeps the pointer and does not copy the bytes, and may need them after this function's
    // caller has let go of the surface. The copy on the heap is therefore deleted by the callback,
    // when cairo is done with it.
    auto* copy = new std::vector<std::uint8_t>(picture.jpeg);
    cairo_surface_set_mime_data(surface.get(), CAIRO_MIME_TYPE_JPEG, copy->data(), copy->size(),
                                [](void* data) { delete static_cast<std::vector<std::uint8_t>*>(data); }, copy);
    return surface;
}

void draw_sheet_picture(cairo_t* cr, const Picture& box, const SheetPicture& picture) {
    auto surface = still_surface(picture);
    if (!surface) return;  // bytes that are no picture: the block prints without it
    const double w = std::max<std::uint32_t>(picture.width, 1);
    const double h = std::max<std::uint32_t>(picture.height, 1);
    // The smaller ratio keeps the whole still inside the box, and what is left over is split
    // evenly. A 1000×1000 still in a box of 168 by 94.5 is scaled by 0.0945 to 94.5 square and
    // starts 36.75 from the left edge.
    const double s = std::min(box.width / w, box.height / h);
    const double left = box.x + (box.width - w * s) / 2;
    const double top = box.y + (box.height - h * s) / 2;
    // Without the save and restore, the move and scale would carry over to every element drawn
    // after this one.
    cairo_save(cr);
    cairo_translate(cr, left, top);
    // The recorded size is the one the sheet fits; the decoded pixels are stretched onto it.
    cairo_scale(cr, w * s / cairo_image_surface_get_width(surface.get()), h * s / cairo_image_surface_get_height(surface.get()));
    cairo_set_source_surface(cr, surface.get(), 0, 0);
    // The filter belongs to the current source pattern, so it has to be set after the surface has
    // become the source.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
}

// cairo's faces for the FreeType faces a document prints with, each made once.
class CairoFaces {
public:
    // None when cairo can't use the face (its status tells why).
    korvane::Result<cairo_font_face_t*> of(FT_Face face) {
        // The first request leaves an empty entry that is filled at once. A face cairo can't use
        // stays in the map with its error status, so asking again gives the same error. The
        // pointer handed out is borrowed and is good for as long as this object lives.
        auto& made = made_[face];
        if (!made) made.reset(cairo_ft_font_face_create_for_ft_face(face, 0));
        if (cairo_font_face_status(made.get()) != CAIRO_STATUS_SUCCESS)
            return korvane::fail(cairo_status_to_string(cairo_font_face_status(made.get())));
        return made.get();
    }

private:
    std::map<FT_Face, SheetOwned<cairo_font_face_t>> made_;
};

// One run after the other in its own face, each glyph placed by the advances the layout measured
// with; the characters go with their glyphs, so the sheet's text reads back and can be searched.
korvane::Result<void> draw_text(cairo_t* cr, const Text& text, const FontLease& fonts, CairoFaces& faces) {
    set_colour(cr, text.colour);
    // Carried on from run to run, so a change of face in the middle of a line leaves no gap or
    // overlap.
    double x = text.x;
    for (const auto& run : sheet_runs(fonts, unicode_text::code_points(text.text), text.size)) {
        auto face = faces.of(run.face);
        if (!face) return korvane::fail(face.error());
        cairo_set_font_face(cr, *face);
        cairo_set_font_size(cr, text.size);
        std::vector<cairo_glyph_t> glyphs;
        std::vector<cairo_text_cluster_t> clusters;
        std::string utf8;
        for (const auto& glyph : run.glyphs) {
            glyphs.push_back({glyph.index, x, text.y});
            x += glyph.advance;
            const std::size_t before = utf8.size();
            unicode_text::append_utf8(utf8, glyph.character);
            // One cluster for each glyph, giving the number of UTF-8 bytes it stands for: "é" adds
            // {2, 1}. Together the clusters must cover all the bytes and all the glyphs, or cairo
            // rejects the call.
            clusters.push_back({static_cast<int>(utf8.size() - before), 1});
        }
        cairo_show_text_glyphs(cr, utf8.data(), static_cast<int>(utf8.size()), glyphs.data(),
                               static_cast<int>(glyphs.size()), clusters.data(), static_cast<int>(clusters.size()),
                               cairo_text_cluster_flags_t{});
        if (text.bold) {
            // One weight of each face here: bold is the fill outlined in its own colour, the
            // text staying text for readers and search.
            cairo_new_path(cr);
            cairo_glyph_path(cr, glyphs.data(), static_cast<int>(glyphs.size()));
            // At size 20 the line is 0.7 wide, half of it outside the glyph's edge. The advances
            // stay as they were, so bold text takes the width that was measured for it.
            cairo_set_line_width(cr, 0.035 * text.size);
            cairo_stroke(cr);
        }
    }
    return {};
}

korvane::Result<void> draw_element(cairo_t* cr, const SheetElement& element, const SheetInput& input,
                                   const FontLease& fonts, CairoFaces& faces) {
    if (const auto* text = std::get_if<Text>(&element)) {
        return draw_text(cr, *text, fonts, faces);
    } else if (const auto* box = std::get_if<Box>(&element)) {
        // Fill and outline share one path, which is why both calls preserve it. It is cleared at
        // the end, as it would otherwise become part of the next shape drawn.
        cairo_rectangle(cr, box->x, box->y, box->width, box->height);
        if (box->fill) {
            set_colour(cr, *box->fill);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
            cairo_fill_preserve(cr);
        }
        if (box->outline) {
            set_colour(cr, *box->outline);
            cairo_set_line_width(cr, 0.5);
            cairo_stroke_preserve(cr);
        }
        cairo_new_path(cr);
    } else if (const auto* rule = std::get_if<Rule>(&element)) {
        set_colour(cr, rule_grey);
        cairo_set_line_width(cr, 0.5);
        cairo_move_to(cr, rule->x1, rule->y);
        cairo_line_to(cr, rule->x2, rule->y);
        cairo_stroke(cr);
    } else if (const auto* picture = std::get_if<Picture>(&element)) {
        // The element holds only an index, so `input` must be the one the pages were laid out
        // from; an index past its cues draws nothing.
        if (picture->cue >= input.cues.size()) return {};
        const auto& cue = input.cues[picture->cue];
        const auto& still = picture->portrait ? cue.portrait_picture : cue.picture;
        if (still) draw_sheet_picture(cr, *picture, *still);
    }
    return {};
}

}  // namespace

korvane::Result<Rendered> render_pdf(const SheetInput& input) {
    auto font = sheet_font();
    const auto pages = layout(input);
    if (!font.face) return korvane::fail("The sheet's font: the carried Inter could not be opened");
    Rendered rendered;
    {
        // `rendered` is declared outside this block so that it outlives the surface, which may
        // still write into it while being destroyed on an early return.
        SheetOwned<cairo_surface_t> surface(
            cairo_pdf_surface_create_for_stream(append_pdf_bytes, &rendered.pdf, page_width, page_height));
        const std::string title = fmt::format("{} · {}", std::string(unicode_text::trim(input.show_title)),
                                              std::string(unicode_text::trim(input.rundown_name)));
        cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, title.c_str());
        cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "Korvane");
        SheetOwned<cairo_t> cr(cairo_create(surface.get()));
        // Glyphs stand where the layout's advances put them: no hinting moves them.
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_set_font_options(cr.get(), options);
        cairo_font_options_destroy(options);
        CairoFaces faces;
        // Tried before any page is drawn, so an unusable main face is reported even when no text
        // would need it.
        if (auto inter = faces.of(font.face); !inter) return korvane::fail(fmt::format("The sheet's font: {}", inter.error()));
        for (const auto& page : pages) {
            for (const auto& element : page)
                if (auto drawn = draw_element(cr.get(), element, input, font, faces); !drawn)
                    return korvane::fail(fmt::format("The sheet's font: {}", drawn.error()));
            cairo_show_page(cr.get());
        }
        // A cairo context keeps its first error and ignores later drawing, so one check here
        // covers all the pages.
        if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS)
            return korvane::fail(fmt::format("The sheet could not be written: {}", cairo_status_to_string(cairo_status(cr.get()))));
        cr.reset();
        // Finishing writes the rest of the document through the stream function, so the bytes are
        // complete, and the surface's status final, only after this call.
        cairo_surface_finish(surface.get());
        if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
            return korvane::fail(fmt::format("The sheet could not be written: {}",
                                             cairo_status_to_string(cairo_surface_status(surface.get()))));
    }
    rendered.pages = pages.size();
    rendered.dropped_characters = characters_left_out(input);
    return rendered;
}

// The whole document is in memory before the path is touched, so a rendering error never reaches
// the file. That error is passed on unchanged, as it already reads as a full sentence.
korvane::Result<Written> write_sheet(const SheetInput& input, const std::filesystem::path& path) {
    auto rendered = render_pdf(input);
    if (!rendered) return korvane::fail(rendered.error());
    if (auto saved = files::replace(path, rendered->pdf); !saved)
        return korvane::fail(fmt::format("The rundown sheet could not be saved: {}", saved.error()));
    return Written{rendered->pages, rendered->dropped_characters};
}

}  // namespace rundown_sheet
