#pragma once

#include <functional>

#include "shell/popup.hpp"

namespace slots {

// The free-cash tutorial: one button that leads into the 24-hour cash-out. The back key cannot
// dismiss it, and it is built afresh each time it shows.
class TutorialFreePP : public Popup {
  public:
    static constexpr const char* kTypeName = "TutoriaFreePP";

    // Opens the 24-hour redeem popup and calls back once that popup has closed. The redeem layer,
    // above this one, fills it in.
    static inline std::function<void(std::function<void()> closed)> open24hRedeem;

    explicit TutorialFreePP(std::string name = {});

    void setOnTutorialClosed(std::function<void()> fn) { onTutorialClosed_ = std::move(fn); }
    void onClickButton();

    bool onBackPress() override { return false; }

  protected:
    [[nodiscard]] bool bind(TemplateBinder& binder) override;
    void disablePopup() override;

  private:
    std::function<void()> onTutorialClosed_;
};

// Shows the free-cash tutorial the first time only (its flag is set now); false when it was seen.
// `closed` runs once the 24-hour redeem popup it leads to has closed.
bool showTutorialFreePPOnce(std::function<void()> closed);

}  // namespace slots
