#pragma once

#include <functional>
#include <vector>

#include "platform/scene/node.hpp"
#include "platform/scene/renderer.hpp"

namespace slots {

// The silver cover over one half of a scratch card. It is a grid of small cells: a stroke clears the
// cells under its path, so what lies beneath shows exactly where the pointer went. A stroke that
// uncovers enough new cells counts; a cover scratched mostly away counts as open whatever the
// strokes were, so a half can never be left looking open while it still waits for strokes. The
// cover is also cut into vertical pieces that are taken away one by one when the half opens.
// The strokes come from the card's ScratchSurface, so one drag can pass from half to half.
class ScratchMask : public Node {
  public:
    static constexpr float kCellSize = 20;
    static constexpr float kBrushRadius = 34;
    // Share of the half a stroke must newly uncover to count.
    static constexpr float kStrokeShare = 0.05f;
    // Share of the half that, once scratched away, opens it.
    static constexpr float kOpenShare = 0.75f;

    ScratchMask(std::string name, Vec2 size, int pieces);

    void draw(Renderer& renderer, const DrawState& state) const override;

    // One pointer stroke: it begins, moves along segments in world coordinates, and ends. Only a
    // scratchable cover takes the segments; the stroke counts at its end.
    void beginStroke();
    void strokeSegment(Vec2 worldFrom, Vec2 worldTo);
    void endStroke();

    // Clears the cells along a segment in world coordinates; returns how many were newly cleared.
    int scratchSegment(Vec2 worldFrom, Vec2 worldTo);

    void setOnStroke(std::function<void()> fn) { onStroke_ = std::move(fn); }
    // Called while a scratchable cover is scratched mostly away (kOpenShare), during the stroke.
    void setOnUncovered(std::function<void()> fn) { onUncovered_ = std::move(fn); }
    void setScratchable(bool on) { scratchable_ = on; }
    [[nodiscard]] bool scratchable() const { return scratchable_; }

    [[nodiscard]] int pieceCount() const { return static_cast<int>(pieceVisible_.size()); }
    void setPieceVisible(int piece, bool visible);
    [[nodiscard]] bool pieceVisible(int piece) const {
        return pieceVisible_[static_cast<std::size_t>(piece)];
    }
    // Every cell and piece covered again.
    void reset();
    // Share of the cover cleared by scratching, 0..1.
    [[nodiscard]] float revealed() const;
    [[nodiscard]] int strokeCells() const;

  private:
    [[nodiscard]] int pieceOf(int column) const { return column * pieceCount() / cols_; }
    int clearAround(Vec2 local);

    int cols_;
    int rows_;
    std::vector<bool> cleared_;
    std::vector<bool> pieceVisible_;
    bool scratchable_ = true;
    int strokeFresh_ = 0;
    std::function<void()> onStroke_;
    std::function<void()> onUncovered_;
    Fill cover_;
};

// The face of a scratch card: it takes a drag that starts anywhere over the card and hands every
// segment of it to each cover, so a long drag scratches the upper half and, once that is open,
// goes on into the lower one.
class ScratchSurface : public Node {
  public:
    ScratchSurface(std::string name, Vec2 size, std::vector<ScratchMask*> masks);

    [[nodiscard]] bool acceptsDrag() const override { return true; }
    void onDragBegin(const PointerEvent& event) override;
    void onDrag(const PointerEvent& event) override;
    void onDragEnd(const PointerEvent& event) override;

  private:
    std::vector<ScratchMask*> masks_;
    Vec2 last_{0, 0};
};

}  // namespace slots
