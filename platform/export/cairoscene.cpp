// The scene on a cairo context: the background, the fills in order, each with
// its blend, then the characters of a text screen.
#include "platform/export/cairoscene.h"

#include "platform/console/cp437.h"

#include <string>
#include <vector>

namespace platform {

namespace {

void SetColour(cairo_t* cr, Rgb c) { cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0); }

void DrawFill(cairo_t* cr, const SceneFill& fill) {
    cairo_new_path(cr);
    uint32_t begin = 0;
    for (uint32_t end : fill.ends) {
        cairo_move_to(cr, fill.points[begin].x, fill.points[begin].y);
        for (uint32_t i = begin + 1; i < end; ++i)
            cairo_line_to(cr, fill.points[i].x, fill.points[i].y);
        cairo_close_path(cr);
        begin = end;
    }
    cairo_set_operator(cr, fill.blend == Blend::Difference ? CAIRO_OPERATOR_DIFFERENCE : CAIRO_OPERATOR_OVER);
    SetColour(cr, fill.colour);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
}

// Each character at the left of its cell on a common baseline, the font scaled
// apart across and along the text so that its advance is the cell's width and
// its ascent plus descent the cell's height: then the box-drawing characters,
// which reach a little beyond that box, meet their neighbours.
void DrawText(cairo_t* cr, const Scene& scene) {
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, scene.width, scene.height);
    cairo_clip(cr);
    cairo_select_font_face(cr, kTextScreenFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);

    constexpr double kMeasureSize = 1000;
    cairo_set_font_size(cr, kMeasureSize);
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    cairo_text_extents_t em;
    cairo_text_extents(cr, "M", &em);
    const double sx = em.x_advance > 0 ? scene.cell_width / em.x_advance : 0;
    const double font_height = font.ascent + font.descent;
    const double sy = font_height > 0 ? scene.cell_height / font_height : 0;
    cairo_matrix_t matrix;
    cairo_matrix_init_scale(&matrix, kMeasureSize * sx, kMeasureSize * sy);
    cairo_set_font_matrix(cr, &matrix);
    const double baseline = font.ascent * sy;
    cairo_scaled_font_t* scaled = cairo_get_scaled_font(cr);

    for (const SceneGlyphs& group : scene.text) {
        std::vector<cairo_glyph_t> glyphs;
        glyphs.reserve(group.glyphs.size());
        for (const SceneGlyph& g : group.glyphs) {
            std::string utf8;
            AppendUtf8(utf8, g.code_point);
            cairo_glyph_t* found = nullptr;
            int count = 0;
            if (cairo_scaled_font_text_to_glyphs(scaled, 0, 0, utf8.data(), static_cast<int>(utf8.size()), &found,
                                                 &count, nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
                count > 0)
                glyphs.push_back(cairo_glyph_t{found[0].index, static_cast<double>(g.column) * scene.cell_width,
                                               g.row * scene.cell_height + baseline});
            cairo_glyph_free(found);
        }
        SetColour(cr, group.colour);
        cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
    }
    cairo_restore(cr);
}

} // namespace

void DrawScene(cairo_t* cr, const Scene& scene) {
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, scene.width, scene.height);
    SetColour(cr, scene.background);
    cairo_fill(cr);
    for (const SceneFill& fill : scene.fills)
        DrawFill(cr, fill);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    if (!scene.text.empty())
        DrawText(cr, scene);
    cairo_restore(cr);
}

} // namespace platform
