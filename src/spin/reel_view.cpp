/*
 * Turns a reel's motion angle into a picture of its strip. The angle becomes a fractional strip
 * position, the position becomes a list of placed tiles, and each tile is drawn as a picture or,
 * without one, as a coloured tile with its name. Win effects are timers kept per window cell:
 * update() advances them, and draw() turns them into scale and opacity once the reel rests. Strip
 * rows count up from the bottom while cells count down from the top, so the code converts with
 * windowSize - 1 - row.
 */
#include "spin/reel_view.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/core/easing.hpp"

namespace slots {

// With 10 degrees per tile and 8 stops, an angle of 95 gives 9.5 and wraps to 1.5; an angle of -5
// gives -0.5 and wraps to 7.5. An empty strip or a tile angle of zero or less gives 0.
double reelStripPosition(double angle, double anglePerTile, int stripLength) {
    if (stripLength <= 0 || anglePerTile <= 0) return 0;
    const double n = stripLength;
    double p = std::fmod(angle / anglePerTile, n);
    if (p < 0) p += n;
    // fmod can hand back n itself for a tiny negative input.
    return p >= n ? 0 : p;
}

// Lists windowSize + 2 tiles, one beyond each edge. Position 1.5 with a window of 3 on 8 stops
// gives strip entries 0 to 4 at rows -1.5, -0.5, 0.5, 1.5 and 2.5. A strip shorter than that list
// repeats its entries.
std::vector<PlacedTile> placeTiles(double stripPosition, int stripLength, int windowSize) {
    std::vector<PlacedTile> tiles;
    if (stripLength <= 0 || windowSize <= 0) return tiles;
    const double base = std::floor(stripPosition);
    const double frac = stripPosition - base;
    const auto first = static_cast<std::int64_t>(base);
    tiles.reserve(static_cast<std::size_t>(windowSize) + 2);
    for (int i = -1; i <= windowSize; ++i) {
        std::int64_t index = (first + i) % stripLength;
        // The remainder keeps the sign of its left operand: at position 0 the tile below the
        // window is -1, which becomes the last stop.
        if (index < 0) index += stripLength;
        tiles.push_back({static_cast<int>(index), i - frac});
    }
    return tiles;
}

namespace {

// Distinct colours for the plain symbols, picked by id.
constexpr std::uint32_t kPalette[][2] = {
    {0xE53935, 0x8E1B1B}, {0x1E88E5, 0x0D3C7A}, {0x43A047, 0x1B5E20}, {0x8E24AA, 0x4A148C},
    {0xFB8C00, 0x9A4A00}, {0x00ACC1, 0x005662}, {0xD81B60, 0x7A0C34}, {0x7CB342, 0x33691E},
    {0x5E35B1, 0x311B92}, {0x6D4C41, 0x3E2723}, {0x546E7A, 0x263238}, {0xC0CA33, 0x6B7018},
};

}  // namespace

// Starts from a palette colour and the symbol's name, then lets the first matching special case
// override them, so the wild test wins over the scatter test. Ids wrap around the 12 colour pairs
// (id 14 takes pair 2), and negative ids take pair 0. The scatter changes only its colours and
// keeps its name as label.
SymbolLook symbolLook(const Machine& machine, int symbolId) {
    SymbolLook look;
    look.label = symbolId >= 0 && symbolId < static_cast<int>(machine.slotIcons.size())
                     ? machine.slotIcons[static_cast<std::size_t>(symbolId)].name
                     : std::string("?");
    const auto& pair = kPalette[static_cast<std::size_t>(std::max(0, symbolId)) % std::size(kPalette)];
    look.top = Color::rgb(pair[0]);
    look.bottom = Color::rgb(pair[1]);
    look.border = Color::rgb(0xFFFFFF).scaled(0.55f);
    if (symbolId == machine.wildId) {
        look = {Color::rgb(0xFFE082), Color::rgb(0xFF8F00), Color::rgb(0xFFF8E1), "WILD"};
    } else if (symbolId == machine.scatterId && machine.useScatter) {
        look.top = Color::rgb(0xBA68C8);
        look.bottom = Color::rgb(0x4A148C);
        look.border = Color::rgb(0xFFD54F);
    } else if (look.label == kSymbolNamePayPal) {
        look = {Color::rgb(0x42A5F5), Color::rgb(0x003087), Color::rgb(0xBBDEFB), "PayPal"};
    } else if (look.label == kSymbolNameAmazon) {
        look = {Color::rgb(0x424242), Color::rgb(0x111111), Color::rgb(0xFF9900), "Amazon"};
    }
    return look;
}

// Keeps pointers to the machine and the motion, so both must outlive the view. reelIndex must be a
// valid index into machine.reels. Cells and picture names are set up once here, so later changes
// to the window size or the symbol list are not picked up.
ReelView::ReelView(const Machine& machine, int reelIndex, const ReelMotion& motion, Vec2 cellSize)
    : Node("reel" + std::to_string(reelIndex)),
      machine_(&machine),
      reel_(reelIndex),
      motion_(&motion),
      cellSize_(cellSize),
      cells_(static_cast<std::size_t>(machine.reels[static_cast<std::size_t>(reelIndex)].windowSize)) {
    for (int id = 0; id < static_cast<int>(machine.slotIcons.size()); ++id)
        pictures_.push_back(machine.symbolPicture(id));
    setSize({cellSize.x, cellSize.y * static_cast<float>(cells_.size())});
}

double ReelView::stripPosition() const {
    const Reel& reel = machine_->reels[static_cast<std::size_t>(reel_)];
    return reelStripPosition(motion_->angle(), motion_->anglePerTile(),
                             static_cast<int>(reel.symbOrder.size()));
}

// y grows downwards from the node's centre: with three cells of height 100, the centres are -100,
// 0 and 100.
Vec2 ReelView::cellCenter(int cell) const {
    return {0, -size().y / 2 + (static_cast<float>(cell) + 0.5f) * cellSize_.y};
}

void ReelView::showWinEffect(int cell, const std::string& tag) {
    if (cell < 0 || cell >= windowSize()) return;
    CellState& c = cells_[static_cast<std::size_t>(cell)];
    // A tag without "blink" in it means scaling, whatever else it says. Setting the time to 0
    // restarts an effect already running on the cell.
    c.effect = tag.find("blink") != std::string::npos ? Effect::Blink : Effect::Scale;
    c.time = 0;
}

void ReelView::cancelWinEffect(int cell) {
    if (cell < 0 || cell >= windowSize()) return;
    cells_[static_cast<std::size_t>(cell)].effect = Effect::None;
}

void ReelView::cancelWinEffects() {
    for (CellState& c : cells_) c.effect = Effect::None;
}

void ReelView::setCellHidden(int cell, bool hidden) {
    if (cell < 0 || cell >= windowSize()) return;
    cells_[static_cast<std::size_t>(cell)].hidden = hidden;
}

// Three pulses of 0.3 s, then 1 again after 0.9 s although the effect stays set. At 0.15 s the
// scale peaks at 1.1; at 0.2 s t is 2 - 1.33 = 0.67, on the way back down. The cell index is not
// checked here, so callers must pass one inside the window.
float ReelView::cellScale(int cell) const {
    const CellState& c = cells_[static_cast<std::size_t>(cell)];
    if (c.effect != Effect::Scale || c.time >= kEffectCount * 2 * kScaleHalf) return 1.0f;
    // Each pulse grows over one half and shrinks over the next.
    const double inPulse = std::fmod(c.time, 2 * kScaleHalf);
    const double t = inPulse < kScaleHalf ? inPulse / kScaleHalf : 2.0 - inPulse / kScaleHalf;
    return 1.0f + (kScaleGrow - 1.0f) * ease(Ease::InSine, static_cast<float>(t));
}

// Hidden wins over every effect. A blink fades out over 0.25 s and back in over the next 0.25 s,
// three times, so the tile is opaque again from 1.5 s on.
float ReelView::cellAlpha(int cell) const {
    const CellState& c = cells_[static_cast<std::size_t>(cell)];
    if (c.hidden) return 0.0f;
    if (c.effect != Effect::Blink || c.time >= kEffectCount * 2 * kBlinkHalf) return 1.0f;
    const double inBlink = std::fmod(c.time, 2 * kBlinkHalf);
    const double t = inBlink < kBlinkHalf ? inBlink / kBlinkHalf : 2.0 - inBlink / kBlinkHalf;
    return 1.0f - ease(Ease::InSine, static_cast<float>(t));
}

void ReelView::update(float dt) {
    Node::update(dt);
    for (CellState& c : cells_) {
        // The time runs on after the last pulse; passing the total length is how cellScale() and
        // cellAlpha() know the effect is over.
        if (c.effect != Effect::None) c.time += dt;
    }
}

void ReelView::drawTile(Renderer& renderer, const DrawState& state, int symbolId, Vec2 center, float scale,
                        float alpha, bool blurred) const {
    if (alpha <= 0.0f) return;
    const SymbolLook look = symbolLook(*machine_, symbolId);
    const Affine at = state.transform * Affine::translation(center) * Affine::scaling({scale, scale});
    const Vec2 tile{cellSize_.x - 14, cellSize_.y - 14};
    const float opacity = state.opacity * alpha;
    // A turning reel shows its symbols smeared: the tile is stretched and its colours dimmed. Tiles
    // are square-cornered and opaque, so a software renderer copies them without blending.
    const Rect rect = blurred ? Rect{-tile.x / 2, -tile.y * 0.6f, tile.x, tile.y * 1.2f}
                              : Rect{-tile.x / 2, -tile.y / 2, tile.x, tile.y};
    const float dim = blurred ? 0.7f : 1.0f;
    // The symbol's own picture, square and centred on a dark plate of the cell; a turning reel
    // stretches it and dims it. A symbol without a picture shows its coloured tile and name.
    const std::string* picture = symbolId >= 0 && symbolId < static_cast<int>(pictures_.size())
                                     ? &pictures_[static_cast<std::size_t>(symbolId)]
                                     : nullptr;
    // The picture is used only if the renderer knows its texture size; otherwise the code falls
    // through to the coloured tile.
    if (picture != nullptr && renderer.textureSize(*picture)) {
        renderer.drawRect(at, {-tile.x / 2, -tile.y / 2, tile.x, tile.y},
                          Fill{Color::rgb(0x2A2148), Color::rgb(0x0C0818), 18, 2, Color::rgb(0x4A3F70)},
                          opacity);
        // The art is sized by the shorter side: a 200 by 180 cell leaves a tile of 186 by 166 and
        // art of 160. Blurred, it becomes 192 high and reaches past the plate, which is not
        // stretched.
        const float side = std::min(tile.x, tile.y) - 6;
        const Rect art = blurred ? Rect{-side / 2, -side * 0.6f, side, side * 1.2f}
                                 : Rect{-side / 2, -side / 2, side, side};
        renderer.drawImage(at, art, *picture, Color::rgb(0xFFFFFF).scaled(dim), opacity, nullptr);
        return;
    }
    renderer.drawRect(at, rect,
                      Fill{look.top.scaled(dim), look.bottom.scaled(dim), 0, 3, look.border.scaled(dim)},
                      opacity);
    // Labels of more than four bytes get the smaller font.
    TextStyle style{look.label.size() > 4 ? 34.0f : 52.0f, Color::rgb(0xFFFFFF).scaled(blurred ? 0.6f : 1.0f),
                    true};
    const Vec2 measured = renderer.measureText(look.label, style);
    renderer.drawText(at, {-measured.x / 2, -measured.y / 2}, look.label, style, opacity);
}

std::string ReelView::shownState() const {
    if (motion_->turning()) return "turning";
    const Reel& reel = machine_->reels[static_cast<std::size_t>(reel_)];
    const int w = windowSize();
    std::vector<std::string> cells(static_cast<std::size_t>(w));
    for (const PlacedTile& tile : placeTiles(stripPosition(), static_cast<int>(reel.symbOrder.size()), w)) {
        const int row = static_cast<int>(std::lround(tile.rowsUp));
        // Keeps only tiles that sit on a row, with a small tolerance for rounding in the angle. At
        // position 2.9999 the tiles land at 0.0001, 1.0001 and 2.0001 and still count as rows 0 to
        // 2; the top one is the extra tile from placeTiles().
        if (row < 0 || row >= w || std::abs(tile.rowsUp - row) > 1e-3) continue;
        cells[static_cast<std::size_t>(w - 1 - row)] =
            machine_->symbolName(reel.symbOrder[static_cast<std::size_t>(tile.stripIndex)]);
    }
    std::string shown;
    for (const std::string& name : cells) shown += (shown.empty() ? "" : " | ") + name;
    return shown;
}

void ReelView::draw(Renderer& renderer, const DrawState& state) const {
    const Reel& reel = machine_->reels[static_cast<std::size_t>(reel_)];
    const int n = static_cast<int>(reel.symbOrder.size());
    const int w = windowSize();
    // Blurring follows the phase while effects follow turning(), so a reel that turns in some
    // other phase is drawn sharp and without effects.
    const bool turning =
        motion_->phase() == ReelMotion::Phase::Main || motion_->phase() == ReelMotion::Phase::Endless;
    const float bottomY = size().y / 2 - cellSize_.y / 2;
    const bool resting = !motion_->turning();
    for (const PlacedTile& tile : placeTiles(stripPosition(), n, w)) {
        // Gives the same centres as cellCenter() at rest: with three cells of 100, row 2 lands at
        // 100 - 200 = -100, the centre of cell 0. The extra tiles fall outside the node's height,
        // and nothing here clips them.
        const Vec2 center{0, bottomY - static_cast<float>(tile.rowsUp) * cellSize_.y};
        float scale = 1.0f;
        float alpha = 1.0f;
        // At rest every window row is one cell; its effect applies to the tile sitting there.
        const int row = static_cast<int>(std::lround(tile.rowsUp));
        if (resting && row >= 0 && row < w && std::abs(tile.rowsUp - row) < 1e-3) {
            const int cell = w - 1 - row;
            scale = cellScale(cell);
            alpha = cellAlpha(cell);
        }
        drawTile(renderer, state, reel.symbOrder[static_cast<std::size_t>(tile.stripIndex)], center, scale,
                 alpha, turning);
    }
}

}  // namespace slots
