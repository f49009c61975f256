/*
 * Turns the text of a script into a flat list of steps. parseScript cuts the source into lines,
 * trims each one, skips blanks and lines that start with "#", and hands the rest to parseLine,
 * which picks a branch by the first word and checks the arguments. Any mistake is thrown as a
 * LineError and caught in parseScript, which adds the line number and drops the steps read so far,
 * so a caller gets either steps or an error. Repeat blocks stay flat: the repeat and its end hold
 * each other's index.
 */
#include "platform/scene/script.hpp"

#include <charconv>
#include <cmath>
#include <sstream>
#include <utility>

namespace slots {

namespace {

// What separates words and what a line is trimmed of: one set, so a word found in a line is always
// where the trimmed line says it is (a script saved with Windows line ends, or a stray \r inside).
constexpr std::string_view kSpace = " \t\r\v\f";

bool isSpace(char c) {
    return kSpace.find(c) != std::string_view::npos;
}

// A view of only separators comes back empty, which is how parseScript recognises a blank line.
std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(kSpace);
    return s.substr(first, last - first + 1);
}

// The rest of a line as one text; surrounding double quotes are taken off so a text can start or end
// with spaces.
std::string restText(std::string_view rest) {
    rest = trim(rest);
    // Only one outer pair of quotes goes, and inner quotes stay. The size check keeps a lone quote
    // character as text, since it is both front and back of the same view.
    if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') rest = rest.substr(1, rest.size() - 2);
    return std::string(rest);
}

// The words are views into s, so they are valid only as long as the script source is; parseLine
// copies what a step keeps into strings. Runs of separators give no empty words.
std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && isSpace(s[i])) ++i;
        const std::size_t start = i;
        while (i < s.size() && !isSpace(s[i])) ++i;
        if (i > start) out.push_back(s.substr(start, i - start));
    }
    return out;
}

// The whole word must be a number: "12px" stops the conversion before the end and is refused.
// from_chars also reads "inf" and "nan", which the finite check turns away.
bool number(std::string_view w, double& out) {
    const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), out);
    return ec == std::errc() && end == w.data() + w.size() && std::isfinite(out);
}

const std::pair<std::string_view, Key> kKeys[] = {
    {"escape", Key::Escape}, {"back", Key::Escape}, {"enter", Key::Enter}, {"backspace", Key::Backspace},
    {"delete", Key::Delete}, {"tab", Key::Tab},     {"left", Key::Left},   {"right", Key::Right},
    {"home", Key::Home},     {"end", Key::End},     {"space", Key::Space}};

// Carries only the reason; parseLine throws it and parseScript puts "line N: " in front.
struct LineError {
    std::string reason;
};

// The line must be trimmed and not empty: the first word is taken unchecked, and cutting
// verb.size() characters off the front gives the arguments only if the line starts with the verb.
ScriptStep parseLine(std::string_view line, int lineNumber) {
    const auto all = words(line);
    const std::string_view verb = all.front();
    const std::vector<std::string_view> args(all.begin() + 1, all.end());
    const std::string_view rest = trim(line.substr(verb.size()));
    const std::string name(verb);
    ScriptStep step;
    step.line = lineNumber;

    // Bounds are inclusive. Each branch has to check the count before it reads args by index,
    // because num and seconds do not check the index themselves.
    const auto need = [&](std::size_t lo, std::size_t hi, const char* usage) {
        if (args.size() < lo || args.size() > hi) throw LineError{name + " takes " + usage};
    };
    const auto num = [&](std::size_t i, const char* what) {
        double v = 0;
        if (!number(args[i], v))
            throw LineError{name + ": " + what + " \"" + std::string(args[i]) + "\" is not a number"};
        return v;
    };
    const auto seconds = [&](std::size_t i) {
        const double v = num(i, "seconds");
        if (v < 0) throw LineError{name + ": seconds must not be negative"};
        return v;
    };

    if (verb == "tap") {
        need(1, 2, "a node path or X Y");
        // The count alone tells the two forms apart, so "tap a b" is read as a point and fails on
        // X instead of being taken for a path.
        if (args.size() == 2) {
            step.kind = ScriptStep::Kind::TapPoint;
            step.from = {static_cast<float>(num(0, "X")), static_cast<float>(num(1, "Y"))};
        } else {
            step.kind = ScriptStep::Kind::TapPath;
            step.path = std::string(args[0]);
        }
    } else if (verb == "tapif") {
        need(1, 2, "a node path and optional timeout seconds");
        step.kind = ScriptStep::Kind::TapIf;
        step.path = std::string(args[0]);
        // With no timeout the step gets a single look at the node and is passed by if it cannot be
        // tapped then.
        step.seconds = args.size() == 2 ? seconds(1) : 0.0;
    } else if (verb == "longpress") {
        need(1, 2, "a node path and optional seconds");
        step.kind = ScriptStep::Kind::LongPress;
        step.path = std::string(args[0]);
        step.seconds = args.size() == 2 ? seconds(1) : 1.0;
    } else if (verb == "drag") {
        if (args.size() < 4) throw LineError{name + " takes X1 Y1 X2 Y2, further X Y points and optional seconds"};
        step.kind = ScriptStep::Kind::Drag;
        // An odd last argument is the duration. Five arguments are two points and seconds; six are
        // three points with the default time; seven are three points and seconds.
        const std::size_t coordinates = args.size() - args.size() % 2;
        for (std::size_t i = 0; i < coordinates; i += 2) {
            // Numbers the points from 1 for the error text, so a bad fourth argument is reported
            // as Y2.
            const std::string x = "X" + std::to_string(i / 2 + 1);
            const std::string y = "Y" + std::to_string(i / 2 + 1);
            step.points.push_back({static_cast<float>(num(i, x.c_str())), static_cast<float>(num(i + 1, y.c_str()))});
        }
        step.from = step.points.front();
        step.to = step.points.back();
        step.seconds = args.size() % 2 == 1 ? seconds(args.size() - 1) : 0.3;
    } else if (verb == "key") {
        need(1, 1, "one key name");
        step.kind = ScriptStep::Kind::Key;
        bool found = false;
        for (const auto& [keyName, key] : kKeys) {
            if (keyName == args[0]) {
                step.key = key;
                found = true;
            }
        }
        if (!found) throw LineError{"key: unknown key \"" + std::string(args[0]) + "\""};
    } else if (verb == "type") {
        // Tested before the quotes come off, so type "" is accepted and gives an empty text.
        if (rest.empty()) throw LineError{"type takes a text"};
        step.kind = ScriptStep::Kind::Type;
        step.text = restText(rest);
    } else if (verb == "wait") {
        need(1, 1, "seconds");
        step.kind = ScriptStep::Kind::Wait;
        step.seconds = seconds(0);
    } else if (verb == "waitfor") {
        need(1, 2, "a node path and optional timeout seconds");
        step.kind = ScriptStep::Kind::WaitFor;
        step.path = std::string(args[0]);
        step.seconds = args.size() == 2 ? seconds(1) : 10.0;
    } else if (verb == "expect") {
        if (args.size() < 2) throw LineError{"expect takes a node path and a text"};
        step.kind = ScriptStep::Kind::Expect;
        step.path = std::string(args[0]);
        // Cuts the path off the raw rest of the line instead of joining args, so spaces inside the
        // expected text are kept as written.
        step.text = restText(trim(rest).substr(args[0].size()));
    } else if (verb == "screenshot") {
        if (rest.empty()) throw LineError{"screenshot takes a file name"};
        step.kind = ScriptStep::Kind::Screenshot;
        step.path = restText(rest);
        if (!step.path.ends_with(".png")) throw LineError{"screenshot: the file name must end in .png"};
    } else if (verb == "shotif") {
        need(2, 2, "a node path and a file name");
        step.kind = ScriptStep::Kind::ShotIf;
        step.path = std::string(args[0]);
        // The path field already holds the node here, so the file name goes into text, unlike in a
        // screenshot step.
        step.text = std::string(args[1]);
        if (!step.text.ends_with(".png")) throw LineError{"shotif: the file name must end in .png"};
    } else if (verb == "dump") {
        if (rest.empty()) throw LineError{"dump takes a file name"};
        step.kind = ScriptStep::Kind::Dump;
        step.path = restText(rest);
    } else if (verb == "focus") {
        need(1, 1, "lost or gained");
        if (args[0] != "lost" && args[0] != "gained") throw LineError{"focus takes lost or gained"};
        step.kind = ScriptStep::Kind::Focus;
        step.focused = args[0] == "gained";
    } else if (verb == "repeat") {
        need(1, 1, "a count");
        const double n = num(0, "count");
        // The upper bound keeps the value within int for the cast below, and the floor test
        // refuses counts such as 2.5.
        if (n < 1 || n > 1e9 || n != std::floor(n))
            throw LineError{"repeat: the count must be a whole number from 1"};
        step.kind = ScriptStep::Kind::Repeat;
        step.count = static_cast<int>(n);
    } else if (verb == "end") {
        need(0, 0, "nothing");
        step.kind = ScriptStep::Kind::End;
    } else if (verb == "quit") {
        need(0, 0, "nothing");
        step.kind = ScriptStep::Kind::Quit;
    } else {
        throw LineError{"unknown step \"" + name + "\""};
    }
    return step;
}

}  // namespace

// Blank and comment lines count towards the line number, so errors name the line as an editor
// shows it.
ScriptParse parseScript(std::string_view source) {
    ScriptParse result;
    int lineNumber = 0;
    std::size_t pos = 0;
    std::vector<std::size_t> open;  // the repeat steps whose end has not come yet
    while (pos <= source.size()) {
        const auto end = source.find('\n', pos);
        const std::string_view raw =
            source.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        // Going one past the size ends the loop after a last line that has no line break.
        pos = end == std::string_view::npos ? source.size() + 1 : end + 1;
        ++lineNumber;
        const std::string_view line = trim(raw);
        if (line.empty() || line.front() == '#') continue;
        try {
            ScriptStep step = parseLine(line, lineNumber);
            // The index this step will have once it is pushed below; nothing else may be added to
            // the list in between.
            const std::size_t at = result.steps.size();
            if (step.kind == ScriptStep::Kind::Repeat) open.push_back(at);
            if (step.kind == ScriptStep::Kind::End) {
                if (open.empty()) throw LineError{"end without a repeat"};
                // The innermost open repeat is the one that closes, which makes nesting work. For
                // "repeat 2", "tap a", "end" the indexes are 0, 1 and 2, so step 0 gets other = 2
                // and step 2 gets other = 0.
                step.other = open.back();
                result.steps[open.back()].other = at;
                open.pop_back();
            }
            result.steps.push_back(std::move(step));
        } catch (const LineError& e) {
            result.steps.clear();
            result.error = "line " + std::to_string(lineNumber) + ": " + e.reason;
            return result;
        }
    }
    // Names the innermost repeat left open. Its line is read before the steps are cleared.
    if (!open.empty()) {
        result.error = "line " + std::to_string(result.steps[open.back()].line) + ": repeat without an end";
        result.steps.clear();
    }
    return result;
}

}  // namespace slots
