#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/json.hpp"
#include "platform/scene/node.hpp"

namespace slots {

// Layout templates: assets/ui/<id>.json describes a node tree. Each node is an object with "type"
// (node, panel, image, text, button, toggle, item_node, item_node3, item_text, slider, progress_bar,
// input_field, scroll_list, particle_burst, clip_player), "name", and optional "position" [x, y],
// "size" [w, h], "anchor" [x, y], "scale" (number or [x, y]), "rotation", "opacity", "visible",
// "z", "interactive", "modal", "clip", "children" [...], plus the fields of its type ("color",
// "gradient", "radius", "text", "font_size", "bold", "italic", "align", "wrap", "texture", "tint", "label",
// "on", "value", "placeholder", "max_length", ...). Shared looks come from assets/ui/styles.json: a
// button's "style" names a button look (its textures, pressed texture, 9-slice insets, size and
// label size, colour and offset), a text's "font" names a size, and any colour may be written
// "@name"; keys written in the template win over the look. A template is loaded by identifier;
// whatever is wrong (no file, bad JSON, an unknown type, a look the styles do not have) is logged
// with the template's identifier and nothing is built.
[[nodiscard]] std::unique_ptr<Node> loadTemplate(std::string_view id);
[[nodiscard]] std::unique_ptr<Node> buildTemplate(const Json& description, std::string_view id);

// Game code may add widget types of its own to templates.
using WidgetFactory = std::function<std::unique_ptr<Node>(const Json& description)>;
void registerWidgetType(std::string type, WidgetFactory factory);

// Binds the named nodes a screen or popup needs from its template. Every failed bind logs one
// error naming the template and the node; ok() tells the caller whether to go on.
class TemplateBinder {
  public:
    TemplateBinder(Node& root, std::string templateId) : root_(root), id_(std::move(templateId)) {}

    template <class T = Node>
    [[nodiscard]] T* bind(std::string_view path) {
        Node* node = root_.findPath(path);
        T* typed = dynamic_cast<T*>(node);
        if (typed == nullptr) fail(path, node != nullptr);
        return typed;
    }
    [[nodiscard]] bool ok() const { return ok_; }
    [[nodiscard]] const std::string& templateId() const { return id_; }

  private:
    void fail(std::string_view path, bool wrongType);

    Node& root_;
    std::string id_;
    bool ok_ = true;
};

}  // namespace slots
