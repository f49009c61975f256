#pragma once

#include <functional>
#include <string>
#include <vector>

#include "synth.hpp"

namespace soundgen {

struct Recipe {
    std::string name;  // the file name without ".wav", as the game asks for it
    std::function<Sound()> render;
    bool music = false;  // music loops sit a little under the effects in the mix
};

// Every sound of the game.
[[nodiscard]] std::vector<Recipe> catalogue();

}  // namespace soundgen
