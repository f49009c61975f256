/*
 * Reads the last frame back from the SDL renderer and saves it as a PNG; the software canvas
 * gathers its own pixels and shares only the writing step.
 */
#include <SDL.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <vector>

#include "platform/scene/stage.hpp"
#include "platform/sdl/sdl_window.hpp"

namespace slots {

std::string writeScreenshot(const std::filesystem::path& file, int w, int h,
                            std::vector<unsigned char>& pixels) {
    // Screenshots are opaque pictures of the screen, whatever alpha the canvas kept.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    // Taking the error code keeps this from throwing; a folder that could not be made shows up as
    // the failed write below.
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (stbi_write_png(file.string().c_str(), w, h, 4, pixels.data(), w * 4) == 0) {
        return "cannot write " + file.string();
    }
    return {};
}

std::string SdlWindow::screenshot(const std::filesystem::path& file) {
    int w = static_cast<int>(Stage::kDesignSize.x);
    int h = static_cast<int>(Stage::kDesignSize.y);
    // With the software canvas sdl_ is null, so this must come before any renderer call.
    if (software_) return canvasScreenshot(file);
    SDL_Texture* previous = SDL_GetRenderTarget(sdl_);
    if (windowScreenshots_) {
        // The window as a player sees it: the canvas scaled into it between its bars.
        SDL_SetRenderTarget(sdl_, nullptr);
        // Drawn again because a back buffer need not keep its contents once presented, and a
        // headless frame never fills it.
        presentCanvas();
        SDL_GetRendererOutputSize(sdl_, &w, &h);
    } else {
        SDL_SetRenderTarget(sdl_, canvas_);
    }
    if (w <= 0 || h <= 0) return "the window has no size";
    std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    // RGBA32 means bytes in R, G, B, A order on either endianness, as stb expects; 1920x1080 takes
    // 8,294,400 of them.
    const int read = SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4);
    SDL_SetRenderTarget(sdl_, previous);
    if (read != 0) return std::string("cannot read the frame: ") + SDL_GetError();
    return writeScreenshot(file, w, h, pixels);
}

}  // namespace slots
