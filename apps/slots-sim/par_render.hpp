#pragma once

#include <string>
#include <vector>

#include "par_sheet.hpp"
#include "platform/core/json.hpp"

namespace slots::sim {

// One table of the sheet with its figures already written out: the text, the page and their test
// read the very same strings.
struct SheetTable {
    std::string id;
    std::string title;
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> notes;
};

[[nodiscard]] std::vector<SheetTable> sheetTables(const ParSheet& sheet);
[[nodiscard]] std::string sheetText(const ParSheet& sheet);
[[nodiscard]] Json sheetJson(const ParSheet& sheet);
// A page that reads in any browser without a server: the tables, and the distribution and the return
// by feature drawn as inline SVG.
[[nodiscard]] std::string sheetHtml(const ParSheet& sheet);

// Table columns in the text are parted by two spaces or more; a cell never holds two in a row.
[[nodiscard]] std::string alignedTable(const std::vector<std::vector<std::string>>& rows);

}  // namespace slots::sim
