/*
 * Shows a machine's pays, lines, features and return as pages of one popup. setMachine copies the
 * machine, describes it at the current bet and lines, and takes the return figures from this run's
 * map, the stored cache or a background computation, in that order. After that, update polls the
 * bet and line callbacks and the flag the worker raises when its figures are ready. Page changes
 * go through rebuildPage, which empties the page root and hands it to one builder. Worker and
 * popup share only the Figures object and the map behind figuresMutex.
 */
#include "slot/popup_machine_info.hpp"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>

#include "platform/core/background.hpp"
#include "platform/core/log.hpp"
#include "platform/core/paths.hpp"
#include "platform/scene/button.hpp"
#include "platform/scene/image.hpp"
#include "platform/scene/panel.hpp"
#include "platform/scene/text.hpp"
#include "shell/canvas_global.hpp"
#include "shell/composite_format.hpp"
#include "shell/number_format.hpp"

namespace slots {

namespace {

constexpr Color kGold = Color::rgb(0xFFD54F);
constexpr Color kWhite = Color::rgb(0xFFFFFF);
constexpr Color kMuted = Color::rgb(0xB8B0E8);
constexpr Color kCell = Color::rgb(0x2A2260);
constexpr Color kCellLit = Color::rgb(0xFFB300);
// The builders measure from the centre of this area with y growing downwards, so x runs from -700
// to 700 and y from -310 to 310.
constexpr Vec2 kPageSize{1400, 620};

const char* pageTitle(PopupMachineInfo::Page page) {
    switch (page) {
        case PopupMachineInfo::Page::Pays: return "PAYS";
        case PopupMachineInfo::Page::Lines: return "PAY LINES";
        case PopupMachineInfo::Page::Features: return "FEATURES";
        case PopupMachineInfo::Page::Return: return "RETURN";
    }
    return "";
}

// The parent owns the new text. The reference is good only until rebuildPage destroys the page's
// children, so use it at once and don't store it.
Text& addText(Node& parent, const std::string& name, std::string content, Vec2 position, Vec2 size, float fontSize,
              Color color, TextAlign align = TextAlign::Center, bool bold = false) {
    TextStyle style;
    style.size = fontSize;
    style.color = color;
    style.bold = bold;
    auto& text = parent.emplaceChild<Text>(name, std::move(content), style);
    text.setPosition(position);
    text.setSize(size);
    text.setAlign(align);
    return text;
}

Panel& addPanel(Node& parent, const std::string& name, Vec2 position, Vec2 size, Color color, float radius) {
    Fill fill;
    fill.color = color;
    fill.cornerRadius = radius;
    auto& panel = parent.emplaceChild<Panel>(name, fill);
    panel.setPosition(position);
    panel.setSize(size);
    return panel;
}

// Figures already computed in this run, by machine fingerprint: the second opening is instant.
std::mutex& figuresMutex() {
    // A local static is built on first use, and the language makes that safe when two threads
    // arrive together.
    static std::mutex m;
    return m;
}
// Hold figuresMutex for every access: workers insert here while the popup looks machines up.
std::map<std::string, ReturnFigures>& figuresInRun() {
    static std::map<std::string, ReturnFigures> cache;
    return cache;
}

}  // namespace

// The walk over every stop combination takes seconds, so it runs beside the game; the popup only
// polls the result and never waits for it.
struct PopupMachineInfo::Figures {
    // Guards `value`, which has no lock of its own: the writer fills `value` before setting this,
    // and readers must see it true before they touch `value`.
    std::atomic<bool> ready{false};
    ReturnFigures value;
};

PopupMachineInfo::PopupMachineInfo(std::string name) : Popup(std::move(name)) {}
PopupMachineInfo::~PopupMachineInfo() = default;

bool PopupMachineInfo::bind(TemplateBinder& binder) {
    pageRoot_ = binder.bind<Node>("page");
    title_ = binder.bind<Text>("title");
    pageLabel_ = binder.bind<Text>("page_label");
    auto* close = binder.bind<Button>("close");
    auto* next = binder.bind<Button>("next");
    auto* previous = binder.bind<Button>("previous");
    // The three button pointers are used only past this check, so a template lacking a node fails
    // here before any handler is attached.
    if (!binder.ok()) return false;
    close->setOnClick([this] { this->close(); });
    next->setOnClick([this] { nextPage(); });
    previous->setOnClick([this] { previousPage(); });
    return true;
}

void PopupMachineInfo::setMachine(const Machine& machine, std::function<std::int64_t()> lineBet,
                                  std::function<int()> selectedLines) {
    machine_ = machine;
    lineBet_ = std::move(lineBet);
    selectedLines_ = std::move(selectedLines);
    // Without callbacks the popup describes the machine at a line bet of 1 and with 0 as the line
    // count.
    shownLineBet_ = lineBet_ ? lineBet_() : 1;
    shownLines_ = selectedLines_ ? selectedLines_() : 0;
    info_ = describeMachine(*machine_, shownLineBet_, shownLines_);
    figuresShown_ = false;
    page_ = Page::Pays;

    // A fresh object for each machine: a worker still busy with an earlier one writes into the old
    // object, so its late result can't appear under this machine.
    figures_ = std::make_shared<Figures>();
    const std::string fingerprint = machineFingerprint(machine);
    std::optional<ReturnFigures> known;
    {
        std::lock_guard lock(figuresMutex());
        if (auto it = figuresInRun().find(fingerprint); it != figuresInRun().end()) known = it->second;
    }
    // The lock is already released here, so a slow lookup doesn't hold up a worker that is storing
    // its result.
    if (!known) known = cachedReturnFigures(machine);
    if (known) {
        figures_->value = *known;
        figures_->ready = true;
    } else {
        // The worker holds its own copy of the machine and of the result, so closing the popup or
        // leaving the machine never waits for it and never leaves it writing into freed memory.
        auto shared = figures_;
        auto copy = std::make_shared<Machine>(machine);
        const int threads = backgroundThreads();
        runInBackground([shared, copy, threads, fingerprint, dir = paths::dataDir()] {
            shared->value = computeReturnFigures(*copy, threads, dir);
            {
                std::lock_guard lock(figuresMutex());
                figuresInRun()[fingerprint] = shared->value;
            }
            // Must stay the last step. Raised any earlier, it would let the popup read `value`
            // while it is still being written.
            shared->ready = true;
        });
    }
    rebuildPage();
}

std::optional<ReturnFigures> PopupMachineInfo::figures() const {
    if (!figures_ || !figures_->ready) return std::nullopt;
    return figures_->value;
}

void PopupMachineInfo::showPage(Page page) {
    page_ = page;
    rebuildPage();
}

void PopupMachineInfo::nextPage() { showPage(static_cast<Page>((static_cast<int>(page_) + 1) % kPageCount)); }

void PopupMachineInfo::previousPage() {
    // Adding kPageCount first keeps the left side of % from going negative on page 0, where -1 %
    // kPageCount would give -1 and no valid page.
    showPage(static_cast<Page>((static_cast<int>(page_) + kPageCount - 1) % kPageCount));
}

void PopupMachineInfo::update(float dt) {
    Popup::update(dt);
    if (!machine_ || state() == State::Hidden) return;
    // A missing callback compares the shown value with itself, so it never triggers a rebuild.
    const std::int64_t bet = lineBet_ ? lineBet_() : shownLineBet_;
    const int lines = selectedLines_ ? selectedLines_() : shownLines_;
    if (bet != shownLineBet_ || lines != shownLines_) {
        shownLineBet_ = bet;
        shownLines_ = lines;
        info_ = describeMachine(*machine_, bet, lines);
        // The other pages read the new description the next time they are built.
        if (page_ == Page::Pays) rebuildPage();
    }
    // Swaps the "calculating" text for the figures once. buildReturn sets figuresShown_, which
    // stops this from rebuilding the page every frame.
    if (!figuresShown_ && figures() && page_ == Page::Return) rebuildPage();
}

void PopupMachineInfo::rebuildPage() {
    // Lets setMachine and showPage be called before the template is bound or a machine is set;
    // they then draw nothing.
    if (!pageRoot_ || !machine_) return;
    pageRoot_->destroyChildren();
    title_->setText(text::format("<b>{0}</b>", pageTitle(page_)));
    pageLabel_->setText(text::format("{0} / {1}", static_cast<int>(page_) + 1, kPageCount));
    switch (page_) {
        case Page::Pays: buildPays(*pageRoot_); break;
        case Page::Lines: buildLines(*pageRoot_); break;
        case Page::Features: buildFeatures(*pageRoot_); break;
        case Page::Return: buildReturn(*pageRoot_); break;
    }
}

void PopupMachineInfo::buildPays(Node& page) {
    // Pointers into info_, valid while this page is built because info_ is not reassigned until a
    // later update or setMachine.
    std::vector<const SymbolPays*> shown;
    for (const auto& symbol : info_.symbols) shown.push_back(&symbol);
    if (!info_.scatter.pays.empty()) shown.push_back(&info_.scatter);

    // Up to four columns, and at least one so that an empty list divides by 1. Ten symbols give 4
    // columns and 3 rows, rounded up, with cells of 330 by about 187 after the 20 units of
    // spacing.
    const int columns = shown.size() > 8 ? 4 : std::max<int>(1, std::min<int>(4, static_cast<int>(shown.size())));
    const int rows = std::max(1, static_cast<int>((shown.size() + columns - 1) / columns));
    const Vec2 cell{kPageSize.x / static_cast<float>(columns) - 20, kPageSize.y / static_cast<float>(rows) - 20};
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const SymbolPays& symbol = *shown[i];
        const int col = static_cast<int>(i) % columns;
        const int row = static_cast<int>(i) / columns;
        // Centre of the cell, with the spacing added back to the pitch: for 330-wide cells the
        // first column sits at -700 + 0.5 * 350 = -525.
        const Vec2 at{-kPageSize.x / 2 + (static_cast<float>(col) + 0.5f) * (cell.x + 20),
                      -kPageSize.y / 2 + (static_cast<float>(row) + 0.5f) * (cell.y + 20)};
        auto& box = addPanel(page, "symbol_" + symbol.name, at, cell, kCell, 18);
        const Color nameColor = symbol.isWild || symbol.isScatter ? kGold : kWhite;
        std::string label = symbol.name;
        if (symbol.isWild) label += "  (wild)";
        if (symbol.isScatter) label += "  (scatter)";
        addText(box, "name", "<b>" + label + "</b>", {0, -cell.y / 2 + 30}, {cell.x - 20, 44}, 30, nameColor);
        std::string lines;
        // One line per pay, with extras only when they matter: 3 symbols paying 50 coins, 10 free
        // spins and a multiplier of 2 read "3 x  50  +10 free  x2". A multiplier of 1 is left out.
        for (const auto& pay : symbol.pays) {
            if (!lines.empty()) lines += "\n";
            lines += text::format("{0} x  <color=#FFD54F>{1}</color>", pay.count, text::formatNumber(pay.coins, "#,##0"));
            if (pay.freeSpins > 0) lines += text::format("  +{0} free", pay.freeSpins);
            if (pay.payMult > 1) lines += text::format("  x{0}", pay.payMult);
        }
        // The symbol's picture (the one its reels show) on the left, its pays beside it.
        // Pays with free spins or a multiplier read longer: a smaller picture and type leave them room.
        const bool longPays = std::any_of(symbol.pays.begin(), symbol.pays.end(),
                                          [](const SymbolPays::Pay& p) { return p.freeSpins > 0 || p.payMult > 1; });
        // The height limit keeps 70 units clear for the name. In a 330 by 187 cell the picture is
        // about 117 wide, or 66 with long pays; the outer max stops a very low cell from giving a
        // negative size.
        const float pictureSize = std::max(0.0f, std::min(cell.y - 70, cell.x * (longPays ? 0.2f : 0.38f)));
        if (const std::string picture = machine_->symbolPicture(symbol.symbolId); !picture.empty()) {
            auto& image = box.emplaceChild<Image>("picture", picture);
            image.setSize({pictureSize, pictureSize});
            image.setPosition({-cell.x / 2 + pictureSize / 2 + 14, 20});
        }
        // Offset and width follow from the picture size: the text box starts 7 units right of the
        // picture and ends 13 short of the cell's right edge. Change the picture's margin and
        // these numbers must change too.
        addText(box, "pays", lines, {pictureSize / 2 + 4, 20}, {cell.x - pictureSize - 34, cell.y - 70},
                longPays ? 21.0f : 26.0f, kWhite);
    }
    addText(page, "bet_note", text::format("Coins at a line bet of {0}", text::formatNumber(shownLineBet_, "#,##0")),
            {0, kPageSize.y / 2 + 10}, {kPageSize.x, 36}, 26, kMuted);
}

void PopupMachineInfo::buildLines(Node& page) {
    const Machine& m = *machine_;
    // A ways machine lists every path as a line, far too many for small grids, so only their
    // number is shown.
    if (m.createAllPossibleLines) {
        addText(page, "ways", text::format("<b>{0} ways to win</b>\nEvery path of one cell per reel is a line.",
                                           static_cast<int>(m.lines.size())),
                {0, 0}, {kPageSize.x, 200}, 44, kWhite);
        return;
    }
    const int count = static_cast<int>(m.lines.size());
    const int columns = count > 20 ? 6 : 5;
    const int rows = std::max(1, (count + columns - 1) / columns);
    const Vec2 slot{kPageSize.x / static_cast<float>(columns), kPageSize.y / static_cast<float>(rows)};
    // The tighter direction decides, so cells stay square. For 25 lines there are 6 columns and 5
    // rows of 233 by 124 slots; with 5 reels and 3 rows the width allows about 40 and the height
    // 28, so cells are 28.
    const float cellSize = std::min((slot.x - 30) / static_cast<float>(std::max(info_.reels, 1)),
                                    (slot.y - 40) / static_cast<float>(std::max(info_.rows, 1)));
    for (int i = 0; i < count; ++i) {
        const LineDef& line = m.lines[static_cast<std::size_t>(i)];
        const Vec2 at{-kPageSize.x / 2 + (static_cast<float>(i % columns) + 0.5f) * slot.x,
                      -kPageSize.y / 2 + (static_cast<float>(i / columns) + 0.5f) * slot.y};
        auto& grid = page.emplaceChild<Node>("line_" + std::to_string(line.number));
        grid.setPosition(at);
        for (int r = 0; r < info_.reels; ++r) {
            for (int c = 0; c < info_.rows; ++c) {
                // The length check comes first: a line with fewer cells than the machine has reels
                // leaves the remaining reels unlit.
                const bool lit = r < static_cast<int>(line.cells.size()) && line.cells[static_cast<std::size_t>(r)] == c;
                // Subtracting half of the count less one centres the grid: 5 reels sit at -2 to 2
                // cell widths. The extra 10 upwards makes room for the line number below.
                addPanel(grid, "cell", {(static_cast<float>(r) - (info_.reels - 1) / 2.0f) * cellSize,
                                        (static_cast<float>(c) - (info_.rows - 1) / 2.0f) * cellSize - 10},
                         {cellSize - 3, cellSize - 3}, lit ? kCellLit : kCell, 3);
            }
        }
        addText(grid, "number", std::to_string(line.number), {0, slot.y / 2 - 18}, {slot.x, 28}, 22, kMuted);
    }
}

void PopupMachineInfo::buildFeatures(Node& page) {
    // At least four rows are assumed, so a short list keeps rows of 155 units at the top instead
    // of being spread over the page.
    const float step = kPageSize.y / static_cast<float>(std::max<std::size_t>(info_.features.size(), 4));
    for (std::size_t i = 0; i < info_.features.size(); ++i) {
        const auto& feature = info_.features[i];
        const float y = -kPageSize.y / 2 + (static_cast<float>(i) + 0.5f) * step;
        addText(page, "feature_title", "<b>" + feature.title + "</b>", {-kPageSize.x / 2 + 170, y}, {320, step}, 32,
                kGold, TextAlign::Left);
        // The longer rules run over several lines inside their row.
        addText(page, "feature_body", feature.body, {170, y}, {kPageSize.x - 360, step}, 26, kWhite, TextAlign::Left)
            .setWrap(true);
    }
}

void PopupMachineInfo::buildReturn(Node& page) {
    const auto known = figures();
    // Recorded on both paths: false keeps update polling for the figures, true ends it.
    figuresShown_ = known.has_value();
    if (!known) {
        addText(page, "calculating", "Working out this machine's return...", {0, 0}, {kPageSize.x, 80}, 40, kMuted);
        return;
    }
    // The figures are fractions, hence the factor of 100: an rtp of 0.9512 shows as "95.12 %".
    const struct {
        const char* label;
        std::string value;
    } rows[] = {
        {"Return to player", text::format("{0:0.00} %", known->rtp * 100.0)},
        {"Hit frequency", text::format("{0:0.0} %", known->hitFrequency * 100.0)},
        {"Volatility", known->volatility()},
    };
    float y = -150;
    for (const auto& row : rows) {
        addText(page, "label", row.label, {-250, y}, {560, 80}, 40, kWhite, TextAlign::Right);
        addText(page, "value", "<b>" + row.value + "</b>", {290, y}, {400, 80}, 48, kGold, TextAlign::Left);
        y += 120;
    }
    addText(page, "note", "Worked out exactly from the reels and pay table over every possible spin, free spins included.",
            {0, 230}, {kPageSize.x, 60}, 26, kMuted);
}

PopupMachineInfo* showPopupMachineInfo(const Machine& machine, std::function<std::int64_t()> lineBet,
                                       bool reelsTurning, std::function<int()> selectedLines) {
    // Returns null while the reels turn, without a canvas, or when the popup can't be opened, so
    // callers must check the result.
    if (reelsTurning) return nullptr;
    CanvasGlobal* canvas = CanvasGlobal::instance();
    if (canvas == nullptr) return nullptr;
    auto* popup = canvas->openPopupInternal<PopupMachineInfo>();
    if (popup != nullptr) popup->setMachine(machine, std::move(lineBet), std::move(selectedLines));
    return popup;
}

}  // namespace slots
