#pragma once

#include <string>
#include <vector>

#include "platform/scene/node.hpp"
#include "platform/scene/renderer.hpp"
#include "slot/machine.hpp"
#include "slot/reel_motion.hpp"

namespace slots {

// Where one strip entry sits in the reel's window at some moment of a turn.
struct PlacedTile {
    int stripIndex = 0;
    // Rows above the bottom row's centre: 0 is the bottom cell, windowSize - 1 the top one; fractions
    // while the reel turns. Entries just outside the window are listed too, so a turning reel has
    // no gap at its edges.
    double rowsUp = 0;
};

// Reel position as a fractional strip index in [0, n): the stop the bottom row shows, plus how far
// the next entry has come down. The motion's angle counts tile steps from stop 0, turning forwards.
[[nodiscard]] double reelStripPosition(double angle, double anglePerTile, int stripLength);
// The strip entries drawn in a window of `windowSize` rows at that position, bottom first.
[[nodiscard]] std::vector<PlacedTile> placeTiles(double stripPosition, int stripLength, int windowSize);

// The look of a symbol tile: generated art until the finished pictures come.
struct SymbolLook {
    Color top;
    Color bottom;
    Color border;
    std::string label;
};
[[nodiscard]] SymbolLook symbolLook(const Machine& machine, int symbolId);

// One reel on screen: it reads the reel's motion every frame and paints the strip as a tape that
// scrolls through the window. Tiles of a winning line pulse or blink; a tile can be hidden (under an
// expanding-wild overlay).
class ReelView : public Node {
  public:
    static constexpr int kEffectCount = 3;
    static constexpr double kScaleHalf = 0.15;
    static constexpr float kScaleGrow = 1.1f;
    static constexpr double kBlinkHalf = 0.25;

    enum class Effect { None, Scale, Blink };

    ReelView(const Machine& machine, int reelIndex, const ReelMotion& motion, Vec2 cellSize);

    // Shows the effect of `tag` ("spritescale" scales, "spriteblink" blinks) on window cell `cell`
    // (0 = top); a tile holds one effect at a time.
    void showWinEffect(int cell, const std::string& tag);
    void cancelWinEffect(int cell);
    void cancelWinEffects();
    void setCellHidden(int cell, bool hidden);
    [[nodiscard]] Effect effectAt(int cell) const { return cells_[static_cast<std::size_t>(cell)].effect; }
    // The tile's scale and opacity now, from its effect.
    [[nodiscard]] float cellScale(int cell) const;
    [[nodiscard]] float cellAlpha(int cell) const;
    // The centre of window cell `cell` (0 = top) in this node's space.
    [[nodiscard]] Vec2 cellCenter(int cell) const;
    [[nodiscard]] int windowSize() const { return static_cast<int>(cells_.size()); }
    [[nodiscard]] double stripPosition() const;

    void update(float dt) override;
    void draw(Renderer& renderer, const DrawState& state) const override;
    // The symbols the reel shows, top cell first ("Gold | Torch | K"), or "turning".
    [[nodiscard]] std::string shownState() const override;

  private:
    struct CellState {
        Effect effect = Effect::None;
        double time = 0;
        bool hidden = false;
    };

    void drawTile(Renderer& renderer, const DrawState& state, int symbolId, Vec2 center, float scale,
                  float alpha, bool blurred) const;

    const Machine* machine_;
    std::vector<std::string> pictures_;  // each symbol's picture, "art/<machineID>/<name>"
    int reel_;
    const ReelMotion* motion_;
    Vec2 cellSize_;
    std::vector<CellState> cells_;
};

}  // namespace slots
