/*
 * Prepares a machine's pay table, lines and strips for play. createFullPaytable() expands payTable
 * into payTableFull, adding the variants in which wilds stand in for symbols, so
 * setPayTableFromJson(), which replaces payTable, has to come before it for new rows to count.
 * createAllLines() builds the lines separately, from the reels' window sizes alone. Throughout, a
 * symbol id is an index into slotIcons, and -1 marks an empty cell or an unknown symbol.
 */
#include "slot/machine.hpp"

#include <algorithm>

#include "platform/core/json.hpp"
#include "platform/core/log.hpp"
#include "progress/coin_sum.hpp"

namespace slots {

PayLine PayLine::copyRow() const {
    PayLine copy;
    copy.line = line;
    copy.pay = pay;
    copy.freeSpins = freeSpins;
    copy.lineEvent = lineEvent;
    copy.payMult = payMult;
    return copy;
}

void PayLine::clampLine(int reelsCount) {
    rebuildLine();
    // Cells past the last reel become -1, which the counting and wild steps skip. A negative reel
    // count is treated as 0 and blanks the whole row.
    for (int i = std::max(reelsCount, 0); i < kPayLineLength; ++i) line[i] = -1;
}

void PayLine::setupPayLineData(const Machine& machine) {
    symbolCount = 0;
    symbolId = -1;
    // The first symbol found names the row, while every filled cell is counted: 3, 3, 7 followed
    // by empty cells gives symbolId 3 and symbolCount 3.
    for (int id : line) {
        if (id < 0) continue;
        ++symbolCount;
        if (symbolId < 0) symbolId = id;
    }
    // The range test guards the lookup; a row with no symbol, or with an id outside slotIcons,
    // falls back to true.
    useWildSubstitute = symbolId >= 0 && symbolId < static_cast<int>(machine.slotIcons.size())
                            ? machine.slotIcons[symbolId].useWildSubstitute
                            : true;
}

std::vector<PayLine> PayLine::getWildLines(const Machine& machine) const {
    std::vector<PayLine> variants;
    if (!machine.useWild) return variants;
    const bool wildFirst = machine.useWildInFirstPosition;

    std::vector<int> candidates;
    int realCount = 0;
    for (int i = 0; i < kPayLineLength && i < machine.reelsCount(); ++i) {
        const int id = line[i];
        if (id == -1 || id == machine.wildId) continue;
        ++realCount;
        // Without wilds in first position the row's first real symbol has to stay, so it never
        // becomes a candidate.
        if (realCount == 1 && !wildFirst) continue;
        if (id >= 0 && id < static_cast<int>(machine.slotIcons.size()) && machine.slotIcons[id].useWildSubstitute) {
            candidates.push_back(i);
        }
    }

    const auto n = static_cast<int>(candidates.size());
    // With wilds allowed first, every real symbol may be a candidate, so one must be left or the
    // row could turn all wild. For three equal substitutable symbols that gives 6 variants (n = 3,
    // at most 2 wilds); otherwise the first is already excluded and there are 3 (n = 2, at most
    // 2).
    const int maxWilds = n - (wildFirst ? 1 : 0);
    // Counting in base 2 with the last candidate as the lowest digit lists the variants in the order
    // designers see them in the pay table report.
    for (std::uint32_t mask = 1; mask < (1u << n); ++mask) {
        const int size = std::popcount(mask);
        if (size < 1 || size > maxWilds) continue;
        PayLine variant = copyRow();
        for (int digit = 0; digit < n; ++digit) {
            // Bit 0 stands for the last candidate: with candidates at cells 1 and 2, mask 1 puts
            // the wild in cell 2, mask 2 in cell 1 and mask 3 in both.
            if (mask & (1u << digit)) variant.line[candidates[n - 1 - digit]] = machine.wildId;
        }
        variants.push_back(std::move(variant));
    }
    return variants;
}

std::int64_t JackPotData::increment() const {
    // A negative setting adds nothing. As a percentage, 5 on a start amount of 2000 adds 100 a
    // spin.
    const std::int64_t value = std::max<std::int64_t>(0, incValue);
    if (incType == JackPotIncType::Percent)
        return coins::fromDouble(static_cast<double>(startAmount) * static_cast<double>(value) / 100.0);
    return value;
}

int HoldSettings::multiplierFor(int held) const {
    if (held <= 0) return 1;
    // The entry for one held reel is at index 0, and more than four held reels share the entry at
    // index 3. An entry below 1 still multiplies by 1.
    return std::max(1, betMultiplier[static_cast<std::size_t>(std::min(held, 4) - 1)]);
}

int HoldSettings::mostHeld(int reels) const {
    // At least one reel may be held even when maxHold is 0 or less, but never more than the
    // machine has.
    return std::min(reels, std::max(1, maxHold));
}

int Machine::findSymbolId(std::string_view name) const {
    for (std::size_t i = 0; i < slotIcons.size(); ++i) {
        if (slotIcons[i].name == name) return static_cast<int>(i);
    }
    // Machines without the cash symbols (the lucky spin) are looked up for them too.
    log::debug("Cannot find symbol " + std::string(name) + "!!!");
    return -1;
}

const std::string& Machine::symbolName(int id) const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string kNoSprite = "no sprite";
    if (id < 0 || id >= static_cast<int>(slotIcons.size()) || slotIcons[id].name.empty()) return kNoSprite;
    return slotIcons[id].name;
}

std::string Machine::symbolPicture(int id) const {
    if (id < 0 || id >= static_cast<int>(slotIcons.size())) return {};
    return artFolder() + "/" + slotIcons[static_cast<std::size_t>(id)].name;
}

void Machine::createFullPaytable() {
    payTableFull.clear();
    for (PayLine& row : payTable) {
        // The machine's setting overrides whatever the row carried, including a value read from
        // JSON.
        row.useWildInFirstPosition = useWildInFirstPosition;
        row.clampLine(reelsCount());
        // Must follow clampLine(), or cells beyond the last reel would be counted, and precede the
        // copy, so that payTableFull receives the counts.
        row.setupPayLineData(*this);
        payTableFull.push_back(row);
        if (!useWild) continue;
        for (PayLine& variant : row.getWildLines(*this)) {
            // copyRow() does not carry the symbol count and id over, and a wild may have changed
            // the first symbol, so they are worked out anew.
            variant.setupPayLineData(*this);
            payTableFull.push_back(std::move(variant));
        }
    }
}

std::string Machine::paytableToJsonString() const {
    Json list = Json::array();
    for (const PayLine& row : payTable) {
        // setPayTableFromJson() reads these same keys, so a renamed key has to change in both
        // places.
        list.push_back({{"line", row.line},
                        {"pay", row.pay},
                        {"freeSpins", row.freeSpins},
                        {"showEvent", row.showEvent},
                        {"LineEvent", row.lineEvent},
                        {"payMult", row.payMult},
                        {"freeSpinsMult", row.freeSpinsMult},
                        {"useWildInFirstPosition", row.useWildInFirstPosition}});
    }
    return Json{{"list", list}}.dump();
}

void Machine::setPayTableFromJson() {
    log::info("old paytable json: " + paytableToJsonString());
    if (payTableJsonString.empty()) {
        log::info("payTableJsonString : empty");
        return;
    }
    // With the last argument false, broken text yields a discarded value instead of an exception.
    const Json doc = Json::parse(payTableJsonString, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("list") || !doc["list"].is_array()) return;
    // Rows are gathered aside, so an early return on a malformed one leaves payTable as it was; an
    // empty list keeps it too.
    std::vector<PayLine> rows;
    for (const Json& item : doc["list"]) {
        if (!item.is_object()) return;
        PayLine row;
        const Json line = item.value("line", Json::array());
        if (!line.is_array() || line.size() > kPayLineLength) return;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (!line[i].is_number_integer()) return;
            row.line[i] = line[i].get<int>();
        }
        row.pay = item.value("pay", 0);
        row.freeSpins = item.value("freeSpins", 0);
        row.showEvent = item.value("showEvent", false);
        row.lineEvent = item.value("LineEvent", std::string());
        row.payMult = item.value("payMult", 1);
        row.freeSpinsMult = item.value("freeSpinsMult", 1);
        row.useWildInFirstPosition = item.value("useWildInFirstPosition", false);
        rows.push_back(std::move(row));
    }
    if (!rows.empty()) payTable = std::move(rows);
}

void Machine::createAllLines() {
    lines.clear();
    std::vector<int> reelsWithCells;
    for (int r = 0; r < reelsCount(); ++r) {
        if (reels[r].windowSize > 0) reelsWithCells.push_back(r);
    }
    // Without this return, the loop below would add one line with no cells.
    if (reelsWithCells.empty()) return;
    std::vector<int> odometer(reelsWithCells.size(), 0);
    int number = 1;
    while (true) {
        LineDef def;
        def.number = number++;
        // Holds one cell per entry of reelsWithCells, so reels with an empty window have no place
        // in it.
        def.cells = odometer;
        lines.push_back(std::move(def));
        int digit = static_cast<int>(odometer.size()) - 1;
        // A digit that reaches its window size returns to 0 and carries to the reel on its left; a
        // carry past the first reel ends the list. Windows of 3 and 2 cells give 0-0, 0-1, 1-0,
        // 1-1, 2-0, 2-1, numbered 1 to 6.
        while (digit >= 0 && ++odometer[digit] == reels[reelsWithCells[digit]].windowSize) {
            odometer[digit] = 0;
            --digit;
        }
        if (digit < 0) break;
    }
}

void removeSymbolFromInAllReel(Machine& machine, std::string_view name) {
    const int id = machine.findSymbolId(name);
    if (id < 0) return;
    for (Reel& reel : machine.reels) {
        auto& strip = reel.symbOrder;
        const auto kept = std::count_if(strip.begin(), strip.end(), [id](int s) { return s != id; });
        if (kept == 0) {
            log::error("Reel strip holds only " + std::string(name) + "; one entry is kept");
            // Keeps a strip from being emptied. The size test also covers a strip that was empty
            // already, where begin() + 1 would be invalid.
            if (strip.size() > 1) strip.erase(strip.begin() + 1, strip.end());
            continue;
        }
        std::erase(strip, id);
    }
}

}  // namespace slots
