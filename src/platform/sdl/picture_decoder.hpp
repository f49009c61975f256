#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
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

// A PNG file's size in pixels from its header, without decoding it; nothing when the file is
// missing or not a PNG.
struct PictureSize {
    int w = 0;
    int h = 0;
};
[[nodiscard]] std::optional<PictureSize> pngSize(const std::filesystem::path& file);

[[nodiscard]] DecodedPicture decodePicture(std::string name, const std::filesystem::path& file,
                                           bool premultiplied = false);

// Decodes pictures on two background threads, the largest asked for first, so that a scene's
// full-screen pictures (20-45 ms of PNG each) are ready before its first frame without a frame
// paying for them; a backdrop and a reel frame decode side by side. Only surfaces are made there:
// the renderer turns them into textures on the main thread. The threads draw from the main
// thread's heap (the window allows one heap), so the memory of a decoded picture is reused once
// its texture is made.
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
    // Whether a requested picture waits in the queue, the thread not yet on it.
    [[nodiscard]] bool queued(std::string_view name) const;
    // Waits until the thread has finished `name` or `until` comes; whether it is finished (and
    // not yet taken). Without a thread it does not wait.
    [[nodiscard]] bool waitFor(std::string_view name, std::chrono::steady_clock::time_point until);

  private:
    struct Job {
        std::string name;
        std::filesystem::path file;
        long pixels = 0;  // from the file's header: what decoding it costs
    };
    static constexpr std::size_t kThreads = 2;
    [[nodiscard]] bool has(std::string_view name) const;  // with the lock held
    void run();

    mutable std::mutex mutex_;
    std::condition_variable work_;      // the thread waits for a job or for the end
    std::condition_variable finished_;  // take() waits for the picture being decoded
    std::deque<Job> queue_;
    std::vector<std::string> decoding_;  // the names the threads are decoding
    std::vector<DecodedPicture> done_;
    bool stop_ = false;
    bool premultiplied_ = false;
    // Started with the first request. SDL threads rather than std::threads: SDL keeps per-thread
    // data (the error text a failed decode sets) that it frees only for threads it made itself.
    std::vector<SDL_Thread*> threads_;
    bool noThread_ = false;  // the platform has no threads: takeFinished() decodes instead
};

}  // namespace slots
