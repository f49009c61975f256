#pragma once

#include <functional>
#include <optional>

#include "platform/core/easing.hpp"
#include "platform/scene/node.hpp"
#include "shell/instance_stack.hpp"

namespace slots {

class Text;

// How pieces fly into the piece widget.
struct CollectingFxOption {
    float itemScale = 1;
    int spawnCount = 3;
    double spawnInterval = 0.1;
    double duration = 0.5;
    float radiusMultiply = 0;
    double destroyDelay = 0.15;
    Ease movementEase = Ease::InSine;
    bool playSound = true;
};

// The phone-piece balance on screen; it counts up like the cash balances.
class UIDirectorIphonePiece : public Node {
public:
    static constexpr const char* kValueFormat = "#,##0.0";

    explicit UIDirectorIphonePiece(std::string name = "iphone_piece", Vec2 size = {300, 90});
    ~UIDirectorIphonePiece() override;

    void refresh();
    void showCollectingFx(Vec2 worldPos, float amount, std::function<void()> onComplete,
                          std::optional<CollectingFxOption> fxOption = std::nullopt);
    void showCollectNonFx(float amount, std::function<void()> onComplete);

    [[nodiscard]] Text* textValueUI() const { return textValueUI_; }
    [[nodiscard]] Node& canvasTransform() const { return *canvasTransform_; }
    [[nodiscard]] Node& collectingPoint() const { return *collectingPoint_; }
    [[nodiscard]] int flyingIcons() const;

    CollectingFxOption defaultCollectingFxOption;
    float fxRadius = 200;

    void update(float dt) override;

private:
    void countText(float amount, double delay, double duration, std::function<void()> onComplete);

    Text* textValueUI_ = nullptr;
    Node* canvasTransform_ = nullptr;
    Node* collectingPoint_ = nullptr;
    bool listed_ = false;
    InstanceStack<UIDirectorIphonePiece>::Entry entry_{*this};
};

}  // namespace slots
