/*
 * Lays out a tagged string inside the node's rectangle and draws it. draw() parses the text into
 * styled runs, gathers them into lines of pieces (word by word when wrapping), measures the
 * finished lines, and then places them from the top of a vertically centred block. The layout is
 * rebuilt on every call and nothing is cached, so the setters have nothing to invalidate.
 */
#include "platform/scene/text.hpp"

#include <algorithm>

#include "platform/scene/rich_text.hpp"

namespace slots {

namespace {

struct Piece {
    std::string text;
    // Points at the style inside a TextRun held by draw(), so a piece must not outlive that vector
    // of runs.
    const TextStyle* style;
    Vec2 size;
};

struct Line {
    std::vector<Piece> pieces;
    float width = 0;
    float height = 0;
};

// Words keep the spaces after them, so joining the pieces of a line gives back its text.
std::vector<std::string> words(const std::string& s) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < s.size()) {
        std::size_t end = s.find(' ', start);
        // The word ends where the next one begins: "ab  cd" gives "ab  " and "cd". Leading spaces
        // become a word of their own.
        end = end == std::string::npos ? s.size() : s.find_first_not_of(' ', end);
        if (end == std::string::npos) end = s.size();
        out.push_back(s.substr(start, end - start));
        start = end;
    }
    return out;
}

std::string trimmedRight(const std::string& s) {
    // For a string of spaces only, find_last_not_of returns npos, and adding 1 wraps it to 0,
    // giving an empty string.
    return s.substr(0, s.find_last_not_of(' ') + 1);
}

}  // namespace

Text::Text(std::string name, std::string text, TextStyle style)
    : Node(std::move(name)), text_(std::move(text)), style_(style) {}

void Text::draw(Renderer& renderer, const DrawState& state) const {
    if (text_.empty()) return;
    const Rect box = localBounds();
    const bool wrapping = wrap_ && box.w > 0;
    const std::vector<TextRun> runs = parseRichText(text_, style_);

    // Starts with one line so that lines.back() is valid before the first run.
    std::vector<Line> lines(1);
    const auto place = [&](const std::string& text, const TextStyle& style) {
        Line& line = lines.back();
        // Consecutive pieces in one style are drawn as one run.
        if (!line.pieces.empty() && line.pieces.back().style == &style) {
            line.pieces.back().text += text;
        } else {
            line.pieces.push_back({text, &style, {0, 0}});
        }
    };
    for (const TextRun& run : runs) {
        if (run.newLine) lines.emplace_back();
        // Measuring a space gives a line height even when the run has no text, so blank lines
        // still take up room.
        lines.back().height = std::max(lines.back().height, renderer.measureText(" ", run.style).y);
        if (run.text.empty()) continue;
        if (!wrapping) {
            place(run.text, run.style);
            continue;
        }
        for (const std::string& word : words(run.text)) {
            Line& line = lines.back();
            // The line so far counts with its trailing spaces but the new word without them, so a
            // space at the edge forces no break. With a box of 100, a line of 60 and a word of 40
            // the word still fits.
            float width = 0;
            for (const Piece& p : line.pieces) width += renderer.measureText(p.text, *p.style).x;
            const float wordWidth = renderer.measureText(trimmedRight(word), run.style).x;
            // A word too long for any line stays on its own line rather than vanishing.
            if (!line.pieces.empty() && width + wordWidth > box.w) {
                lines.emplace_back();
                // The height set at the start of the run went to the previous line, so the new
                // line needs its own.
                lines.back().height = renderer.measureText(" ", run.style).y;
            }
            place(word, run.style);
        }
    }
    float total = 0;
    for (Line& line : lines) {
        line.width = 0;
        for (Piece& p : line.pieces) {
            // Spaces at a wrapped line's end would shift centred and right-aligned text to the
            // left, so they go before the line is measured.
            if (wrapping && &p == &line.pieces.back()) p.text = trimmedRight(p.text);
            p.size = renderer.measureText(p.text, *p.style);
            line.width += p.size.x;
            line.height = std::max(line.height, p.size.y);
        }
        total += line.height;
    }

    // A block of 60 in a box of 100 starts 20 down; one taller than the box sticks out equally
    // above and below.
    float y = box.y + (box.h - total) * 0.5f;
    for (const Line& line : lines) {
        float x = box.x;
        if (align_ == TextAlign::Center) x = box.x + (box.w - line.width) * 0.5f;
        if (align_ == TextAlign::Right) x = box.x + box.w - line.width;
        for (const Piece& p : line.pieces) {
            // Runs of different sizes on one line share their bottom edge.
            if (!p.text.empty()) {
                renderer.drawText(state.transform, {x, y + line.height - p.size.y}, p.text, *p.style,
                                  state.opacity);
            }
            x += p.size.x;
        }
        y += line.height;
    }
}

}  // namespace slots
