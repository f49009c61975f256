/*
 * Turns marked-up text into styled runs in one pass. Ordinary characters gather in cur_, a
 * recognised tag changes the style stacks and counters, and push moves the gathered text into
 * runs_ whenever the style changes or a line ends. plainText goes through the same parser and
 * joins the runs again, so both agree on which tags are markup and which are literal text.
 */
#include "platform/scene/rich_text.hpp"

#include <charconv>
#include <optional>

#include "platform/scene/geometry.hpp"

namespace slots {

namespace {

std::string_view unquote(std::string_view v) {
    // The size check keeps a lone quote from being taken as both the opening and the closing one.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

std::optional<float> parseSize(std::string_view v) {
    v = unquote(v);
    if (v.ends_with("px")) v.remove_suffix(2);
    float out = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    // The number must use up the whole value, so "24px" gives 24 but "24pt" is refused and its tag
    // stays as text.
    if (ec != std::errc() || end != v.data() + v.size() || out <= 0) return std::nullopt;
    return out;
}

class Parser {
  public:
    explicit Parser(const TextStyle& base) : base_(base) {}

    std::vector<TextRun> parse(std::string_view s) {
        cur_.style = style();
        std::size_t i = 0;
        while (i < s.size()) {
            const char c = s[i];
            if (c == '<') {
                const auto close = s.find('>', i + 1);
                // After a refused tag only the "<" is taken as text and scanning goes on right
                // behind it, so in "<<b>" the first "<" is literal and "<b>" still works.
                if (close != std::string_view::npos && applyTag(s.substr(i + 1, close - i - 1))) {
                    i = close + 1;
                    continue;
                }
            }
            if (c == '\n') {
                // An empty line still needs a run to hold its place.
                if (cur_.text.empty() && (cur_.newLine || runs_.empty()))
                    runs_.push_back(cur_);
                else
                    push();
                cur_.text.clear();
                cur_.newLine = true;
            } else {
                cur_.text += c;
            }
            ++i;
        }
        // The newLine test keeps a trailing line break: "a\n" gives the run "a" and an empty run
        // that starts a new line.
        if (!cur_.text.empty() || cur_.newLine) push();
        // Moving runs_ out leaves the parser spent, so each text needs a new Parser.
        return std::move(runs_);
    }

  private:
    TextStyle style() const {
        // The innermost open size and colour win, and closing one brings back the one around it.
        // Bold and italic are counted, so "<b><b>x</b>y" keeps y bold; tags cannot switch off a
        // bold base.
        TextStyle st = base_;
        if (!sizes_.empty()) st.size = sizes_.back();
        if (!colors_.empty()) st.color = colors_.back();
        st.bold = base_.bold || bold_ > 0;
        st.italic = base_.italic || italic_ > 0;
        return st;
    }

    void push() {
        if (cur_.text.empty() && !cur_.newLine) return;
        // Joins text to the previous run when the style came back unchanged, as in "a<b></b>b",
        // which gives one run "ab". A pending line break prevents this, since it needs a run of
        // its own.
        if (!cur_.newLine && !runs_.empty() && runs_.back().style == cur_.style) {
            runs_.back().text += cur_.text;
        } else {
            runs_.push_back(cur_);
        }
        cur_.text.clear();
        cur_.newLine = false;
    }

    void restyle() {
        const TextStyle next = style();
        if (next == cur_.style) return;
        // Text gathered so far must leave under the old style before cur_ takes the new one. With
        // no text, a pending newLine stays in cur_ and passes to the next text.
        if (!cur_.text.empty()) push();
        cur_.style = next;
    }

    // Applies one tag (the text between < and >); false when it is not a tag we know, so the caller
    // keeps it as text.
    bool applyTag(std::string_view tag) {
        if (tag == "b") {
            ++bold_;
        } else if (tag == "/b") {
            // Refusals return before any state changes, so a tag kept as text leaves the style
            // alone.
            if (bold_ == 0) return false;
            --bold_;
        } else if (tag == "i") {
            ++italic_;
        } else if (tag == "/i") {
            if (italic_ == 0) return false;
            --italic_;
        } else if (tag.starts_with("size=")) {
            const auto size = parseSize(tag.substr(5));
            if (!size) return false;
            sizes_.push_back(*size);
        } else if (tag == "/size") {
            if (sizes_.empty()) return false;
            sizes_.pop_back();
        } else if (tag.starts_with("color=")) {
            const auto color = parseColor(unquote(tag.substr(6)));
            if (!color) return false;
            colors_.push_back(*color);
        } else if (tag == "/color") {
            if (colors_.empty()) return false;
            colors_.pop_back();
        } else {
            return false;
        }
        restyle();
        return true;
    }

    TextStyle base_;
    std::vector<float> sizes_;
    std::vector<Color> colors_;
    int bold_ = 0;
    int italic_ = 0;
    TextRun cur_;
    std::vector<TextRun> runs_;
};

}  // namespace

std::vector<TextRun> parseRichText(std::string_view markup, const TextStyle& base) {
    return Parser(base).parse(markup);
}

std::string plainText(std::string_view markup) {
    std::string out;
    for (const TextRun& run : parseRichText(markup, TextStyle{})) {
        if (run.newLine) out += '\n';
        out += run.text;
    }
    return out;
}

}  // namespace slots
