#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/vec2.hpp"
#include "platform/scene/input.hpp"

namespace slots {

// One step of a scripted run. The script format is one step a line, "#" starts a comment:
//   tap PATH | tap X Y          longpress PATH [SECONDS]      drag X1 Y1 X2 Y2 [X3 Y3 ...] [SECONDS]
//   tapif PATH [TIMEOUT]        shotif PATH FILE.png
//   key escape|enter|backspace|tab|space|left|right|home|end|delete
//   type TEXT                   wait SECONDS                  waitfor PATH [TIMEOUT]
//   expect PATH TEXT            screenshot FILE.png           dump FILE             quit
//   focus lost|gained           (the window leaves the player's eye and comes back)
//   repeat N ... end            (the steps between, N times over; blocks may nest)
struct ScriptStep {
    enum class Kind {
        TapPath,
        TapPoint,
        TapIf,
        LongPress,
        Drag,
        Key,
        Type,
        Wait,
        WaitFor,
        Expect,
        Screenshot,
        ShotIf,
        Dump,
        Focus,
        Repeat,
        End,
        Quit
    };
    Kind kind = Kind::Quit;
    int line = 0;
    std::string path;  // node path, file name
    std::string text;  // typed or expected text
    Vec2 from{0, 0};
    Vec2 to{0, 0};
    // A drag's points from the first to the last (from and to); the pointer takes each leg in an
    // equal share of the seconds.
    std::vector<Vec2> points;
    double seconds = 0;
    Key key = Key::Other;
    bool focused = true;  // focus gained (true) or lost
    int count = 0;        // how many times a repeat block runs
    std::size_t other = 0;  // a repeat's end step, an end's repeat step (indexes into the steps)
};

struct ScriptParse {
    std::vector<ScriptStep> steps;
    std::string error;  // "line 3: ..." when the script is wrong; empty when it parsed
    [[nodiscard]] bool ok() const { return error.empty(); }
};

[[nodiscard]] ScriptParse parseScript(std::string_view source);

}  // namespace slots
