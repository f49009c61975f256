#pragma once

#include <string>
#include <vector>

#include "shell/popup.hpp"

namespace slots {

class Button;
class ItemNode;

// One star of the rating popup: its filled look over its empty one.
class RatingStar {
  public:
    RatingStar(Node* filled, Node* empty, bool keepNegativeOnActive)
        : filled_(filled), empty_(empty), keepNegativeOnActive_(keepNegativeOnActive) {}
    void setActive(bool on);
    [[nodiscard]] bool active() const { return active_; }

  private:
    Node* filled_;
    Node* empty_;
    bool keepNegativeOnActive_;
    bool active_ = false;
};

// Asks for one to five stars. Four or five lead to the platform's review request, fewer to a
// feedback mail; either way the game never asks again.
class PopupRating : public Popup {
  public:
    static constexpr const char* kTypeName = "PopupRating";
    static constexpr const char* kTapFirst = "Please tap a star to rate first";
    static constexpr const char* kFeedbackSubject = "Feedback for ";

    explicit PopupRating(std::string name = {});

    void onTapStar(int index);
    // The confirm button: the review request for four stars or more, the feedback mail below.
    void onConfirm();
    void rate();
    void sendFeedback();

    [[nodiscard]] int ratedStars() const { return ratedStars_; }
    [[nodiscard]] const std::vector<RatingStar>& stars() const { return stars_; }
    [[nodiscard]] Node* hintTapStar() const { return hintTap_; }
    [[nodiscard]] Node* hintRateUs() const { return hintRate_; }
    [[nodiscard]] Node* hintFeedback() const { return hintFeedback_; }
    [[nodiscard]] ItemNode* confirmLook() const { return confirmLook_; }

  protected:
    [[nodiscard]] bool bind(TemplateBinder& binder) override;
    void animateOpenScripting() override;
    void onPopupAction(PopupAction action) override;
    void disablePopup() override;

  private:
    std::vector<RatingStar> stars_;
    std::vector<std::string> ratingSounds_;
    int ratedStars_ = 0;
    Node* hintTap_ = nullptr;
    Node* hintRate_ = nullptr;
    Node* hintFeedback_ = nullptr;
    ItemNode* confirmLook_ = nullptr;
    Node* npc_ = nullptr;
};

// Opens the rating popup on the global overlay when the day's request is still open; null when it
// is not shown.
PopupRating* showPopupRatingIfAllowed();

}  // namespace slots
