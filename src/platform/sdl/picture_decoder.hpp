#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct SDL_Surface;
struct SDL_Thread;

namespace slots {

// A rectangle of texture pixels, rows [top, bottom) of columns [left, right); empty when
// bottom <= top or right <= left.
struct PixelRect {
    int top = 0, bottom = 0, left = 0, right = 0;
};

// ARGB8888 pixels: `w` by `h`, rows `pitch` bytes apart.
struct PixelRows {
    const std::uint32_t* pixels = nullptr;
    std::size_t pitch = 0;
    int w = 0;
    int h = 0;
    [[nodiscard]] const std::uint32_t* row(int y) const {
        return reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(pixels) +
                                                      static_cast<std::size_t>(y) * pitch);
    }
};
[[nodiscard]] PixelRows pixelRows(const SDL_Surface& argb);

// A rectangle whose every pixel has full alpha: the first run of fully opaque rows when there is
// one (the whole width), otherwise the opaque run through the middle row's centre, grown up and
// down while those columns stay opaque. Empty when the centre is not opaque.
[[nodiscard]] PixelRect opaqueRect(const PixelRows& argb);
// The opaque run through the middle row's centre alone.
[[nodiscard]] PixelRect opaqueCentre(const PixelRows& argb);
// The fully transparent run through the middle row's centre, grown up and down while those columns
// stay transparent; empty when the centre shows anything.
[[nodiscard]] PixelRect clearRect(const PixelRows& argb);

struct SurfaceFree {
    void operator()(SDL_Surface* surface) const;
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// A PNG file read into the canvas's pixel format (ARGB8888), with its solid and see-through
// centres found; no surface when the file is missing or unreadable. A premultiplied picture has
// its colours multiplied by their alpha, as the game's own software compositor takes them.
struct DecodedPicture {
    std::string name;
    SurfacePtr surface;
    PixelRect opaque;
    PixelRect clear;
};

// Whether a texture name stays inside the assets folder (no "..", no absolute path).
[[nodiscard]] bool safeAssetName(std::string_view name);
// The PNG file of a texture name: "ui/frame" is assets/ui/frame.png.
[[nodiscard]] std::filesystem::path pictureFile(const std::filesystem::path& assetsDir, std::string_view name);

[[nodiscard]] DecodedPicture decodePicture(std::string name, const std::filesystem::path& file,
                                           bool premultiplied = false);

// Decodes pictures on one background thread, in the order they were asked for, so that a scene's
// full-screen pictures (40 ms of PNG each on a busy machine) are ready before its first frame
// without a frame paying for them. Only surfaces are made there: the renderer turns them into
// textures on the main thread. One thread, and it draws from the main thread's heap (see
// picture_decoder.cpp), so the memory of a decoded picture is reused once its texture is made.
class PictureDecoder {
  public:
    explicit PictureDecoder(bool premultiplied = false) : premultiplied_(premultiplied) {}
    ~PictureDecoder();
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    // Queues a picture unless it is already queued, being decoded or finished and not yet taken.
    void request(std::string name, std::filesystem::path file);
    // Whether `name` was requested and not yet taken.
    [[nodiscard]] bool requested(std::string_view name) const;
    // The pictures decoded so far, in the order they finished; never waits (without a thread it
    // decodes one queued picture first).
    [[nodiscard]] std::vector<DecodedPicture> takeFinished();
    // A requested picture now: waits while the thread decodes it, decodes it on the calling thread
    // when the thread has not started on it yet.
    [[nodiscard]] DecodedPicture take(std::string_view name);

  private:
    struct Job {
        std::string name;
        std::filesystem::path file;
    };
    [[nodiscard]] bool has(std::string_view name) const;  // with the lock held
    void run();

    mutable std::mutex mutex_;
    std::condition_variable work_;      // the thread waits for a job or for the end
    std::condition_variable finished_;  // take() waits for the picture being decoded
    std::deque<Job> queue_;
    std::string decoding_;  // the name the thread is decoding, empty when idle
    std::vector<DecodedPicture> done_;
    bool stop_ = false;
    bool premultiplied_ = false;
    // Started with the first request. An SDL thread rather than a std::thread: SDL keeps per-thread
    // data (the error text a failed decode sets) that it frees only for threads it made itself.
    SDL_Thread* thread_ = nullptr;
    bool noThread_ = false;  // the platform has no threads: takeFinished() decodes instead
};

}  // namespace slots
