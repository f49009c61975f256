#include "shell/canvas_local.hpp"

#include <utility>

#include "shell/node_order.hpp"

namespace slots {

namespace {
NodeHandle& current() {
    static NodeHandle handle;
    return handle;
}
}  // namespace

CanvasLocal::CanvasLocal(std::string name) : Node(std::move(name)) {
    fillScreen(*this);
    current() = handle();
}

CanvasLocal::~CanvasLocal() = default;

CanvasLocal* CanvasLocal::instance() {
    return static_cast<CanvasLocal*>(current().get());
}

}  // namespace slots
