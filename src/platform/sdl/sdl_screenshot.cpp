#include <SDL.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <vector>

#include "platform/scene/stage.hpp"
#include "platform/sdl/canvas_renderer.hpp"
#include "platform/sdl/sdl_window.hpp"

namespace slots {

namespace {

std::string writePng(const std::filesystem::path& file, int w, int h, std::vector<unsigned char>& pixels) {
    // Screenshots are opaque pictures of the screen, whatever alpha the canvas kept.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (stbi_write_png(file.string().c_str(), w, h, 4, pixels.data(), w * 4) == 0) {
        return "cannot write " + file.string();
    }
    return {};
}

}  // namespace

std::string SdlWindow::screenshot(const std::filesystem::path& file) {
    int w = static_cast<int>(Stage::kDesignSize.x);
    int h = static_cast<int>(Stage::kDesignSize.y);
    if (software_) {
        std::vector<std::uint32_t> xrgb;
        const std::uint32_t* from = software_->pixels();
        if (windowScreenshots_) {
            // The window as a player sees it: the canvas scaled into it between its bars.
            SDL_GetWindowSize(window_, &w, &h);
            if (w <= 0 || h <= 0) return "the window has no size";
            xrgb.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
            letterboxCanvas(xrgb.data(), static_cast<std::size_t>(w) * 4, w, h, true, nullptr);
            from = xrgb.data();
        }
        std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
        for (std::size_t i = 0; i < pixels.size() / 4; ++i) {
            pixels[i * 4 + 0] = static_cast<unsigned char>(from[i] >> 16);
            pixels[i * 4 + 1] = static_cast<unsigned char>(from[i] >> 8);
            pixels[i * 4 + 2] = static_cast<unsigned char>(from[i]);
        }
        return writePng(file, w, h, pixels);
    }
    SDL_Texture* previous = SDL_GetRenderTarget(sdl_);
    if (windowScreenshots_) {
        // The window as a player sees it: the canvas scaled into it between its bars.
        SDL_SetRenderTarget(sdl_, nullptr);
        presentCanvas();
        SDL_GetRendererOutputSize(sdl_, &w, &h);
    } else {
        SDL_SetRenderTarget(sdl_, canvas_);
    }
    if (w <= 0 || h <= 0) return "the window has no size";
    std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    const int read = SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4);
    SDL_SetRenderTarget(sdl_, previous);
    if (read != 0) return std::string("cannot read the frame: ") + SDL_GetError();
    return writePng(file, w, h, pixels);
}

}  // namespace slots
