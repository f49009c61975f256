/*
 * Loads PNG files as ARGB surfaces, finds their solid and clear areas, and lets background threads
 * do this ahead of need. A requested picture moves from queue_ through decoding_ to done_, and
 * mutex_ guards all three, so its name can be found at each stage while a worker handles it.
 * Decoding itself runs with the lock released. The owner collects results with takeFinished(), or
 * gets one at once with take(), which decodes on the calling thread if no worker has begun.
 */
#include "platform/sdl/picture_decoder.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>

namespace slots {

namespace {

// The run of pixels for which `keep` holds through the middle row's centre, grown up and down
// while those columns keep it; empty when the centre pixel does not.
template <typename Keep>
PixelRect centreRun(const PixelRows& argb, Keep keep) {
    // An image without pixels has no centre to read.
    if (argb.w <= 0 || argb.h <= 0) return {};
    const int midY = argb.h / 2, midX = argb.w / 2;
    const std::uint32_t* mid = argb.row(midY);
    if (!keep(mid[midX])) return {};
    // The middle row alone fixes the columns. In a row 5 wide whose pixels 1 to 3 pass, the run
    // starts at 2 and grows to left 1, right 4.
    int left = midX, right = midX + 1;
    while (left > 0 && keep(mid[left - 1])) --left;
    while (right < argb.w && keep(mid[right])) ++right;
    const auto span = [&](int y) {
        return std::all_of(argb.row(y) + left, argb.row(y) + right, keep);
    };
    // A row joins only if it passes over the full width of the run, so the result is a true
    // rectangle, though not necessarily the largest one.
    int top = midY, bottom = midY + 1;
    while (top > 0 && span(top - 1)) --top;
    while (bottom < argb.h && span(bottom)) ++bottom;
    return {top, bottom, left, right};
}

bool opaquePixel(std::uint32_t p) {
    return (p >> 24) == 255;
}

void premultiply(SDL_Surface& argb) {
    for (int y = 0; y < argb.h; ++y) {
        // Steps by pitch in bytes, since rows may be padded beyond their pixels.
        auto* p = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(argb.pixels) +
                                                   static_cast<std::ptrdiff_t>(y) * argb.pitch);
        for (int x = 0; x < argb.w; ++x) {
            const std::uint32_t a = p[x] >> 24;
            // Full alpha would leave the colours as they are.
            if (a == 255) continue;
            // x * a / 255, rounded, as the compositor multiplies.
            const auto mul = [a](std::uint32_t v) {
                // Divides by 255 without a division: for v = 200 and a = 128, t is 25728, and
                // (25728 + 100) >> 8 gives 100, as 100.39 rounds to.
                const std::uint32_t t = v * a + 0x80;
                return (t + (t >> 8)) >> 8;
            };
            p[x] = (a << 24) | (mul((p[x] >> 16) & 0xFF) << 16) | (mul((p[x] >> 8) & 0xFF) << 8) |
                   mul(p[x] & 0xFF);
        }
    }
}

}  // namespace

PixelRows pixelRows(const SDL_Surface& argb) {
    return {static_cast<const std::uint32_t*>(argb.pixels), static_cast<std::size_t>(argb.pitch), argb.w,
            argb.h};
}

PixelRect opaqueRect(const PixelRows& argb) {
    // -1 means no solid row yet, since row 0 is a valid start.
    int top = -1;
    for (int y = 0; y < argb.h; ++y) {
        const bool solid = std::all_of(argb.row(y), argb.row(y) + argb.w, opaquePixel);
        if (solid && top < 0) top = y;
        // The first solid band wins, even if it is one row high and a larger opaque area lies
        // further down.
        if (!solid && top >= 0) return {top, y, 0, argb.w};
    }
    if (top >= 0) return {top, argb.h, 0, argb.w};
    return opaqueCentre(argb);
}

PixelRect opaqueCentre(const PixelRows& argb) {
    return centreRun(argb, opaquePixel);
}

PixelRect clearRect(const PixelRows& argb) {
    return centreRun(argb, [](std::uint32_t p) { return (p >> 24) == 0; });
}

bool safeAssetName(std::string_view name) {
    // The empty test comes first because front() needs a character. The dots are matched anywhere,
    // so "a..b" is refused too.
    return !name.empty() && name.find("..") == std::string_view::npos && name.front() != '/' &&
           name.find('\\') == std::string_view::npos;
}

std::filesystem::path pictureFile(const std::filesystem::path& assetsDir, std::string_view name) {
    std::string file(name);
    // The ending is appended, not substituted: "a.b" becomes "a.b.png", and a name already ending
    // in ".png" is left alone.
    if (!file.ends_with(".png")) file += ".png";
    return assetsDir / file;
}

std::optional<PictureSize> pngSize(const std::filesystem::path& file) {
    // The signature, then the IHDR chunk: its length and name, the width and height big-endian.
    std::array<unsigned char, 24> head{};
    std::ifstream in(file, std::ios::binary);
    // A file shorter than 24 bytes fails here, so the checks below see a full header.
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return std::nullopt;
    constexpr std::array<unsigned char, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!std::equal(kSignature.begin(), kSignature.end(), head.begin()) ||
        !std::equal(head.begin() + 12, head.begin() + 16, "IHDR")) {
        return std::nullopt;
    }
    // Bytes 00 00 07 80 give 1920.
    const auto word = [&](std::size_t at) {
        return static_cast<std::uint32_t>(head[at]) << 24 | static_cast<std::uint32_t>(head[at + 1]) << 16 |
               static_cast<std::uint32_t>(head[at + 2]) << 8 | head[at + 3];
    };
    const std::uint32_t w = word(16), h = word(20);
    // With each side at most 32768, the product is at most 2^30, which fits a 32-bit long when
    // request() multiplies them.
    if (w == 0 || h == 0 || w > 1u << 15 || h > 1u << 15) return std::nullopt;
    return PictureSize{static_cast<int>(w), static_cast<int>(h)};
}

void SurfaceFree::operator()(SDL_Surface* surface) const {
    SDL_FreeSurface(surface);
}

DecodedPicture decodePicture(std::string name, const std::filesystem::path& file, bool premultiplied) {
    DecodedPicture picture{std::move(name), SurfacePtr(IMG_Load(file.string().c_str())), {}, {}};
    // The converted copy is made before reset() frees the loaded surface. If the conversion fails,
    // the surface becomes null, which is why it is tested again below.
    if (picture.surface != nullptr && picture.surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        // The canvas's own format: blitted without a conversion on every copy.
        picture.surface.reset(SDL_ConvertSurfaceFormat(picture.surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    }
    if (picture.surface != nullptr) {
        picture.opaque = opaqueRect(pixelRows(*picture.surface));
        picture.clear = clearRect(pixelRows(*picture.surface));
        // Alpha stays as it was, so the two rectangles just found still hold.
        if (premultiplied) premultiply(*picture.surface);
    }
    return picture;
}

PictureDecoder::~PictureDecoder() {
    {
        // Setting the flag under the lock means a worker cannot check it, miss the change and then
        // sleep through the wake-up.
        const std::lock_guard lock(mutex_);
        stop_ = true;
        queue_.clear();
    }
    work_.notify_all();
    // Waits with the lock released, because a worker in the middle of a decode needs it to store
    // its result before it sees stop_. The threads use this object, so it must not go away
    // earlier.
    for (SDL_Thread* thread : threads_) SDL_WaitThread(thread, nullptr);
}

void PictureDecoder::request(std::string name, std::filesystem::path file) {
    // The header is read before locking, so a slow disk does not hold up the workers. An
    // unreadable header counts as 0 pixels: the picture is still queued, behind those of known
    // size.
    const std::optional<PictureSize> size = pngSize(file);
    const long pixels = size ? static_cast<long>(size->w) * size->h : 0;
    {
        const std::lock_guard lock(mutex_);
        if (has(name)) return;
        queue_.push_back({std::move(name), std::move(file), pixels});
        while (threads_.size() < kThreads && !noThread_) {
            SDL_Thread* thread = SDL_CreateThread(
                [](void* self) {
                    static_cast<PictureDecoder*>(self)->run();
                    return 0;
                },
                "pictures", this);
            if (thread == nullptr) {
                // Only a failure to start the first thread rules threads out for good. With one
                // running, the next new request tries again for the second.
                noThread_ = threads_.empty();
                break;
            }
            threads_.push_back(thread);
        }
    }
    work_.notify_one();
}

bool PictureDecoder::requested(std::string_view name) const {
    const std::lock_guard lock(mutex_);
    return has(name);
}

// Takes no lock itself: the callers hold mutex_, which cannot be locked twice by one thread.
bool PictureDecoder::has(std::string_view name) const {
    return std::find(decoding_.begin(), decoding_.end(), name) != decoding_.end() ||
           std::any_of(queue_.begin(), queue_.end(), [&](const Job& job) { return job.name == name; }) ||
           std::any_of(done_.begin(), done_.end(), [&](const DecodedPicture& p) { return p.name == name; });
}

std::vector<DecodedPicture> PictureDecoder::takeFinished() {
    std::unique_lock lock(mutex_);
    // Where no thread could be started (a browser page without shared memory), the frames work the
    // queue off themselves, a picture a frame.
    if (threads_.empty() && !queue_.empty()) {
        Job job = std::move(queue_.front());
        queue_.pop_front();
        // Decodes without the lock, as the workers do.
        lock.unlock();
        DecodedPicture picture = decodePicture(std::move(job.name), job.file);
        lock.lock();
        done_.push_back(std::move(picture));
    }
    // Leaves done_ empty, after which the same names can be requested again.
    return std::exchange(done_, {});
}

DecodedPicture PictureDecoder::take(std::string_view name) {
    std::unique_lock lock(mutex_);
    if (const auto job =
            std::find_if(queue_.begin(), queue_.end(), [&](const Job& j) { return j.name == name; });
        job != queue_.end()) {
        // Removed from the queue under the lock, so no worker can pick up the same picture.
        Job mine = std::move(*job);
        queue_.erase(job);
        lock.unlock();
        return decodePicture(std::move(mine.name), mine.file, premultiplied_);
    }
    // Returns at once if no worker has the name. Otherwise the result is already in done_ on
    // waking, because run() makes both changes under one lock.
    finished_.wait(lock, [&] { return std::find(decoding_.begin(), decoding_.end(), name) == decoding_.end(); });
    const auto it =
        std::find_if(done_.begin(), done_.end(), [&](const DecodedPicture& p) { return p.name == name; });
    // A name never requested, or already collected, comes back without a surface.
    if (it == done_.end()) return {std::string(name), nullptr, {}, {}};
    DecodedPicture picture = std::move(*it);
    done_.erase(it);
    return picture;
}

bool PictureDecoder::queued(std::string_view name) const {
    const std::lock_guard lock(mutex_);
    return std::any_of(queue_.begin(), queue_.end(), [&](const Job& job) { return job.name == name; });
}

bool PictureDecoder::waitFor(std::string_view name, std::chrono::steady_clock::time_point until) {
    std::unique_lock lock(mutex_);
    const auto finished = [&] {
        return std::any_of(done_.begin(), done_.end(), [&](const DecodedPicture& p) { return p.name == name; });
    };
    if (threads_.empty()) return finished();
    // A name found in no list ends the wait early, as nothing would ever finish it; the last test
    // tells that case from success.
    return finished_.wait_until(lock, until, [&] { return finished() || !has(name); }) && finished();
}

void PictureDecoder::run() {
    std::unique_lock lock(mutex_);
    while (true) {
        work_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        // Checked before the queue, so a stop abandons jobs not yet begun.
        if (stop_) return;
        // The largest first: a backdrop takes longest, and small pictures a frame can decode itself.
        const auto next = std::max_element(queue_.begin(), queue_.end(),
                                           [](const Job& a, const Job& b) { return a.pixels < b.pixels; });
        Job job = std::move(*next);
        queue_.erase(next);
        // Entered before unlocking, so that a second request for the name is refused during the
        // decode.
        decoding_.push_back(job.name);
        lock.unlock();
        // Passes a copy of the name, which is needed again to clear the decoding_ entry.
        DecodedPicture picture = decodePicture(job.name, job.file, premultiplied_);
        lock.lock();
        done_.push_back(std::move(picture));
        decoding_.erase(std::find(decoding_.begin(), decoding_.end(), job.name));
        // Wakes all waiters, since each may be waiting for a different picture.
        finished_.notify_all();
    }
}

}  // namespace slots
