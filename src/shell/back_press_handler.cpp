#include "shell/back_press_handler.hpp"

#include <algorithm>

namespace slots {

namespace {
std::vector<BackPressListener*>& list() {
    static std::vector<BackPressListener*> listeners;
    return listeners;
}
}  // namespace

BackPressListener::~BackPressListener() {
    BackPressHandler::removeListener(this);
}

void BackPressHandler::addListener(BackPressListener* listener) {
    if (listener == nullptr) return;
    auto& all = list();
    if (std::find(all.begin(), all.end(), listener) == all.end()) all.push_back(listener);
}

void BackPressHandler::removeListener(BackPressListener* listener) {
    auto& all = list();
    if (auto it = std::find(all.begin(), all.end(), listener); it != all.end()) all.erase(it);
}

void BackPressHandler::onBackKey() {
    auto& all = list();
    if (all.empty()) return;
    BackPressListener* asked = all.back();
    // The listener may open something that listens in turn (a quit dialog); only the one that was
    // asked leaves the list.
    if (asked->onBackPress()) removeListener(asked);
}

const std::vector<BackPressListener*>& BackPressHandler::listeners() {
    return list();
}

void BackPressHandler::clear() {
    list().clear();
}

}  // namespace slots
