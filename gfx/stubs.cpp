// Stand-ins for the drawing operations until they are written.
#include "gfx/drawing.hpp"

namespace sapperon {

// The inline overload taking TextShades forwards to this signature, so with this empty body
// neither form draws.
void draw_shaded_text(Framebuffer&, std::string_view, float, float, std::int16_t, std::int16_t, std::int16_t) {}
// The BevelLook overload ends here too, and the framebuffer stays as it was.
void draw_bevel_frame(Framebuffer&, std::int16_t, std::int16_t, std::int16_t, std::int16_t, std::int16_t, std::int16_t,
                      std::int16_t) {}
void draw_title_banner(Framebuffer&, std::string_view, float, float) {}
void draw_cell_glyph(Framebuffer&, std::int16_t, std::int16_t, std::string_view) {}
void read_name_field(Platform&, float, float, float, std::string&) {}

}  // namespace sapperon
