#include "platform/sdl/sdl_window.hpp"

// A page always draws through the browser's WebGL (SDL's accelerated renderer): it has no software
// canvas, so none of these is ever reached.

namespace slots {

void SdlWindow::openCanvas(const WindowOptions&) {}
Renderer& SdlWindow::canvasRenderer() {
    return renderer();
}
void SdlWindow::canvasBegin() {}
void SdlWindow::canvasEnd() {}
double SdlWindow::canvasRedrawnShare() const {
    return 0;
}
void SdlWindow::letterboxCanvas(std::uint32_t*, std::size_t, int, int, bool, std::vector<SDL_Rect>*) {}
void SdlWindow::presentSurface() {}
std::string SdlWindow::canvasScreenshot(const std::filesystem::path&) {
    return "no canvas in a page";
}

}  // namespace slots
