#pragma once

#include <functional>
#include <string>
#include <vector>

#include "synth.hpp"

namespace soundgen {

struct Recipe {
    std::string name;  // the file name without ".wav", as the game asks for it
    std::function<Sound()> render;
};

// Every sound of the game.
[[nodiscard]] std::vector<Recipe> catalogue();

}  // namespace soundgen
