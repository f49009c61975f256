#include "platform/sdl/picture_decoder.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>

namespace slots {

namespace {

const std::uint32_t* pixelRow(const SDL_Surface& argb, int y) {
    return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb.pixels) +
                                                  static_cast<std::ptrdiff_t>(y) * argb.pitch);
}

// The run of pixels for which `keep` holds through the middle row's centre, grown up and down
// while those columns keep it; empty when the centre pixel does not.
template <typename Keep>
PixelRect centreRun(const SDL_Surface& argb, Keep keep) {
    if (argb.w <= 0 || argb.h <= 0) return {};
    const int midY = argb.h / 2, midX = argb.w / 2;
    const std::uint32_t* mid = pixelRow(argb, midY);
    if (!keep(mid[midX])) return {};
    int left = midX, right = midX + 1;
    while (left > 0 && keep(mid[left - 1])) --left;
    while (right < argb.w && keep(mid[right])) ++right;
    const auto span = [&](int y) {
        return std::all_of(pixelRow(argb, y) + left, pixelRow(argb, y) + right, keep);
    };
    int top = midY, bottom = midY + 1;
    while (top > 0 && span(top - 1)) --top;
    while (bottom < argb.h && span(bottom)) ++bottom;
    return {top, bottom, left, right};
}

}  // namespace

PixelRect opaqueRect(const SDL_Surface& argb) {
    const auto opaque = [](std::uint32_t p) { return (p >> 24) == 255; };
    int top = -1;
    for (int y = 0; y < argb.h; ++y) {
        const bool solid = std::all_of(pixelRow(argb, y), pixelRow(argb, y) + argb.w, opaque);
        if (solid && top < 0) top = y;
        if (!solid && top >= 0) return {top, y, 0, argb.w};
    }
    if (top >= 0) return {top, argb.h, 0, argb.w};
    return centreRun(argb, opaque);
}

PixelRect clearRect(const SDL_Surface& argb) {
    return centreRun(argb, [](std::uint32_t p) { return (p >> 24) == 0; });
}

void SurfaceFree::operator()(SDL_Surface* surface) const {
    SDL_FreeSurface(surface);
}

DecodedPicture decodePicture(std::string name, const std::filesystem::path& file) {
    DecodedPicture picture{std::move(name), SurfacePtr(IMG_Load(file.string().c_str())), {}, {}};
    if (picture.surface != nullptr && picture.surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        // The canvas's own format: blitted without a conversion on every copy.
        picture.surface.reset(SDL_ConvertSurfaceFormat(picture.surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    }
    if (picture.surface != nullptr) {
        picture.opaque = opaqueRect(*picture.surface);
        picture.clear = clearRect(*picture.surface);
    }
    return picture;
}

PictureDecoder::~PictureDecoder() {
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
        queue_.clear();
    }
    work_.notify_all();
    if (thread_ != nullptr) SDL_WaitThread(thread_, nullptr);
}

void PictureDecoder::request(std::string name, std::filesystem::path file) {
    {
        const std::lock_guard lock(mutex_);
        if (has(name)) return;
        queue_.push_back({std::move(name), std::move(file)});
        if (thread_ == nullptr && !noThread_) {
            thread_ = SDL_CreateThread(
                [](void* self) {
                    static_cast<PictureDecoder*>(self)->run();
                    return 0;
                },
                "pictures", this);
            noThread_ = thread_ == nullptr;
        }
    }
    work_.notify_one();
}

bool PictureDecoder::requested(std::string_view name) const {
    const std::lock_guard lock(mutex_);
    return has(name);
}

bool PictureDecoder::has(std::string_view name) const {
    return decoding_ == name ||
           std::any_of(queue_.begin(), queue_.end(), [&](const Job& job) { return job.name == name; }) ||
           std::any_of(done_.begin(), done_.end(), [&](const DecodedPicture& p) { return p.name == name; });
}

std::vector<DecodedPicture> PictureDecoder::takeFinished() {
    std::unique_lock lock(mutex_);
    // Where no thread could be started (a browser page without shared memory), the frames work the
    // queue off themselves, a picture a frame.
    if (thread_ == nullptr && !queue_.empty()) {
        Job job = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        DecodedPicture picture = decodePicture(std::move(job.name), job.file);
        lock.lock();
        done_.push_back(std::move(picture));
    }
    return std::exchange(done_, {});
}

DecodedPicture PictureDecoder::take(std::string_view name) {
    std::unique_lock lock(mutex_);
    if (const auto job =
            std::find_if(queue_.begin(), queue_.end(), [&](const Job& j) { return j.name == name; });
        job != queue_.end()) {
        Job mine = std::move(*job);
        queue_.erase(job);
        lock.unlock();
        return decodePicture(std::move(mine.name), mine.file);
    }
    finished_.wait(lock, [&] { return decoding_ != name; });
    const auto it =
        std::find_if(done_.begin(), done_.end(), [&](const DecodedPicture& p) { return p.name == name; });
    if (it == done_.end()) return {std::string(name), nullptr, {}, {}};
    DecodedPicture picture = std::move(*it);
    done_.erase(it);
    return picture;
}

void PictureDecoder::run() {
    std::unique_lock lock(mutex_);
    while (true) {
        work_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        decoding_ = job.name;
        lock.unlock();
        DecodedPicture picture = decodePicture(std::move(job.name), job.file);
        lock.lock();
        done_.push_back(std::move(picture));
        decoding_.clear();
        finished_.notify_all();
    }
}

}  // namespace slots
