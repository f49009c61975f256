/*
 * Renders the sounds of the catalogue one by one and writes each as a WAV file named after its
 * recipe. A file that cannot be written ends the run at once with exit code 1, leaving the earlier
 * ones in place.
 */
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <string>

#include "catalogue.hpp"
#include "wav.hpp"

int main(int argc, char** argv) {
    CLI::App app{"Renders the game's sound effects and music loops as WAV files."};
    std::filesystem::path out = std::filesystem::path(SLOTS_ASSETS_DIR) / "sounds";
    std::string only;
    app.add_option("--out", out, "folder to write the sounds into")->capture_default_str();
    app.add_option("--only", only, "render just this sound");
    CLI11_PARSE(app, argc, argv);

    std::error_code ec;
    // With an error code passed in, a folder that cannot be created does not throw here.
    std::filesystem::create_directories(out, ec);
    int written = 0;
    for (const auto& recipe : soundgen::catalogue()) {
        if (!only.empty() && recipe.name != only) continue;
        const auto file = out / (recipe.name + ".wav");
        const soundgen::Sound sound = recipe.render();
        if (!soundgen::writeWav(file, sound)) {
            std::fprintf(stderr, "soundgen: could not write %s\n", file.c_str());
            return 1;
        }
        std::printf("%-16s %5.2f s\n", recipe.name.c_str(), sound.seconds());
        ++written;
    }
    // A name given to --only must equal a recipe's name exactly, without the extension, or nothing
    // is rendered.
    if (written == 0) {
        std::fprintf(stderr, "soundgen: no sound named \"%s\"\n", only.c_str());
        return 1;
    }
    return 0;
}
