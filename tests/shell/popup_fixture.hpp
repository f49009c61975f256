#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/frame_loop.hpp"
#include "platform/scene/button.hpp"
#include "platform/scene/stage.hpp"
#include "platform/scene/text.hpp"
#include "shell/back_press_handler.hpp"
#include "shell/canvas_global.hpp"

namespace slots::testing {

// A stage with the global overlay on it, popup templates served from memory, and the game's frame
// loop driven by hand.
class PopupFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        scheduler().clear();
        tweens().killAll();
        BackPressHandler::clear();
        canvas_ = std::make_unique<CanvasGlobal>(stage_.overlayLayer(), [this](const std::string& path) {
            loaded_.push_back(path);
            return makeTemplate(path);
        });
    }

    void TearDown() override {
        canvas_.reset();
        scheduler().clear();
        tweens().killAll();
        BackPressHandler::clear();
        flushDestroyedNodes();
    }

    // Frames of 1/60 s, as the game runs them.
    void run(double seconds) {
        constexpr double frame = 1.0 / 60.0;
        for (double left = seconds; left > 1e-9; left -= frame) {
            const double dt = left < frame ? left : frame;
            frameLoop().step(dt);
            stage_.advance(static_cast<float>(dt));
        }
    }

    // A template for every popup path except those listed in `missing`; dialogs get their texts
    // and buttons.
    std::unique_ptr<Node> makeTemplate(const std::string& path) {
        for (const auto& m : missing_) {
            if (m == path) return nullptr;
        }
        auto window = std::make_unique<Node>("window");
        window->setSize({800, 500});
        window->setPosition({960, 540});
        if (path.find("Dialog") != std::string::npos) {
            window->emplaceChild<Text>("title");
            window->emplaceChild<Text>("content");
            auto& left = window->emplaceChild<Button>("button_left");
            left.emplaceChild<Text>("label");
            if (path.find("Two") != std::string::npos) {
                auto& right = window->emplaceChild<Button>("button_right");
                right.emplaceChild<Text>("label");
            }
        }
        return window;
    }

    CanvasGlobal& canvas() { return *canvas_; }

    std::vector<std::string> loaded_;
    std::vector<std::string> missing_;
    Stage stage_;
    std::unique_ptr<CanvasGlobal> canvas_;
};

}  // namespace slots::testing
