/*
 * Carries one present from the window system's attach, through the presenter and the scaler, to
 * its draw, settling on the way whether the whole area or only the changed part is drawn.
 */
#include "platform/desktop/desktop_window.hpp"

namespace sapperon {

void DesktopWindow::present(VideoMode mode, Framebuffer& graphics, TextScreen& text, std::uint64_t now_ms) {
    int width = 0;
    int height = 0;
    if (!attach(width, height)) {
        // Nothing to show; the picture keeps up all the same.
        presenter_.update(mode, graphics, text, now_ms);
        // The changes this update reported are dropped here, so the next present that attaches
        // must draw everything.
        full_redraw_ = true;
        return;
    }
    const ScreenArea area = fit_screen(width, height, scale_mode_);
    bool full = full_redraw_ || area != area_;
    if (full) presenter_.invalidate();
    const DirtyRect changed = presenter_.update(mode, graphics, text, now_ms);
    const PictureView picture = presenter_.picture();
    if (!scaler_.configured_for(picture.width, picture.height, area.width, area.height)) {
        scaler_.configure(picture.width, picture.height, area.width, area.height);
        full = true;
    }
    area_ = area;
    full_redraw_ = false;
    draw({picture, area, full, changed});
}

}  // namespace sapperon
