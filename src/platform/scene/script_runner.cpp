/*
 * Plays parsed script steps against a stage, one frame per update. Each update runs the current
 * step through runStep, which returns true when the step is done, and next then moves on and
 * resets the step's clock and phase. Steps that last several frames keep their progress in
 * elapsed_, phase_ and to_. A failing step goes through fail, which records the reason and ends
 * the run. The helpers above the class code read a node's text, judge whether a tap would reach a
 * node, place the pointer along a drag and write the state dump.
 */
#include "platform/scene/script_runner.hpp"

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/scene/input_field.hpp"
#include "platform/scene/item_text.hpp"
#include "platform/scene/rich_text.hpp"
#include "platform/scene/stage.hpp"
#include "platform/scene/text.hpp"

namespace slots {

namespace {

// Nullopt means the node is of no text-bearing type, which differs from a text that is empty:
// expect fails on the first but can match the second. A null node gives nullopt too.
std::optional<std::string> textOf(const Node* node) {
    if (const auto* t = dynamic_cast<const Text*>(node)) return t->text();
    if (const auto* f = dynamic_cast<const InputField*>(node)) return f->text();
    if (const auto* b = dynamic_cast<const ItemText*>(node)) return b->text();
    return std::nullopt;
}

// Whether a tap that reaches `hit` counts as a tap on `node`: the node itself, a part of it, or the
// button it is a part of.
bool related(const Node* hit, const Node* node) {
    // Nothing was hit, so there is no chain to follow. Otherwise one of the two must be an
    // ancestor of the other or the same node; siblings under one parent do not count.
    if (hit == nullptr) return false;
    for (const Node* n = hit; n != nullptr; n = n->parent()) {
        if (n == node) return true;
    }
    for (const Node* n = node; n != nullptr; n = n->parent()) {
        if (n == hit) return true;
    }
    return false;
}

// The point a share t (0..1) of the way along a drag whose legs take equal time.
Vec2 pointAlong(const std::vector<Vec2>& points, float t) {
    if (points.size() < 2) return points.empty() ? Vec2{0, 0} : points.front();
    const float legs = static_cast<float>(points.size() - 1);
    // With three points and t = 0.75, t * legs is 1.5, so the pointer is half way along leg 1. At
    // t = 1 the product is 2, one past the last leg, and the min brings it back to leg 1 with a
    // share of 1.
    const auto leg = std::min(static_cast<std::size_t>(t * legs), points.size() - 2);
    return lerp(points[leg], points[leg + 1], t * legs - static_cast<float>(leg));
}

// The state dump: a line for every shown node that has a text or a state to tell, "path: what it
// shows", with paths as the steps name nodes.
void dumpShown(const Node& node, const std::string& path, std::ostream& out) {
    // Leaves out the whole subtree, since the children are reached only from below here.
    if (!node.visible()) return;
    // A text node with an empty text stays empty and gets no line; shownState stands in only for
    // nodes without a text type.
    const std::string shown = textOf(&node).value_or(node.shownState());
    if (!shown.empty()) {
        std::string line;
        // Line breaks are written as a backslash and n, so each node takes exactly one line of the
        // dump.
        for (const char c : shown) line += c == '\n' ? std::string("\\n") : std::string(1, c);
        out << path << ": " << line << '\n';
    }
    for (const auto& child : node.children()) dumpShown(*child, path + "/" + child->name(), out);
}

// Stream formatting keeps messages short: 10 becomes "10 s", where std::to_string would give
// "10.000000".
std::string seconds(double s) {
    std::ostringstream out;
    out << s << " s";
    return out.str();
}

}  // namespace

// left_ is sized from steps_, not from the moved-out parameter, so steps_ must stay declared
// before left_.
ScriptRunner::ScriptRunner(std::vector<ScriptStep> steps, Stage& stage, ScreenshotFn screenshot)
    : steps_(std::move(steps)), left_(steps_.size(), 0), stage_(stage), screenshot_(std::move(screenshot)) {
    // An empty script is over at once, which keeps update from indexing into an empty list.
    finished_ = steps_.empty();
}

// Ends the run without moving index_, so currentStep still names the failed step. A press still
// held is cancelled so that it does not outlast the script.
void ScriptRunner::fail(const ScriptStep& step, const std::string& reason) {
    failure_ = "line " + std::to_string(step.line) + ": " + reason;
    finished_ = true;
    if (stage_.pointerHeld()) stage_.pointerCancel();
}

void ScriptRunner::next() {
    ++index_;
    elapsed_ = 0;
    phase_ = 0;
    if (index_ >= steps_.size()) finished_ = true;
}

// At most one step completes per call, and time left over in the frame is not carried into the
// next step.
void ScriptRunner::update(double dt) {
    if (finished_) return;
    // A failed or quit step has set finished_, and index_ then stays where it is.
    if (runStep(steps_[index_], dt) && !finished_) next();
}

bool ScriptRunner::runStep(const ScriptStep& step, double dt) {
    using K = ScriptStep::Kind;
    // Looked up again on each frame instead of keeping a pointer, since the tree may change
    // between frames; only the pressed position is remembered.
    const auto visibleNode = [&](const std::string& path) -> Node* {
        Node* node = stage_.findPath(path);
        return node != nullptr && node->visibleInTree() ? node : nullptr;
    };
    switch (step.kind) {
        case K::TapIf:
            // A popup that shows only sometimes: tapped when it shows up free to tap within the
            // timeout, passed by otherwise.
            if (phase_ == 0) {
                Node* node = visibleNode(step.path);
                if (node == nullptr || !related(stage_.hitTest(node->worldCenter()), node)) {
                    elapsed_ += dt;
                    // Missing, hidden and covered are treated alike, and running out of time
                    // completes the step without a failure.
                    return elapsed_ >= step.seconds;
                }
                to_ = node->worldCenter();
                stage_.pointerDown(to_);
                phase_ = 1;
                return false;
            }
            stage_.pointerUp(to_);
            return true;
        case K::TapPath:
        case K::TapPoint:
        case K::LongPress: {
            if (phase_ == 0) {
                Vec2 at = step.from;
                if (step.kind != K::TapPoint) {
                    const std::string verb = step.kind == K::LongPress ? "longpress " : "tap ";
                    Node* node = visibleNode(step.path);
                    if (node == nullptr) {
                        fail(step, verb + step.path + ": no such visible node");
                        return false;
                    }
                    at = node->worldCenter();
                    // A fade or a popup still on its way may cover the node for a moment; the
                    // player waits for it too. One that stays is an error, not a tap on the cover.
                    Node* hit = stage_.hitTest(at);
                    if (!related(hit, node)) {
                        elapsed_ += dt;
                        if (elapsed_ > kTapTimeout) {
                            fail(step, verb + step.path + ": covered by " +
                                           (hit != nullptr ? hit->path()
                                                           : std::string("a layer that takes no taps")));
                        }
                        return false;
                    }
                }
                to_ = at;
                stage_.pointerDown(at);
                phase_ = 1;
                // Until now elapsed_ counted the wait for a cover to go. It restarts so that a
                // long press is held for its full time from the press on.
                elapsed_ = 0;
                return false;
            }
            if (step.kind == K::LongPress) {
                elapsed_ += dt;
                if (elapsed_ < step.seconds) return false;
            }
            // Releases at the point that was pressed, even if the node has moved since.
            stage_.pointerUp(to_);
            return true;
        }
        case K::Drag: {
            if (phase_ == 0) {
                stage_.pointerDown(step.from);
                phase_ = 1;
                return false;
            }
            elapsed_ += dt;
            // Zero seconds would divide by zero; the share is 1 instead, and the pointer is
            // released at the last point on the frame after the press.
            const float t =
                step.seconds > 0 ? static_cast<float>(std::min(1.0, elapsed_ / step.seconds)) : 1.0f;
            const Vec2 at = pointAlong(step.points, t);
            if (t < 1) {
                stage_.pointerMove(at);
                return false;
            }
            stage_.pointerUp(at);
            return true;
        }
        case K::Key:
            stage_.keyDown(step.key);
            return true;
        case K::Focus:
            // The held pointer is dropped before the callback hears that focus is lost.
            if (!step.focused) stage_.pointerCancel();
            if (onFocus_) onFocus_(step.focused);
            return true;
        case K::Type:
            stage_.textInput(step.text);
            return true;
        case K::Wait:
            elapsed_ += dt;
            return elapsed_ >= step.seconds;
        case K::WaitFor:
            // Looked at before time is counted, so a node already visible passes even with a
            // timeout of 0.
            if (visibleNode(step.path) != nullptr) return true;
            elapsed_ += dt;
            if (elapsed_ > step.seconds) {
                fail(step, "waitfor " + step.path + ": not visible after " + seconds(step.seconds));
            }
            return false;
        case K::Expect: {
            // Checks once, without waiting, and does not ask whether the node is visible. A script
            // that needs either puts a waitfor first.
            Node* node = stage_.findPath(step.path);
            if (node == nullptr) {
                fail(step, "expect " + step.path + ": no such node");
                return false;
            }
            const auto text = textOf(node);
            if (!text) {
                fail(step, "expect " + step.path + ": the node shows no text");
                return false;
            }
            // Either form will do: a node with the text <b>Win</b> matches both that markup and
            // plain Win.
            if (*text != step.text && plainText(*text) != step.text) {
                fail(step, "expect " + step.path + ": text is \"" + *text + "\", not \"" + step.text + "\"");
                return false;
            }
            return true;
        }
        case K::Screenshot: {
            const std::string error = screenshot_ ? screenshot_(step.path) : "screenshots are not available";
            if (!error.empty()) {
                fail(step, "screenshot " + step.path + ": " + error);
                return false;
            }
            return true;
        }
        case K::ShotIf: {
            // A node that is not visible on this frame means no picture and no failure; there is
            // no timeout here.
            if (visibleNode(step.path) == nullptr) return true;
            const std::string error = screenshot_ ? screenshot_(step.text) : "screenshots are not available";
            if (!error.empty()) {
                fail(step, "shotif " + step.text + ": " + error);
                return false;
            }
            return true;
        }
        case K::Dump: {
            std::ofstream out(step.path);
            // Paths start at the layer's children, so the layer's own name is not part of them.
            for (Node* layer : {&stage_.sceneLayer(), &stage_.overlayLayer()}) {
                for (const auto& child : layer->children()) dumpShown(*child, child->name(), out);
            }
            // A file that could not be opened leaves the stream failed and the writes above do
            // nothing, so this one check after them covers that case too.
            if (!out) {
                fail(step, "dump " + step.path + ": cannot be written");
                return false;
            }
            return true;
        }
        case K::Repeat:
            // Set each time the repeat is reached, so an inner block gets its full count again on
            // every pass of the outer one.
            left_[index_] = step.count;
            return true;
        // next adds one after this, so pointing index_ at the repeat itself lands on the step
        // behind it and does not reset the count. With a count of 3 the end leaves 2, then 1,
        // jumping back both times, and at 0 the run goes on.
        case K::End:
            // Back to the first step of the block while it has runs left.
            if (--left_[step.other] > 0) index_ = step.other;
            return true;
        case K::Quit:
            finished_ = true;
            return true;
    }
    return true;
}

}  // namespace slots
