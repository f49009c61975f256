/*
 * Turns a machine's JSON text into a validated `Machine`, or into one error line that names the
 * place and the rule broken. `loadMachine` reads the file and hands its text to `parseMachine`,
 * which parses it and runs `readMachine`; that calls one reader per section, each filling its part
 * of the same machine. The sections run in a fixed order because later ones check their ids, rows
 * and counts against the symbols and reels already stored. A refusal travels as a `DataError`
 * exception from any depth up to `parseMachine`, so no caller ever gets a half-filled machine.
 */
#include "slot/machine_loader.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/core/json.hpp"
#include "platform/core/log.hpp"
#include "slot/machine_checks.hpp"

namespace slots {

namespace {

// The one exception for refused data: its text is already "<pointer>: <rule>", and `parseMachine`
// only puts the source in front. Throw nothing else for bad data in a section, or the pointer is
// lost.
struct DataError : std::runtime_error {
    DataError(const std::string& where, const std::string& rule) : std::runtime_error(where + ": " + rule) {}
};

// Walks the document while remembering the JSON pointer of the value in hand, so every refusal can
// say exactly where the designer has to look.
class Reader {
public:
    // Keeps a reference to the value but owns its path, so a Reader must not outlive the document
    // it points into. `parseMachine` holds that document until `readMachine` has returned.
    Reader(const Json& value, std::string path) : value_(value), path_(std::move(path)) {}

    [[nodiscard]] const std::string& path() const { return path_; }
    [[nodiscard]] const Json& json() const { return value_; }
    // The root's path is the empty string, which would leave the error without a place, so it is
    // shown as "/".
    [[noreturn]] void fail(const std::string& rule) const { throw DataError(path_.empty() ? "/" : path_, rule); }

    // False for anything that is not an object, so the `...Or` readers below would quietly use
    // their fallbacks on a wrong type. That is why each section calls `object()` on an entry
    // before reading its keys.
    [[nodiscard]] bool has(const char* key) const { return value_.is_object() && value_.contains(key); }

    [[nodiscard]] Reader at(const char* key) const {
        // There is no child value to stand on, so a temporary Reader borrows the parent's value
        // just to report the path of the absent key, as in "/reels/0/symbOrder: missing".
        if (!has(key)) Reader(value_, path_ + "/" + key).fail("missing");
        return Reader(value_.at(key), path_ + "/" + key);
    }
    // Does not test the type or give a refusal of its own; callers check `array()` first and stay
    // below `size()`.
    [[nodiscard]] Reader at(std::size_t index) const {
        return Reader(value_.at(index), path_ + "/" + std::to_string(index));
    }
    [[nodiscard]] std::size_t size() const { return value_.size(); }

    // Returns the checked value so that a size or emptiness test can follow in the same
    // expression. Callers that accept an empty list call it for the check alone and drop the
    // result.
    [[nodiscard]] const Json& array() const {
        if (!value_.is_array()) fail("expected an array");
        return value_;
    }
    void object() const {
        if (!value_.is_object()) fail("expected an object");
    }

    [[nodiscard]] std::int64_t integer() const {
        // The JSON type decides, not the value: 3 passes, while 3.0 is held as floating point and
        // is refused.
        if (!value_.is_number_integer()) fail("expected an integer");
        return value_.get<std::int64_t>();
    }
    [[nodiscard]] int int32() const {
        const std::int64_t v = integer();
        // Checked on the 64-bit value before narrowing; after the cast an excessive number would
        // already look like an ordinary one.
        if (v < INT32_MIN || v > INT32_MAX) fail("integer out of range");
        return static_cast<int>(v);
    }
    [[nodiscard]] double number() const {
        if (!value_.is_number()) fail("expected a number");
        return value_.get<double>();
    }
    [[nodiscard]] bool boolean() const {
        if (!value_.is_boolean()) fail("expected true or false");
        return value_.get<bool>();
    }
    [[nodiscard]] std::string text() const {
        if (!value_.is_string()) fail("expected a string");
        return value_.get<std::string>();
    }

    // In this family the fallback stands in for an absent key only. A key that is present with the
    // wrong type, null included, is refused and not replaced.
    int intOr(const char* key, int fallback) const { return has(key) ? at(key).int32() : fallback; }
    std::int64_t longOr(const char* key, std::int64_t fallback) const {
        return has(key) ? at(key).integer() : fallback;
    }
    float floatOr(const char* key, float fallback) const {
        return has(key) ? static_cast<float>(at(key).number()) : fallback;
    }
    bool boolOr(const char* key, bool fallback) const { return has(key) ? at(key).boolean() : fallback; }
    std::string textOr(const char* key, std::string fallback) const {
        return has(key) ? at(key).text() : std::move(fallback);
    }

private:
    // A reference into the parsed document, never a copy, so making child Readers stays cheap even
    // for long strips.
    const Json& value_;
    std::string path_;
};

// Accepts 0 up to `symbolCount` - 1: with 12 symbols, 11 passes and 12 is refused. With
// `allowAny`, -1 passes too and stands for any symbol. The symbols must have been read before this
// is called.
int symbolIdAt(const Reader& r, int symbolCount, bool allowAny) {
    const int id = r.int32();
    if (allowAny && id == -1) return id;
    if (id < 0 || id >= symbolCount) {
        r.fail("symbol id " + std::to_string(id) + " out of range 0.." + std::to_string(symbolCount - 1));
    }
    return id;
}

// Reads a whole number from 0 to `most`. The steps before the range checks exist to give numbers
// beyond 64 bits a refusal that speaks of size and not of type; a fraction such as 2.5 still fails
// as "expected an integer".
int nonNegative(const Reader& parent, const char* key, int fallback, int most) {
    if (!parent.has(key)) return fallback;
    const Reader r = parent.at(key);
    // JSON keeps a number too large for a 64-bit integer as a floating-point value.
    if (r.json().is_number_float() && std::abs(r.json().get<double>()) >= 9.2e18) {
        r.fail("too large for an integer (whole numbers up to " + std::to_string(most) + ")");
    }
    // An unsigned value above the signed range is capped first. Converted directly it could turn
    // negative and be refused for the wrong reason; capped, it fails the upper limit as it should.
    const std::int64_t v = r.json().is_number_unsigned() && r.json().get<std::uint64_t>() > INT64_MAX
                               ? INT64_MAX
                               : r.integer();
    if (v < 0) r.fail("must not be negative");
    if (v > most) r.fail("more than " + std::to_string(most));
    return static_cast<int>(v);
}

// Limits far beyond any real design that keep a spin's sums of pays and free spins exact.
constexpr int kMostPay = 100000;
constexpr int kMostFreeSpins = 1000;
constexpr int kMostMultiplier = 100;
// The refusals in `readLines` spell this number out in their text, so a change here has to be
// repeated there.
constexpr std::size_t kMostLines = 4096;

// An absent key means linear easing, but an unknown name is refused, so a typing error cannot
// silently change how a reel moves.
Ease easeAt(const Reader& parent, const char* key) {
    if (!parent.has(key)) return Ease::Linear;
    const Reader r = parent.at(key);
    const auto e = easeFromName(r.text());
    if (!e) r.fail("unknown easing \"" + r.text() + "\"");
    return *e;
}

// Symbol ids are positions in this list: the first entry is 0. Strips, pay rows and jackpots all
// refer to them, so reordering the list in a file changes the meaning of every id in it.
void readSymbols(const Reader& root, Machine& m) {
    const Reader list = root.at("symbols");
    if (list.array().empty()) list.fail("a machine needs at least one symbol");
    if (list.size() > 200) list.fail("more than 200 symbols");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Reader s = list.at(i);
        s.object();
        SlotIcon icon;
        icon.name = s.at("name").text();
        if (icon.name.empty()) s.at("name").fail("empty symbol name");
        icon.useWildSubstitute = s.boolOr("useWildSubstitute", true);
        m.slotIcons.push_back(std::move(icon));
    }
}

void readReels(const Reader& root, Machine& m) {
    const Reader list = root.at("reels");
    if (list.array().empty()) list.fail("a machine needs at least one reel");
    if (list.size() > static_cast<std::size_t>(kMaxReels)) {
        list.fail("more than " + std::to_string(kMaxReels) + " reels");
    }
    const int symbols = static_cast<int>(m.slotIcons.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Reader r = list.at(i);
        r.object();
        Reel reel;
        const Reader strip = r.at("symbOrder");
        if (strip.array().empty()) strip.fail("empty strip");
        // Strips take real symbols only, hence no "any" here: -1 is refused, because every stop
        // must have something to show.
        for (std::size_t k = 0; k < strip.size(); ++k) reel.symbOrder.push_back(symbolIdAt(strip.at(k), symbols, false));
        reel.windowSize = r.intOr("windowSize", 3);
        // Refused and not clamped, since the window size decides which cells are scored and which
        // rows a pay line may name.
        if (reel.windowSize < 1 || reel.windowSize > kMaxRows - 1) {
            r.at("windowSize").fail("window size must be 1.." + std::to_string(kMaxRows - 1));
        }
        // From here to the end of the entry the values tune the spin's look. Numbers outside the
        // bounds given here are pulled back without a word: a delay of -2 becomes 0, a randomize
        // value of 35 becomes 20.
        reel.spinStartDelay = std::max(0.0f, r.floatOr("spinStartDelay", 0.0f));
        reel.spinStartRandomize = std::clamp(r.intOr("spinStartRandomize", 0), 0, 20);
        reel.addRotateTime = std::max(0.0f, r.floatOr("addRotateTime", 0.0f));
        reel.spinSpeedMultiplier = std::max(0, r.intOr("spinSpeedMultiplier", 1));
        reel.randomStartPosition = r.boolOr("randomStartPosition", false);
        reel.tileSizeY = r.floatOr("tileSizeY", 3.13f);
        reel.gapY = r.floatOr("gapY", 0.35f);
        m.reels.push_back(std::move(reel));
    }
}

void readSpecialSymbols(const Reader& root, Machine& m) {
    const int symbols = static_cast<int>(m.slotIcons.size());
    m.useWild = root.boolOr("useWild", false);
    m.useScatter = root.boolOr("useScatter", false);
    m.wildId = root.intOr("wild_id", -1);
    m.scatterId = root.intOr("scatter_id", -1);
    // The plain read above tolerates an absent id. Once the rule is on, the id becomes mandatory
    // and must name a listed symbol, so the value is read again through the strict path.
    if (m.useWild) m.wildId = symbolIdAt(root.at("wild_id"), symbols, false);
    if (m.useScatter) m.scatterId = symbolIdAt(root.at("scatter_id"), symbols, false);
    // A special symbol named while its rule is off is a half-made machine: say what the game would do.
    if (!m.useWild && m.wildId != -1) {
        root.at("wild_id").fail("set while useWild is off: the game would play without a wild (no symbol stands in "
                                "and no wild rows are added); set useWild to true or remove wild_id");
    }
    if (!m.useScatter && m.scatterId != -1) {
        root.at("scatter_id").fail("set while useScatter is off: the game would count no scatters and pay no "
                                   "scatter row; set useScatter to true or remove scatter_id");
    }
    // Compared only when both rules are on; with either off, its id has already been forced to -1
    // by the checks above.
    if (m.useWild && m.useScatter && m.wildId == m.scatterId) root.at("scatter_id").fail("the scatter cannot be the wild");
}

// Without the cash symbols a strip must still have something to draw; otherwise switching the cash
// economy off would leave a reel that cannot stop anywhere.
void checkCashRemoval(const Reader& root, const Machine& m) {
    // Ids are collected by symbol name, so a machine may list a cash symbol at any position, or
    // have none, in which case there is nothing to check.
    std::vector<int> cash;
    for (std::size_t i = 0; i < m.slotIcons.size(); ++i) {
        if (m.slotIcons[i].name == kSymbolNamePayPal || m.slotIcons[i].name == kSymbolNameAmazon) {
            cash.push_back(static_cast<int>(i));
        }
    }
    if (cash.empty()) return;
    for (std::size_t r = 0; r < m.reels.size(); ++r) {
        const auto& strip = m.reels[r].symbOrder;
        const bool onlyCash = std::all_of(strip.begin(), strip.end(), [&](int id) {
            return std::find(cash.begin(), cash.end(), id) != cash.end();
        });
        if (onlyCash) {
            // Reported at the reel's own strip. One other symbol anywhere on it is enough to pass.
            root.at("reels").at(r).at("symbOrder").fail("strip holds only cash symbols and would be empty once they are removed");
        }
    }
}

void readLines(const Reader& root, Machine& m) {
    m.createAllPossibleLines = root.boolOr("createAllPossibleLines", false);
    m.selectAllLines = root.boolOr("selectAllLines", true);
    m.burnLinesAtStart = root.boolOr("burnLinesAtStart", false);
    // Generated lines replace the file's own: the function returns before "lines" is looked at, so
    // that key may be absent. The reels must already be in the machine, because the lines are
    // built from it.
    if (m.createAllPossibleLines) {
        m.createAllLines();
        if (m.lines.size() > kMostLines) root.at("createAllPossibleLines").fail("more than 4096 lines");
        return;
    }
    const Reader list = root.at("lines");
    if (list.array().empty()) list.fail("a machine needs at least one pay line");
    if (list.size() > kMostLines) list.fail("more than 4096 lines");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Reader l = list.at(i);
        l.object();
        LineDef def;
        def.number = l.at("number").int32();
        if (def.number < 1) l.at("number").fail("line numbers start at 1");
        const Reader cells = l.at("cells");
        if (cells.array().empty()) cells.fail("a line needs at least one cell");
        // Two separate limits apply: the fixed length of a pay line and the number of reels. The
        // second also guards the `m.reels[k]` lookup below, as cell k belongs to reel k.
        if (cells.size() > static_cast<std::size_t>(kPayLineLength)) cells.fail("a line longer than five cells");
        if (cells.size() > m.reels.size()) cells.fail("more cells than reels");
        for (std::size_t k = 0; k < cells.size(); ++k) {
            const Reader c = cells.at(k);
            const int row = c.int32();
            // Each cell is checked against its own reel, since window sizes may differ: row 4 can
            // be valid on a reel of four rows and refused on its neighbour of three.
            if (row < 1 || row > m.reels[k].windowSize) {
                c.fail("row " + std::to_string(row) + " outside the window of reel " + std::to_string(k + 1) +
                       " (1.." + std::to_string(m.reels[k].windowSize) + ", top first)");
            }
            // Files count rows from 1, the machine from 0, so the third row is stored as 2.
            def.cells.push_back(row - 1);
        }
        m.lines.push_back(std::move(def));
    }
    // Sorting puts equal numbers side by side, so the duplicate check needs to compare neighbours
    // only: 3, 1, 3 becomes 1, 3, 3. It also fixes the order in which a choice of the first n
    // lines picks them.
    std::stable_sort(m.lines.begin(), m.lines.end(), [](const LineDef& a, const LineDef& b) { return a.number < b.number; });
    for (std::size_t i = 1; i < m.lines.size(); ++i) {
        if (m.lines[i].number == m.lines[i - 1].number) list.fail("line number " + std::to_string(m.lines[i].number) + " used twice");
    }
}

void readPayTable(const Reader& root, Machine& m) {
    const int symbols = static_cast<int>(m.slotIcons.size());
    const Reader list = root.at("payTable");
    static_cast<void>(list.array());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Reader r = list.at(i);
        r.object();
        PayLine row;
        const Reader line = r.at("line");
        if (line.array().size() > static_cast<std::size_t>(kPayLineLength)) line.fail("a pay row longer than five entries");
        bool hasSymbol = false;
        for (std::size_t k = 0; k < line.size(); ++k) {
            row.line[k] = symbolIdAt(line.at(k), symbols, true);
            // A symbol counts only if it stands on a reel the machine has. On three reels, a row
            // whose sole symbol is its fourth entry is refused, as is a row made up of -1 entries.
            hasSymbol = hasSymbol || (row.line[k] >= 0 && static_cast<int>(k) < m.reelsCount());
        }
        if (!hasSymbol) line.fail("a pay row without a symbol on the machine's reels");
        row.pay = nonNegative(r, "pay", 0, kMostPay);
        row.freeSpins = nonNegative(r, "freeSpins", 0, kMostFreeSpins);
        // An absent multiplier is 1, the neutral value, while an explicit 0 is kept as 0. The
        // scatter table differs here: it raises a `payMult` of 0 to 1.
        row.payMult = nonNegative(r, "payMult", 1, kMostMultiplier);
        row.freeSpinsMult = nonNegative(r, "freeSpinsMult", 1, kMostMultiplier);
        row.showEvent = r.boolOr("showEvent", false);
        row.lineEvent = r.textOr("LineEvent", "");
        m.payTable.push_back(std::move(row));
    }
}

void readScatterPays(const Reader& root, Machine& m) {
    // This table is optional, and without it the machine simply has no scatter rows. The line pay
    // table, in contrast, must be present, though it may be empty.
    if (!root.has("scatterPayTable")) return;
    const Reader list = root.at("scatterPayTable");
    static_cast<void>(list.array());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Reader r = list.at(i);
        r.object();
        ScatterPay row;
        row.scattersCount = r.intOr("scattersCount", 3);
        row.pay = nonNegative(r, "pay", 0, kMostPay);
        row.freeSpins = nonNegative(r, "freeSpins", 0, kMostFreeSpins);
        row.payMult = std::max(1, nonNegative(r, "payMult", 1, kMostMultiplier));
        row.freeSpinsMult = nonNegative(r, "freeSpinsMult", 1, kMostMultiplier);
        row.winEvent = r.textOr("WinEvent", "");
        m.scatterPayTable.push_back(std::move(row));
    }
}

void readJackpots(const Reader& root, Machine& m) {
    if (!root.has("jackPots")) return;
    const int symbols = static_cast<int>(m.slotIcons.size());
    const Reader list = root.at("jackPots");
    static_cast<void>(list.array());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Reader r = list.at(i);
        r.object();
        JackPotData jp;
        jp.jpName = r.at("jpName").text();
        if (jp.jpName.empty()) r.at("jpName").fail("empty jackpot name");
        // Absent and -1 mean the same: any symbol can win this jackpot.
        jp.jpSymbolId = r.has("jp_symbol_id") ? symbolIdAt(r.at("jp_symbol_id"), symbols, true) : -1;
        jp.symbolsCount = std::max(1, r.intOr("symbolsCount", 7));
        jp.startAmount = r.longOr("startAmount", 0);
        // A negative start is refused, whereas the symbol count and the increment are raised to
        // their least values, 1 and 0.
        if (jp.startAmount < 0) r.at("startAmount").fail("must not be negative");
        const std::string type = r.textOr("incType", "Const");
        if (type == "Const") {
            jp.incType = JackPotIncType::Const;
        } else if (type == "Percent") {
            jp.incType = JackPotIncType::Percent;
        } else {
            // Reached only when the key is present, because the fallback "Const" matches the first
            // branch. The same holds for the unknown `wildFeature` refusal, whose fallback is
            // "none".
            r.at("incType").fail("incType must be \"Const\" or \"Percent\"");
        }
        jp.incValue = std::max<std::int64_t>(0, r.longOr("incValue", 1));
        jp.coinsFormat = r.textOr("coinsFormat", "0,0");
        m.jackPots.push_back(std::move(jp));
    }
}

void readFeatures(const Reader& root, Machine& m) {
    const std::string wild = root.textOr("wildFeature", "none");
    if (wild == "none") {
        m.wildFeature = WildFeatureKind::None;
    } else if (wild == "tracking") {
        m.wildFeature = WildFeatureKind::Tracking;
    } else if (wild == "expanding") {
        m.wildFeature = WildFeatureKind::Expanding;
    } else {
        root.at("wildFeature").fail("wildFeature must be \"none\", \"tracking\" or \"expanding\"");
    }
    // Needs `useWild` as settled by `readSpecialSymbols`, so this section must come after that
    // one.
    if (m.wildFeature != WildFeatureKind::None && !m.useWild) root.at("wildFeature").fail("a wild feature needs useWild");
    if (!root.has("hold")) return;
    const Reader h = root.at("hold");
    h.object();
    // The key's presence switches holding on; an empty object is enough and allows as many held
    // reels as the machine has.
    m.hold.present = true;
    m.hold.maxHold = nonNegative(h, "maxHold", m.reelsCount(), kMaxReels);
    if (h.has("betMultiplier")) {
        const Reader bm = h.at("betMultiplier");
        // Exactly four entries, the last serving four held reels and more. Without the list the
        // machine keeps its built-in multipliers.
        if (bm.array().size() != 4) bm.fail("four multipliers: for 1, 2, 3 and 4 or more held reels");
        for (std::size_t k = 0; k < 4; ++k) {
            m.hold.betMultiplier[k] = bm.at(k).int32();
            if (m.hold.betMultiplier[k] < 0) bm.at(k).fail("a negative multiplier");
        }
    }
}

void readReelSettings(const Reader& root, Machine& m) {
    if (!root.has("reelSettings")) return;
    const Reader s = root.at("reelSettings");
    s.object();
    ReelSettings& rs = m.reelSettings;
    // Easing names are checked strictly, while times and angles are clamped. If the whole section
    // is absent, the defaults of `ReelSettings` apply and not the fallbacks written here.
    rs.inRotType = easeAt(s, "inRotType");
    rs.inRotTime = std::clamp(s.floatOr("inRotTime", 0.3f), 0.0f, 1.0f);
    rs.inRotAngle = std::clamp(s.floatOr("inRotAngle", 7.0f), 0.0f, 10.0f);
    rs.mainRotateType = easeAt(s, "mainRotateType");
    rs.mainRotateTime = std::max(0.0f, s.floatOr("mainRotateTime", 4.0f));
    rs.mainRotateTimeRandomize = std::clamp(s.intOr("mainRotateTimeRandomize", 10), 0, 20);
    rs.outRotType = easeAt(s, "outRotType");
    rs.outRotTime = std::clamp(s.floatOr("outRotTime", 0.3f), 0.0f, 1.0f);
    rs.outRotAngle = std::clamp(s.floatOr("outRotAngle", 7.0f), 0.0f, 10.0f);
    rs.slotTilesCount = s.intOr("slotTilesCount", 30);
    // The exception among these settings: too few tiles is refused instead of being raised to the
    // minimum.
    if (rs.slotTilesCount < 3) s.at("slotTilesCount").fail("a reel needs at least 3 tiles");
    rs.debugPredictSymbols = s.boolOr("debugPredictSymbols", false);
}

// Order matters. Symbols come first because ids are checked against them, then reels, because
// lines and pay rows are checked against those; the wild flag must be known before the wild
// feature. A new section belongs after everything it checks against.
Machine readMachine(const Json& doc) {
    const Reader root(doc, "");
    root.object();
    Machine m;
    m.machineID = root.at("machineID").text();
    if (m.machineID.empty()) root.at("machineID").fail("empty machine id");
    m.isMiniGame = root.boolOr("isMiniGame", false);
    readSymbols(root, m);
    readReels(root, m);
    readSpecialSymbols(root, m);
    checkCashRemoval(root, m);
    readLines(root, m);
    readPayTable(root, m);
    readScatterPays(root, m);
    readJackpots(root, m);
    readFeatures(root, m);
    readReelSettings(root, m);
    m.useWildInFirstPosition = root.boolOr("useWildInFirstPosition", false);
    m.useLineBetMultiplier = root.boolOr("useLineBetMultiplier", true);
    m.linebet = root.has("linebet") ? root.at("linebet").number() : 0.004;
    // Built once every table and flag from the document is in place. The checks that follow look
    // at the machine as a whole, which no single section could do.
    m.createFullPaytable();
    // A problem found here carries its own place and rule, so it is reported in the same form as a
    // refusal by a section.
    if (const auto problem = checkMachineMath(m)) throw DataError(problem->where, problem->rule);
    return m;
}

}  // namespace

MachineLoad parseMachine(std::string_view text, std::string_view source) {
    MachineLoad result;
    // With exceptions switched off, the parser returns a discarded value for bad text, which gives
    // a plain message instead of the library's own.
    const Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        result.error = std::string(source) + ": /: not valid JSON";
        return result;
    }
    try {
        // Assigned only when every check has passed; after an exception the optional stays empty,
        // and that is what makes the result test false.
        result.machine = readMachine(doc);
    } catch (const DataError& e) {
        result.error = std::string(source) + ": " + e.what();
    } catch (const Json::exception& e) {
        // Catches what the JSON library itself throws while values are read. The pointer is
        // unknown by then, so the root stands in for it.
        result.error = std::string(source) + ": /: " + e.what();
    }
    return result;
}

MachineLoad loadMachine(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened comes back as an ordinary refusal in the usual form, so
    // `loadMachines` logs it and goes on with the next one.
    if (!in) return MachineLoad{std::nullopt, file.string() + ": /: cannot be read"};
    std::ostringstream text;
    text << in.rdbuf();
    return parseMachine(text.str(), file.string());
}

std::vector<Machine> loadMachines(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // Opening the folder through `ec` turns a missing one into an empty listing and a logged
    // error, not an exception. Only names ending in exactly ".json" are taken.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    }
    if (ec) log::error("Cannot list machines in " + folder.string() + ": " + ec.message());
    // Directory iteration promises no order, so sorting is what makes the machines come out the
    // same on every device.
    std::sort(files.begin(), files.end());
    std::vector<Machine> machines;
    for (const auto& file : files) {
        MachineLoad load = loadMachine(file);
        if (load) {
            machines.push_back(std::move(*load.machine));
        } else {
            log::error("Machine skipped: " + load.error);
        }
    }
    return machines;
}

}  // namespace slots
