#include "redeem/ui_who_withdrew.hpp"

#include "platform/scene/text_measure.hpp"
#include "redeem/redeem_helper.hpp"
#include "redeem/who_withdrew_helper.hpp"

namespace slots {

namespace {
constexpr float kLineFontSize = 32;
}  // namespace

UIWhoWithdrew::UIWhoWithdrew(std::string name) : Node(std::move(name)) {
    TextStyle style;
    style.size = kLineFontSize;
    text_ = &emplaceChild<Text>("textContent", "", style);
    text_->setAlign(TextAlign::Left);
    text_->setAnchor({0, 0.5f});
    setAnchor({0, 0.5f});
}

void UIWhoWithdrew::showAtLocalPosX(float x, std::function<void()> onComplete) {
    move_.kill(false);
    const Vec2 at = position();
    setPosition({x, at.y});
    const std::string line = WhoWithdrewHelper::lineText(RedeemHelper::isRdmEnabled());
    TextStyle style;
    style.size = kLineFontSize;
    width_ = measureLineWidth(line, style);
    text_->setText(line);
    text_->setSize({width_, 60});
    setSize({width_, 60});
    const float end = WithdrawMarquee::endX(width_);
    const double seconds = WithdrawMarquee::travelSeconds(x, width_);
    move_ = tweens()
                .to(owner(), x, end, seconds, Ease::Linear, [this](float v) { setPosition({v, position().y}); })
                .onComplete(std::move(onComplete));
}

void UIWhoWithdrew::stop() { move_.kill(false); }

WhoWithdrewTicker::WhoWithdrewTicker(std::string name, int lines) : Node(std::move(name)) {
    setClipsChildren(true);
    setSize({2 * WhoWithdrewHelper::kStartX, 70});
    for (int i = 0; i < lines; ++i) lines_.push_back(&emplaceChild<UIWhoWithdrew>("line" + std::to_string(i)));
}

void WhoWithdrewTicker::show() {
    last_ = {};
    for (UIWhoWithdrew* line : lines_) showWhoWithdrew(*line);
}

void WhoWithdrewTicker::hide() {
    for (UIWhoWithdrew* line : lines_) line->stop();
}

void WhoWithdrewTicker::showWhoWithdrew(UIWhoWithdrew& line) {
    // Lines are laid out around the ticker's centre, so its local x runs from -576 to 576.
    const Node* last = last_.get();
    const auto* lastLine = dynamic_cast<const UIWhoWithdrew*>(last);
    const float x = lastLine ? lastLine->position().x + lastLine->width() + WhoWithdrewHelper::kGap
                             : WhoWithdrewHelper::kStartX;
    last_ = line.handle();
    line.showAtLocalPosX(x, [this, &line] { showWhoWithdrew(line); });
}

}  // namespace slots
