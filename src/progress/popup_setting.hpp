#pragma once

#include <functional>

#include "shell/popup.hpp"

namespace slots {

class Button;
class ItemNode;
class Text;

// The settings popup: music, sound effects and vibration switches, the player's support code, and
// links to the privacy policy, the publisher's other games and a support mail.
class PopupSetting : public Popup {
  public:
    static constexpr const char* kTypeName = "PopupSetting";
    static constexpr const char* kSupportLabelFormat =
        "Support Code\n<size=28><color=#34418F>{0}</color></size>";
    static constexpr const char* kHelpSubject = "Need support in ";

    explicit PopupSetting(std::string name = {});

    void onMusicButton();
    void onSoundButton();
    void onVibrationButton();
    void onPrivacyButton();
    void onOtherGamesButton();
    void onHelpButton();

    [[nodiscard]] ItemNode* nodeMusic() const { return nodeMusic_; }
    [[nodiscard]] ItemNode* nodeSound() const { return nodeSound_; }
    [[nodiscard]] ItemNode* nodeVibration() const { return nodeVibration_; }
    [[nodiscard]] Text* textSupportLabel() const { return textSupportLabel_; }

  protected:
    [[nodiscard]] bool bind(TemplateBinder& binder) override;

  private:
    void refresh();

    ItemNode* nodeMusic_ = nullptr;
    ItemNode* nodeSound_ = nullptr;
    ItemNode* nodeVibration_ = nullptr;
    Text* textSupportLabel_ = nullptr;
};

// Opens the settings popup on the global overlay (the lobby's and the machine menu's settings
// buttons); null when it cannot be shown.
PopupSetting* showPopupSetting();

}  // namespace slots
