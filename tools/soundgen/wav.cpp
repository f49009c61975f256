/*
 * Writes a sound as a RIFF/WAVE file: a 44-byte header, then one 16-bit value per sample. The
 * header holds the data size, so that is computed from the sample count before anything is
 * written.
 */
#include "wav.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string_view>

namespace soundgen {

namespace {

// Shifting the bytes out low first gives WAV's little-endian order on any host.
void put16(std::ofstream& out, std::uint16_t v) {
    const std::array<char, 2> bytes{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    out.write(bytes.data(), bytes.size());
}

void put32(std::ofstream& out, std::uint32_t v) {
    const std::array<char, 4> bytes{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                                    static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
    out.write(bytes.data(), bytes.size());
}

void tag(std::ofstream& out, std::string_view fourcc) {
    out.write(fourcc.data(), 4);
}

}  // namespace

bool writeWav(const std::filesystem::path& file, const Sound& sound) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    const auto dataBytes = static_cast<std::uint32_t>(sound.samples().size() * 2);
    tag(out, "RIFF");
    // This size leaves out the first 8 bytes, the tag and the size itself: 44 - 8 = 36.
    put32(out, 36 + dataBytes);
    tag(out, "WAVE");
    tag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, kSampleRate);
    // Bytes per second, at two bytes per mono sample.
    put32(out, kSampleRate * 2);
    put16(out, 2);
    put16(out, 16);
    tag(out, "data");
    put32(out, dataBytes);
    for (const float s : sound.samples()) {
        // Clamping must precede the conversion, since a sample above 1 would not fit in 16 bits.
        const double clipped = std::clamp(static_cast<double>(s), -1.0, 1.0);
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clipped * 32767))));
    }
    return static_cast<bool>(out);
}

}  // namespace soundgen
