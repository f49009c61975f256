/*
 * Command-line entry point that renders the catalogue's recipes one by one and writes each to its
 * own file. Each chosen sound is rendered, measured, levelled to the effect or music target,
 * measured again and written, and a line with both readings is printed. The exit code is 1 when a
 * write fails or nothing was written.
 */
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <string>

#include "catalogue.hpp"
#include "loudness.hpp"
#include "wav.hpp"

int main(int argc, char** argv) {
    CLI::App app{"Renders the game's sound effects and music loops as WAV files."};
    std::filesystem::path out = std::filesystem::path(SLOTS_ASSETS_DIR) / "sounds";
    std::string only;
    app.add_option("--out", out, "folder to write the sounds into")->capture_default_str();
    app.add_option("--only", only, "render just this sound");
    // Effects all sound equally loud; the music sits under them so wins and clicks cut through.
    double effectDb = -16;
    double musicDb = -22;
    app.add_option("--effect-level", effectDb, "sounding RMS of every effect, dBFS")->capture_default_str();
    app.add_option("--music-level", musicDb, "sounding RMS of every music loop, dBFS")->capture_default_str();
    // The macro returns from main itself on --help or a bad option, so no folder is created then.
    CLI11_PARSE(app, argc, argv);

    // With an error code this call reports failure without throwing; an unusable folder then
    // surfaces when writeWav fails.
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    int written = 0;
    for (const auto& recipe : soundgen::catalogue()) {
        // The match is exact, and skipping here avoids rendering unwanted sounds.
        if (!only.empty() && recipe.name != only) continue;
        const auto file = out / (recipe.name + ".wav");
        soundgen::Sound sound = recipe.render();
        const soundgen::Level before = soundgen::measure(sound);
        soundgen::levelTo(sound, recipe.music ? musicDb : effectDb);
        const soundgen::Level after = soundgen::measure(sound);
        if (!soundgen::writeWav(file, sound)) {
            std::fprintf(stderr, "soundgen: could not write %s\n", file.c_str());
            return 1;
        }
        std::printf("%-18s %5.2f s   RMS %6.1f -> %6.1f dBFS   peak %6.1f dBFS\n", recipe.name.c_str(),
                    sound.seconds(), before.rmsDb, after.rmsDb, after.peakDb);
        ++written;
    }
    if (written == 0) {
        std::fprintf(stderr, "soundgen: no sound named \"%s\"\n", only.c_str());
        return 1;
    }
    return 0;
}
