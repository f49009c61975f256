/*
 * Connects the settings popup's buttons to the stored settings, the running sound player and the
 * device's links. A switch first writes its new value to GameSetting, then reads it back for its
 * state node, so the display follows what was stored; music and sound also pass that value to the
 * player. Link handlers log a warning when they have no target or the device refuses it, except
 * for the store page, which is left to its helper.
 */
#include "progress/popup_setting.hpp"

#include <array>
#include <string>

#include "platform/core/log.hpp"
#include "platform/core/settings.hpp"
#include "platform/device/device.hpp"
#include "platform/scene/button.hpp"
#include "platform/scene/item_node.hpp"
#include "platform/scene/text.hpp"
#include "progress/game_setting.hpp"
#include "progress/sound_manager.hpp"
#include "shell/canvas_global.hpp"
#include "shell/composite_format.hpp"
#include "shell/text_conversions.hpp"
#include "shell/rating_helper.hpp"

namespace slots {

PopupSetting::PopupSetting(std::string name) : Popup(std::move(name)) {}

// The refresh at the end dereferences the state nodes and the label, so it must come after the
// check that everything was bound.
bool PopupSetting::bind(TemplateBinder& binder) {
    struct Binding {
        const char* path;
        void (PopupSetting::*action)();
    };
    const std::array<Binding, 6> buttons{{
        {"music", &PopupSetting::onMusicButton},
        {"sound", &PopupSetting::onSoundButton},
        {"vibration", &PopupSetting::onVibrationButton},
        {"privacy", &PopupSetting::onPrivacyButton},
        {"other_games", &PopupSetting::onOtherGamesButton},
        {"help", &PopupSetting::onHelpButton},
    }};
    for (const auto& b : buttons) {
        // The member pointer is copied into the callback because the table is local and gone once
        // bind returns.
        if (auto* button = binder.bind<Button>(b.path))
            button->setOnClick([this, action = b.action] { (this->*action)(); });
    }
    if (auto* close = binder.bind<Button>("close")) close->setOnClick([this] { this->close(); });
    nodeMusic_ = binder.bind<ItemNode>("music/state");
    nodeSound_ = binder.bind<ItemNode>("sound/state");
    nodeVibration_ = binder.bind<ItemNode>("vibration/state");
    textSupportLabel_ = binder.bind<Text>("support");
    if (!binder.ok()) return false;
    refresh();
    return true;
}

void PopupSetting::refresh() {
    nodeMusic_->show(GameSetting::music() > 0);
    nodeSound_->show(GameSetting::soundFx() > 0);
    nodeVibration_->show(GameSetting::isVibrationEnabled());
    textSupportLabel_->setText(text::format(kSupportLabelFormat, GameSetting::supportUUID()));
}

void PopupSetting::onMusicButton() {
    // Any level above zero counts as on: 0.4 switches to 0, and the next tap gives 1.0, not 0.4
    // again.
    GameSetting::setMusicVolume(GameSetting::music() == 0 ? 1.0f : 0.0f);
    nodeMusic_->show(GameSetting::music() > 0);
    // With no player alive the setting is still changed; with one, the player multiplies the value
    // by its own music cap.
    if (SoundManager* player = SoundManager::instance()) player->setMusicVolume(GameSetting::music());
}

void PopupSetting::onSoundButton() {
    GameSetting::setSoundFxVolume(GameSetting::soundFx() == 0 ? 1.0f : 0.0f);
    nodeSound_->show(GameSetting::soundFx() > 0);
    // Reaches the effect channels at once; clips started later read the setting themselves.
    if (SoundManager* player = SoundManager::instance()) player->setSoundVolume(GameSetting::soundFx());
}

void PopupSetting::onVibrationButton() {
    GameSetting::setVibration(!GameSetting::isVibrationEnabled());
    nodeVibration_->show(GameSetting::isVibrationEnabled());
}

void PopupSetting::onPrivacyButton() {
    const std::string& page = settings().privacyPolicyPage;
    // An empty page ends the test before openUrl is called, and both failures share one warning.
    if (page.empty() || !device().openUrl(page))
        log::warn("settings: the privacy policy could not be opened");
}

void PopupSetting::onOtherGamesButton() {
    StorePageHelper::openDeveloperStorePage();
}

void PopupSetting::onHelpButton() {
    const std::string& address = settings().supportAddress;
    if (address.empty()) {
        log::warn("settings: no support address is set");
        return;
    }
    // Escaped because spaces or an ampersand in the product name would otherwise break the query
    // part of the mail link.
    const std::string subject = TextConversions::escapeForUrl(kHelpSubject + device().identity().productName);
    if (!device().openUrl("mailto:" + address + "?subject=" + subject)) {
        log::warn("settings: the support mail could not be opened");
    }
}

PopupSetting* showPopupSetting() {
    CanvasGlobal* canvas = CanvasGlobal::instance();
    return canvas == nullptr ? nullptr : canvas->openPopupInternal<PopupSetting>();
}

}  // namespace slots
