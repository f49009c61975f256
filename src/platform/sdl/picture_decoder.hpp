#pragma once

#include <condition_variable>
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

// A rectangle whose every pixel has full alpha: the first run of fully opaque rows when there is
// one (the whole width), otherwise the opaque run through the middle row's centre, grown up and
// down while those columns stay opaque. Empty when the centre is not opaque. ARGB8888 only.
[[nodiscard]] PixelRect opaqueRect(const SDL_Surface& argb);
// The fully transparent run through the middle row's centre, grown up and down while those columns
// stay transparent; empty when the centre shows anything. ARGB8888 only.
[[nodiscard]] PixelRect clearRect(const SDL_Surface& argb);

struct SurfaceFree {
    void operator()(SDL_Surface* surface) const;
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// A PNG file read into the canvas's pixel format (ARGB8888), with its solid and see-through
// centres found; no surface when the file is missing or unreadable.
struct DecodedPicture {
    std::string name;
    SurfacePtr surface;
    PixelRect opaque;
    PixelRect clear;
};

[[nodiscard]] DecodedPicture decodePicture(std::string name, const std::filesystem::path& file);

// Decodes pictures on one background thread, in the order they were asked for, so that a scene's
// full-screen pictures (40 ms of PNG each on a busy machine) are ready before its first frame
// without a frame paying for them. Only surfaces are made there: the renderer turns them into
// textures on the main thread. One thread, and it draws from the main thread's heap (see
// picture_decoder.cpp), so the memory of a decoded picture is reused once its texture is made.
class PictureDecoder {
  public:
    PictureDecoder() = default;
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
    // Started with the first request. An SDL thread rather than a std::thread: SDL keeps per-thread
    // data (the error text a failed decode sets) that it frees only for threads it made itself.
    SDL_Thread* thread_ = nullptr;
    bool noThread_ = false;  // the platform has no threads: takeFinished() decodes instead
};

}  // namespace slots
