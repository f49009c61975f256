#pragma once

#include <functional>
#include <vector>

#include "platform/scene/node.hpp"
#include "platform/scene/renderer.hpp"

namespace slots {

// The silver cover over one half of a scratch card. It is a grid of small cells: a drag clears the
// cells under its path, so what lies beneath shows exactly where the pointer went. A drag that
// uncovers enough new cells counts as one stroke. The cover is also cut into vertical pieces that
// are taken away one by one when the half opens.
class ScratchMask : public Node {
  public:
    static constexpr float kCellSize = 20;
    static constexpr float kBrushRadius = 34;
    // Share of the half a drag must newly uncover to count as a stroke.
    static constexpr float kStrokeShare = 0.05f;

    ScratchMask(std::string name, Vec2 size, int pieces);

    [[nodiscard]] bool acceptsDrag() const override { return scratchable_; }
    void onDragBegin(const PointerEvent& event) override;
    void onDrag(const PointerEvent& event) override;
    void onDragEnd(const PointerEvent& event) override;
    void draw(Renderer& renderer, const DrawState& state) const override;

    // Clears the cells along a segment in world coordinates; returns how many were newly cleared.
    int scratchSegment(Vec2 worldFrom, Vec2 worldTo);

    void setOnStroke(std::function<void()> fn) { onStroke_ = std::move(fn); }
    void setScratchable(bool on) { scratchable_ = on; }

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
    Vec2 last_{0, 0};
    std::function<void()> onStroke_;
    Fill cover_;
};

}  // namespace slots
