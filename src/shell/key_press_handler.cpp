/*
 * Keeps one list of key listeners for the whole program and offers a key to them newest first
 * until one uses it up. The list holds plain pointers and owns nothing, so a listener's destructor
 * takes it off the list.
 */
#include "shell/key_press_handler.hpp"

#include <algorithm>

namespace slots {

namespace {
std::vector<KeyPressListener*>& keyListeners() {
    static std::vector<KeyPressListener*> listeners;
    return listeners;
}
}  // namespace

KeyPressListener::~KeyPressListener() {
    KeyPressHandler::removeListener(this);
}

void KeyPressHandler::addListener(KeyPressListener* listener) {
    if (listener == nullptr) return;
    auto& all = keyListeners();
    if (std::find(all.begin(), all.end(), listener) == all.end()) all.push_back(listener);
}

void KeyPressHandler::removeListener(KeyPressListener* listener) {
    auto& all = keyListeners();
    if (auto it = std::find(all.begin(), all.end(), listener); it != all.end()) all.erase(it);
}

void KeyPressHandler::onKey(Key key) {
    // A copy: a listener may leave the list (or a screen may open) while the key is handled.
    const std::vector<KeyPressListener*> asked(keyListeners().rbegin(), keyListeners().rend());
    for (KeyPressListener* listener : asked) {
        // An earlier listener may have removed this one, even by destroying it, so the live list
        // is checked before the pointer is used.
        if (std::find(keyListeners().begin(), keyListeners().end(), listener) == keyListeners().end()) continue;
        if (listener->onKeyPress(key)) return;
    }
}

const std::vector<KeyPressListener*>& KeyPressHandler::listeners() {
    return keyListeners();
}

}  // namespace slots
