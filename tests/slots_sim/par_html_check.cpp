// Reads a report page (as written by `slots-sim par --html`, or as a browser's DOM after loading it)
// beside the text report of the same run, and checks that every table holds the same figures and
// that the plots draw one bar per figure with the figure as its label. Exit status 0 when they agree.
#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Both readers fill this one shape, so a text table and a page table can be compared cell by cell
// as strings.
struct Table {
    std::string title;
    std::vector<std::vector<std::string>> rows;  // header first
};

std::string readFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The text report: "== Title ==", then rows whose cells are parted by two spaces or more.
std::vector<Table> textTables(const std::string& text) {
    std::vector<Table> out;
    std::istringstream in(text);
    std::string line;
    // A single space stays inside its cell; only a run of two or more parts cells.
    const std::regex gap(" {2,}");
    bool inTable = false;
    while (std::getline(in, line)) {
        // The two markers take six characters, so a title line needs at least seven: "== A =="
        // gives substr(3, 1), which is "A".
        if (line.rfind("== ", 0) == 0 && line.size() > 6) {
            out.push_back(Table{line.substr(3, line.size() - 6), {}});
            inTable = true;
            continue;
        }
        // A line that opens with a parenthesis is skipped without ending the table. A blank line
        // ends it, and everything up to the next title is then ignored.
        if (!inTable || line.empty() || line[0] == '(') {
            inTable = inTable && !line.empty() && line[0] == '(';
            continue;
        }
        std::vector<std::string> cells;
        // Submatch -1 yields the pieces between the gaps: "a b  5 %" becomes "a b" and "5 %". An
        // indented line starts with an empty cell.
        for (std::sregex_token_iterator it(line.begin(), line.end(), gap, -1), end; it != end; ++it) cells.push_back(*it);
        // out is not empty here, because inTable only becomes true once a title has pushed a
        // table.
        out.back().rows.push_back(cells);
    }
    return out;
}

std::string content(xmlNode* node) {
    // libxml2 hands back a new string with the text of the node and all its descendants; the
    // caller has to free it.
    xmlChar* c = xmlNodeGetContent(node);
    std::string s = c ? reinterpret_cast<const char*>(c) : "";
    xmlFree(c);
    return s;
}

// A missing attribute and an empty one both come back as "".
std::string attr(xmlNode* node, const char* name) {
    xmlChar* v = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    std::string s = v ? reinterpret_cast<const char*>(v) : "";
    xmlFree(v);
    return s;
}

bool is(xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE && xmlStrcasecmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

// Visits the node, its later siblings and everything below them, in document order. Callers pass
// the children of an element to stay inside it.
void collect(xmlNode* node, const char* name, std::vector<xmlNode*>& out) {
    for (xmlNode* n = node; n; n = n->next) {
        if (is(n, name)) out.push_back(n);
        collect(n->children, name, out);
    }
}

struct Page {
    std::vector<Table> tables;
    std::map<std::string, std::vector<std::string>> barTitles;  // per plot id
};

// Makes one table per section, from its first h2 and every row found at any depth. The result
// holds copies of the text and no nodes of the tree.
Page pageTables(xmlNode* root) {
    Page page;
    std::vector<xmlNode*> sections;
    collect(root, "section", sections);
    for (xmlNode* section : sections) {
        Table t;
        std::vector<xmlNode*> heads;
        collect(section->children, "h2", heads);
        if (!heads.empty()) t.title = content(heads[0]);
        std::vector<xmlNode*> rows;
        collect(section->children, "tr", rows);
        for (xmlNode* tr : rows) {
            std::vector<std::string> cells;
            // Only direct children count as cells, which passes over the whitespace between the
            // tags.
            for (xmlNode* c = tr->children; c; c = c->next) {
                if (is(c, "td") || is(c, "th")) cells.push_back(content(c));
            }
            t.rows.push_back(cells);
        }
        page.tables.push_back(t);
        std::vector<xmlNode*> svgs;
        collect(section->children, "svg", svgs);
        for (xmlNode* svg : svgs) {
            std::vector<xmlNode*> rects;
            collect(svg->children, "rect", rects);
            // The lookup creates the entry even when no bar follows, so main can tell a plot
            // without bars from a plot that is missing.
            auto& titles = page.barTitles[attr(svg, "id")];
            for (xmlNode* r : rects) {
                // The label is the text inside the rect; a rect whose class is not exactly "bar"
                // is not counted.
                if (attr(r, "class") == "bar") titles.push_back(content(r));
            }
        }
    }
    return page;
}

// Returns the exit status for a mismatch, so main can report and leave in one statement; wrong
// usage exits with 2 instead.
int fail(const std::string& why) {
    std::cerr << "par_html_check: " << why << '\n';
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: par_html_check xml|html PAGE TEXT\n";
        return 2;
    }
    const std::string kind = argv[1];
    const std::string html = readFile(argv[2]);
    // Any kind other than "xml" goes to the forgiving HTML parser, with its complaints silenced.
    xmlDoc* doc = kind == "xml"
                      // The page as written is well-formed XML too: the strictest reading of it.
                      ? xmlReadMemory(html.data(), static_cast<int>(html.size()), argv[2], "UTF-8", XML_PARSE_NONET)
                      : htmlReadMemory(html.data(), static_cast<int>(html.size()), argv[2], "UTF-8",
                                       HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING);
    if (!doc) return fail(std::string(argv[2]) + " does not parse as " + kind);
    const Page page = pageTables(xmlDocGetRootElement(doc));
    const std::vector<Table> text = textTables(readFile(argv[3]));
    if (text.empty()) return fail("no tables in the text");
    // Tables are matched by position, so the counts must agree before page.tables is indexed
    // below.
    if (page.tables.size() != text.size()) {
        return fail("the page has " + std::to_string(page.tables.size()) + " tables, the text " + std::to_string(text.size()));
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Table& a = text[i];
        const Table& b = page.tables[i];
        if (a.title != b.title) return fail("table " + std::to_string(i) + ": \"" + a.title + "\" against \"" + b.title + "\"");
        if (a.rows != b.rows) {
            // Looks for the first row that differs, to name it. Only the last cell of each side is
            // quoted, so two equal quotes mean the rows differ elsewhere; "(none)" marks the side
            // that has run out of rows.
            for (std::size_t r = 0; r < std::max(a.rows.size(), b.rows.size()); ++r) {
                const std::string ta = r < a.rows.size() ? a.rows[r].empty() ? "" : a.rows[r].back() : "(none)";
                const std::string tb = r < b.rows.size() ? b.rows[r].empty() ? "" : b.rows[r].back() : "(none)";
                if (r >= a.rows.size() || r >= b.rows.size() || a.rows[r] != b.rows[r]) {
                    return fail(a.title + ", row " + std::to_string(r) + ": text \"" + ta + "\", page \"" + tb + "\"");
                }
            }
        }
        // Each plot draws one labelled bar per figure of its table (none for a share of 0).
        const std::string plot = a.title == "Win per single spin" ? "bands_plot" : a.title == "Return by feature" ? "features_plot" : "";
        if (plot.empty()) continue;
        const auto it = page.barTitles.find(plot);
        if (it == page.barTitles.end()) return fail("no plot " + plot);
        std::vector<std::string> expected;
        // Row 0 is the header. The bar for a row with the cells "x" and "5 %" must be labelled "x:
        // 5 %".
        for (std::size_t r = 1; r < a.rows.size(); ++r) {
            if (plot == "bands_plot" && a.rows[r][1] == "0.0000 %") continue;
            expected.push_back(a.rows[r][0] + ": " + a.rows[r][1]);
        }
        if (plot == "bands_plot") {
            // A share too small to print still gets a bar; compare the printed ones.
            std::vector<std::string> drawn;
            // The table's rows of 0.0000 % were left out of expected, so bars with that label are
            // dropped here too before the two lists are compared in order.
            for (const std::string& t : it->second) {
                if (t.find(": 0.0000 %") == std::string::npos) drawn.push_back(t);
            }
            if (drawn != expected) return fail(plot + " bars differ from the table");
        } else if (it->second != expected) {
            return fail(plot + " bars differ from the table");
        }
    }
    xmlFreeDoc(doc);
    std::printf("par_html_check: %zu tables and their plots agree\n", text.size());
    return 0;
}
