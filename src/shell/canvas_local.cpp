/*
 * Each new CanvasLocal puts its own handle in one function-local static, replacing the previous
 * overlay's, and instance() resolves that handle on every call.
 */
#include "shell/canvas_local.hpp"

#include <utility>

#include "shell/node_order.hpp"

namespace slots {

namespace {
NodeHandle& currentLocal() {
    static NodeHandle handle;
    return handle;
}
}  // namespace

CanvasLocal::CanvasLocal(std::string name) : Node(std::move(name)) {
    fillScreen(*this);
    currentLocal() = handle();
}

CanvasLocal::~CanvasLocal() = default;

CanvasLocal* CanvasLocal::instance() {
    return static_cast<CanvasLocal*>(currentLocal().get());
}

}  // namespace slots
