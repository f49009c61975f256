/*
 * Turns JSON layout descriptions into trees of widgets. loadTemplate checks the identifier and
 * reads the file, buildTemplate turns failures into a log line and a null result, and build() does
 * the work recursively: it picks the look that fills in absent fields, creates the widget, applies
 * the fields common to all nodes, and then builds and attaches the children. Values are read
 * through Fields, which warns and falls back on a wrong kind of value but throws on an unknown
 * shared name. The style sheet and the registry of custom types are process-wide statics.
 */
#include "platform/scene/ui_template.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "platform/core/log.hpp"
#include "platform/core/paths.hpp"
#include "platform/scene/clip_player.hpp"
#include "platform/scene/widgets.hpp"

namespace slots {

namespace {

// A function-local static, created on first use, so types can be registered even while other
// globals are being initialised.
std::map<std::string, WidgetFactory, std::less<>>& customTypes() {
    static std::map<std::string, WidgetFactory, std::less<>> types;
    return types;
}

// Thrown anywhere below build() to abandon the whole template. It does not derive from
// std::exception, so buildTemplate needs a separate handler for it.
struct BuildError {
    std::string message;
};

// The shared looks every template may name: assets/ui/styles.json, read once per assets folder.
// "fonts.sizes" names text sizes, "colours" names colours (written "@name" in a template) and
// "buttons" names button looks.
struct UiStyleSheet {
    // The path the sheet was read from, which also serves as the cache key in uiStyleSheet().
    std::filesystem::path file;
    Json fontSizes = Json::object();
    Json colours = Json::object();
    Json buttons = Json::object();
};

// A file's JSON: a discarded value when it does not parse, nothing when it cannot be read.
std::optional<Json> readJsonFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    std::stringstream buffer;
    buffer << in.rdbuf();
    // The last argument turns parse exceptions off, so bad JSON comes back as a discarded value
    // that the caller has to test for.
    return Json::parse(buffer.str(), nullptr, false);
}

const UiStyleSheet& uiStyleSheet() {
    static UiStyleSheet sheet;
    static bool loaded = false;
    const auto file = paths::assetsDir() / "ui" / "styles.json";
    // Only a change of the assets folder causes another read; edits to the file under the same
    // path are not noticed. A reload overwrites the one static sheet, so pointers into its
    // sections do not survive it.
    if (loaded && sheet.file == file) return sheet;
    sheet = UiStyleSheet{file};
    // Set before reading, so a missing or broken file is remembered too and its error is logged
    // once, not on each lookup.
    loaded = true;
    const std::optional<Json> read = readJsonFile(file);
    if (!read) return sheet;  // no shared looks: a template naming one says so when it is built
    const Json& j = *read;
    // A discarded value is not an object either, so this covers both a parse failure and a valid
    // file whose top level is, say, a list.
    if (!j.is_object()) {
        log::error("ui: styles are not valid JSON (" + file.string() + ")");
        return sheet;
    }
    // Yields an empty object when a section is absent or of the wrong kind, so lookups can call
    // find() without checking the type first.
    const auto section = [&j](const char* a, const char* b = nullptr) {
        const auto it = j.find(a);
        if (it == j.end() || !it->is_object()) return Json::object();
        if (b == nullptr) return *it;
        const auto inner = it->find(b);
        return inner != it->end() && inner->is_object() ? *inner : Json::object();
    };
    sheet.fontSizes = section("fonts", "sizes");
    sheet.colours = section("colours");
    sheet.buttons = section("buttons");
    return sheet;
}

// Reads the fields of one node description. A field of the wrong kind is logged with the template,
// the node and the field, and left at its default: a typo in a colour should not cost the popup.
// A name of a shared look ("style", "font", "@colour") that the styles do not have is a build error:
// it is a template that lost its look, not a value to default. Fields the template leaves out are
// taken from `defaults` (the button look it names, or the label look of its button) when given.
class Fields {
  public:
    // Keeps references to the JSON and the path and a view of the identifier, not copies, so all
    // of them must outlive this object.
    Fields(const Json& j, std::string_view id, const std::string& where, const Json* defaults = nullptr)
        : j_(j), defaults_(defaults), id_(id), where_(where) {}

    [[nodiscard]] bool has(const char* key) const { return find(key) != nullptr; }
    // Ignores the defaults. Use it where a value written in the template must be told apart from
    // one supplied by a look.
    [[nodiscard]] bool hasOwn(const char* key) const { return j_.contains(key); }

    float number(const char* key, float fallback) const {
        const Json* it = find(key);
        if (it == nullptr) return fallback;
        // The comma expression logs first and then yields the fallback; the readers below use the
        // same form.
        if (!it->is_number()) return bad(key, "a number"), fallback;
        return it->get<float>();
    }
    bool boolean(const char* key, bool fallback) const {
        const Json* it = find(key);
        if (it == nullptr) return fallback;
        if (!it->is_boolean()) return bad(key, "true or false"), fallback;
        return it->get<bool>();
    }
    std::string text(const char* key, std::string fallback = {}) const {
        const Json* it = find(key);
        if (it == nullptr) return fallback;
        if (!it->is_string()) return bad(key, "a text"), fallback;
        return it->get<std::string>();
    }
    Vec2 vec(const char* key, Vec2 fallback) const {
        const Json* it = find(key);
        if (it == nullptr) return fallback;
        // A single number stands for both axes: 2 reads as {2, 2}.
        if (it->is_number()) return {it->get<float>(), it->get<float>()};
        if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
            return bad(key, "[x, y]"), fallback;
        }
        return {(*it)[0].get<float>(), (*it)[1].get<float>()};
    }
    // Empty when the field is absent or is not a readable colour; an unknown "@name" throws
    // instead. The overload with a fallback treats both empty cases alike.
    std::optional<Color> color(const char* key) const {
        const Json* it = find(key);
        if (it == nullptr) return std::nullopt;
        if (it->is_string() && it->get_ref<const std::string&>().starts_with('@')) {
            const std::string name = it->get<std::string>().substr(1);
            const auto& colours = uiStyleSheet().colours;
            const auto named = colours.find(name);
            const auto c = named != colours.end() && named->is_string()
                               ? parseColor(named->get_ref<const std::string&>())
                               : std::nullopt;
            // Also reached when the name exists but its value is not a readable colour, so a
            // broken shared colour stops the build as a missing one does.
            if (!c) unknown(key, "colour", "@" + name);
            return c;
        }
        const auto c = it->is_string() ? parseColor(it->get_ref<const std::string&>()) : std::nullopt;
        if (!c) bad(key, "a colour \"#RRGGBB\" or \"@name\"");
        return c;
    }
    Color color(const char* key, Color fallback) const { return color(key).value_or(fallback); }

    Fill fill(Color fallback) const {
        Fill f;
        f.color = color("color", fallback);
        f.gradientTo = color("gradient");
        f.cornerRadius = number("radius", 0);
        f.borderWidth = number("border_width", 0);
        f.borderColor = color("border_color", Color{0, 0, 0, 0});
        return f;
    }

    // A text's size: its own "font_size", else the named size of its own "font", else the look's.
    float fontSize(float fallback) const {
        // Suppose the look gives 40 and the font "small" is 24. A text with only "font": "small"
        // gets 24, one that also has "font_size": 30 gets 30, and one with neither gets 40.
        if (hasOwn("font_size") || !hasOwn("font")) return number("font_size", fallback);
        const std::string name = text("font");
        const auto& sizes = uiStyleSheet().fontSizes;
        const auto named = sizes.find(name);
        // unknown() never returns, so the dereference below is reached only with a valid number.
        if (named == sizes.end() || !named->is_number()) unknown("font", "font size", name);
        return named->get<float>();
    }

    TextStyle style(float size) const {
        return TextStyle{fontSize(size), color("color", Color::rgb(0xFFFFFF)), boolean("bold", false),
                         boolean("italic", false)};
    }

    [[noreturn]] void unknown(const char* key, const char* what, const std::string& name) const {
        throw BuildError{"node \"" + where_ + "\" field \"" + key + "\" names no " + what + " \"" + name +
                         "\" in " + uiStyleSheet().file.string()};
    }

  private:
    // The node's own key hides the default even when its value is of the wrong kind; such a field
    // then gets the caller's fallback, not the look's value.
    [[nodiscard]] const Json* find(const char* key) const {
        if (const auto it = j_.find(key); it != j_.end()) return &*it;
        if (defaults_ != nullptr) {
            if (const auto it = defaults_->find(key); it != defaults_->end()) return &*it;
        }
        return nullptr;
    }

    void bad(const char* key, const char* expected) const {
        log::warn("ui: template \"" + std::string(id_) + "\": node \"" + where_ + "\" field \"" + key +
                  "\" should be " + expected);
    }

    const Json& j_;
    const Json* defaults_;
    std::string_view id_;
    const std::string& where_;
};

TextAlign alignOf(const std::string& s) {
    if (s == "left") return TextAlign::Left;
    if (s == "right") return TextAlign::Right;
    // Any other word is centred without a warning.
    return TextAlign::Center;
}

// Creates a built-in widget and sets the fields particular to its type. Most widgets are made
// without a name, since build() sets the name and the common fields afterwards. An unknown type
// gives nullptr, which build() turns into an error.
std::unique_ptr<Node> makeWidget(const std::string& type, const Fields& f) {
    if (type == "node") return std::make_unique<Node>();
    if (type == "panel") return std::make_unique<Panel>("", f.fill(Color::rgb(0x303040)));
    if (type == "image") {
        auto image = std::make_unique<Image>("", f.text("texture"));
        image->setTint(f.color("tint", Color{}));
        // -1 marks an inset that was not given; without both corners the image is not sliced.
        const Vec2 lt = f.vec("slice_lt", {-1, -1});
        const Vec2 rb = f.vec("slice_rb", {-1, -1});
        if (lt.x >= 0 && rb.x >= 0) image->setNineSlice(NineSlice{lt.x, lt.y, rb.x, rb.y});
        return image;
    }
    if (type == "text") {
        auto text = std::make_unique<Text>("", f.text("text"), f.style(36));
        text->setAlign(alignOf(f.text("align", "center")));
        text->setWrap(f.boolean("wrap", false));
        return text;
    }
    if (type == "button") {
        auto button = std::make_unique<Button>();
        // has() also sees the look's colour, so a look can supply the plain background as well as
        // the skin.
        if (f.has("color")) button->setBackground(f.fill(Color::rgb(0x3C8CFF)));
        // A colour written on the button itself wins over the texture of the look it names.
        if (f.has("texture") && (f.hasOwn("texture") || !f.hasOwn("color"))) {
            ButtonSkin skin{f.text("texture"), f.text("pressed_texture"), std::nullopt};
            const Vec2 lt = f.vec("slice_lt", {-1, -1});
            const Vec2 rb = f.vec("slice_rb", {-1, -1});
            if (lt.x >= 0 && rb.x >= 0) skin.slice = NineSlice{lt.x, lt.y, rb.x, rb.y};
            button->setSkin(std::move(skin));
        }
        button->setEnabled(f.boolean("enabled", true));
        if (f.has("label")) {
            auto& label = button->emplaceChild<Text>(
                "label", f.text("label"),
                TextStyle{f.number("label_size", 40), f.color("label_color", Color::rgb(0xFFFFFF)), true});
            // Size and position wait for build(), which finds this child by its name once the
            // button has its own size.
            label.setAnchor({0.5f, 0.5f});
        }
        return button;
    }
    if (type == "toggle") {
        auto toggle = std::make_unique<Toggle>("", f.boolean("on", false));
        toggle->setColors(f.color("on_color", Color::rgb(0x3CC86E)),
                          f.color("off_color", Color::rgb(0x6A6A7A)));
        return toggle;
    }
    if (type == "item_node") {
        return std::make_unique<ItemNode>("", f.text("positive", "positive"), f.text("negative", "negative"));
    }
    if (type == "item_node3") return std::make_unique<ItemNode3>();
    if (type == "item_text") {
        auto badge = std::make_unique<ItemText>("", f.text("text"));
        badge->setBackground(f.color("color", Color::rgb(0xE53935)));
        badge->setStyle(
            TextStyle{f.number("font_size", 28), f.color("text_color", Color::rgb(0xFFFFFF)), true});
        return badge;
    }
    if (type == "slider") {
        auto slider = std::make_unique<Slider>();
        slider->setValue(f.number("value", 0));
        return slider;
    }
    if (type == "progress_bar") {
        auto bar = std::make_unique<ProgressBar>();
        bar->setValue(f.number("value", 0));
        return bar;
    }
    if (type == "input_field") {
        auto field = std::make_unique<InputField>();
        field->setText(f.text("text"));
        field->setPlaceholder(f.text("placeholder"));
        // Clamped at 0 because converting a negative float to an unsigned type is undefined.
        field->setMaxLength(static_cast<std::size_t>(std::max(0.0f, f.number("max_length", 0))));
        return field;
    }
    if (type == "scroll_list") {
        auto list = std::make_unique<ScrollList>("", f.text("axis", "vertical") == "horizontal"
                                                         ? ScrollList::Axis::Horizontal
                                                         : ScrollList::Axis::Vertical);
        list->setContentLength(f.number("content_length", 0));
        return list;
    }
    if (type == "particle_burst") {
        ParticleBurst::Settings s;
        // The struct's own defaults are the fallbacks, so they are not repeated here.
        s.count = static_cast<int>(f.number("count", static_cast<float>(s.count)));
        s.lifetime = f.number("lifetime", s.lifetime);
        s.particleSize = f.number("particle_size", s.particleSize);
        return std::make_unique<ParticleBurst>("", s);
    }
    if (type == "clip_player") return std::make_unique<ClipPlayer>();
    return nullptr;
}

// How far a button's label sits from its middle. A look's offset follows its picture: a button
// smaller than the picture's corners draws them smaller (see Button), and the label moves with them.
float labelOffset(const Fields& f, Vec2 size) {
    // An offset written on the button is used as it is; one from the look shrinks with the
    // corners. With top and bottom insets of 40 each, an offset of -8 and a button 60 high, k is
    // 60 / 80 = 0.75 and the label moves by -6.
    const float offset = f.number("label_offset_y", 0);
    if (f.hasOwn("label_offset_y")) return offset;
    const Vec2 lt = f.vec("slice_lt", {0, 0});
    const Vec2 rb = f.vec("slice_rb", {0, 0});
    float k = 1;
    // The smaller ratio of the two axes wins, and k never exceeds 1, so large buttons do not
    // enlarge the offset. A size of 0 is skipped, as it would cancel the offset altogether.
    if (lt.x + rb.x > size.x && size.x > 0) k = std::min(k, size.x / (lt.x + rb.x));
    if (lt.y + rb.y > size.y && size.y > 0) k = std::min(k, size.y / (lt.y + rb.y));
    return offset * k;
}

// The look a button names with "style", nullptr when it names none.
const Json* buttonLook(const Json& j, const std::string& where) {
    const auto it = j.find("style");
    if (it == j.end()) return nullptr;
    // A style that is not a string is written out as JSON, so the error can still show what the
    // template said.
    const std::string name = it->is_string() ? it->get<std::string>() : it->dump();
    const auto& buttons = uiStyleSheet().buttons;
    const auto look = buttons.find(name);
    if (look == buttons.end() || !look->is_object()) {
        throw BuildError{"node \"" + where + "\" field \"style\" names no button style \"" + name + "\" in " +
                         uiStyleSheet().file.string()};
    }
    // Points into the shared style sheet, so it stays valid only until the sheet is read again.
    return &*look;
}

// `labelLook`: the look a styled button gives its child text "label" where that text says nothing.
std::unique_ptr<Node> build(const Json& j, std::string_view id, const std::string& parentPath,
                            const Json* labelLook = nullptr) {
    if (!j.is_object()) throw BuildError{"a node under \"" + parentPath + "\" is not an object"};
    const auto nameIt = j.find("name");
    const std::string name =
        nameIt != j.end() && nameIt->is_string() ? nameIt->get<std::string>() : std::string();
    // The slash-separated path from the root, such as "popup/panel/ok", used in messages to locate
    // the node.
    const std::string where = parentPath.empty() ? name : parentPath + "/" + name;
    // Read without defaults, because which look applies depends on the type; a "type" key inside a
    // look therefore has no effect here.
    const std::string type = Fields(j, id, where).text("type", "node");
    // Only a button may name a look. A child called "label" takes the one handed down by its
    // parent, and other nodes have no defaults, so a "style" on them is not looked up.
    const Json* look = type == "button" ? buttonLook(j, where) : (name == "label" ? labelLook : nullptr);
    const Fields f(j, id, where, look);

    std::unique_ptr<Node> node;
    // Registered types are tried first, so one may take the place of a built-in type of the same
    // name. The factory gets the raw description, without the values of any look.
    if (const auto custom = customTypes().find(type); custom != customTypes().end()) {
        node = custom->second(j);
    } else {
        node = makeWidget(type, f);
    }
    // Also catches a custom factory that returned null.
    if (!node) throw BuildError{"node \"" + where + "\" has unknown type \"" + type + "\""};

    if (nameIt != j.end()) node->setName(name);
    // These reads go through the look as well, so a button that omits "size" takes the size of its
    // style.
    node->setPosition(f.vec("position", {0, 0}));
    node->setSize(f.vec("size", {0, 0}));
    node->setAnchor(f.vec("anchor", {0.5f, 0.5f}));
    node->setScale(f.vec("scale", {1, 1}));
    node->setRotation(f.number("rotation", 0));
    node->setOpacity(f.number("opacity", 1));
    node->setVisible(f.boolean("visible", true));
    node->setZOrder(static_cast<int>(f.number("z", 0)));
    // Set only when the field is present, so that a widget keeps its own default otherwise;
    // "interactable" and "clip" work the same way.
    if (f.has("interactive")) node->setInteractive(f.boolean("interactive", false));
    if (f.has("interactable")) node->setChildrenInteractable(f.boolean("interactable", true));
    node->setModal(f.boolean("modal", false));
    if (f.has("clip")) node->setClipsChildren(f.boolean("clip", false));

    // A button's label sits in the middle of the button.
    if (Node* label = node->child("label");
        label != nullptr && dynamic_cast<Button*>(node.get()) != nullptr) {
        // Must follow setSize, since both values come from the button's size. The "children" list
        // is not built yet, so a label listed there is not touched here.
        label->setSize(node->size());
        label->setPosition(node->localBounds().center() + Vec2{0, labelOffset(f, node->size())});
    }

    Json childLabelLook;
    if (type == "button" && look != nullptr) {
        // Renames the button's label keys to those a text node reads, so the child can use this
        // object as ordinary defaults: "label_size" becomes "font_size".
        childLabelLook = Json{{"font_size", f.number("label_size", 40)}, {"bold", true}};
        if (const auto c = f.color("label_color")) {
            // Ten bytes hold the "#", eight hex digits and the terminator. The colour goes back to
            // text because the child reads it through Fields like any other.
            char hex[10];
            std::snprintf(hex, sizeof hex, "#%02X%02X%02X%02X", c->r, c->g, c->b, c->a);
            childLabelLook["color"] = hex;
        }
    }
    Node* childParent = node.get();
    // Children of a scroll list go into its content node, not directly under the list.
    if (auto* list = dynamic_cast<ScrollList*>(node.get())) childParent = &list->content();
    if (const auto kids = j.find("children"); kids != j.end()) {
        if (!kids->is_array()) throw BuildError{"node \"" + where + "\" has \"children\" that is not a list"};
        for (const Json& k : *kids) {
            // Each child is built with its whole subtree before it is attached. An error in a
            // descendant throws from here and discards this node too.
            Node& child =
                childParent->addChild(build(k, id, where, look != nullptr ? &childLabelLook : nullptr));
            // A listed label keeps the position it was given and the offset is added to it: with y
            // at 10 and an offset of -6 it ends at 4. When the button writes its own "label", that
            // one was already shifted above, and listed ones stay put.
            if (look != nullptr && child.name() == "label" && !f.hasOwn("label")) {
                child.setPosition(child.position() + Vec2{0, labelOffset(f, node->size())});
            }
        }
    }

    if (auto* item = dynamic_cast<ItemNode*>(node.get())) {
        // The casts here test the class, not the type name, so custom widgets derived from these
        // classes read the same fields. A state other than the two known words hides both sides.
        const std::string state = f.text("state", "none");
        if (state == "positive")
            item->show(true);
        else if (state == "negative")
            item->show(false);
        else
            item->hideBoth();
    }
    if (auto* item3 = dynamic_cast<ItemNode3*>(node.get()))
        item3->setState(static_cast<int>(f.number("state", -1)));
    // Clips are read from the node's own description only, and clipsFromJson interprets them.
    if (auto* clips = dynamic_cast<ClipPlayer*>(node.get()); clips != nullptr && j.contains("clips")) {
        for (auto& [clipName, clip] : ClipPlayer::clipsFromJson(j["clips"])) clips->addClip(clipName, clip);
    }
    return node;
}

}  // namespace

void registerWidgetType(std::string type, WidgetFactory factory) {
    // Registering a type again replaces the earlier factory; trees already built are not affected.
    customTypes()[std::move(type)] = std::move(factory);
}

std::unique_ptr<Node> buildTemplate(const Json& description, std::string_view id) {
    try {
        return build(description, id, "");
    } catch (const BuildError& e) {
        // While the exception unwinds, the unique_ptrs free whatever part of the tree had been
        // built, so the caller gets a whole tree or nothing.
        log::error("ui: template \"" + std::string(id) + "\": " + e.message);
    } catch (const std::exception& e) {
        // Covers standard exceptions, including those from the JSON library or a custom factory.
        log::error("ui: template \"" + std::string(id) + "\": " + e.what());
    }
    return nullptr;
}

std::unique_ptr<Node> loadTemplate(std::string_view id) {
    // Identifiers name templates, they are not paths: nothing outside assets/ui is ever read.
    if (id.empty() || id.find("..") != std::string_view::npos || id.front() == '/' ||
        id.find('\\') != id.npos) {
        log::error("ui: \"" + std::string(id) + "\" is not a template identifier");
        return nullptr;
    }
    // A slash inside the identifier is allowed, so "popups/win" reads ui/popups/win.json.
    const auto file = paths::assetsDir() / "ui" / (std::string(id) + ".json");
    const std::optional<Json> description = readJsonFile(file);
    if (!description) {
        log::error("ui: no template \"" + std::string(id) + "\" (" + file.string() + ")");
        return nullptr;
    }
    // The file was read but did not parse. Valid JSON that is not an object passes here and is
    // rejected by build().
    if (description->is_discarded()) {
        log::error("ui: template \"" + std::string(id) + "\" is not valid JSON (" + file.string() + ")");
        return nullptr;
    }
    return buildTemplate(*description, id);
}

void TemplateBinder::fail(std::string_view path, bool wrongType) {
    // Never set back to true, so a caller can bind all its nodes, get one log line for each
    // failure, and check ok() once at the end.
    ok_ = false;
    if (wrongType) {
        log::error("ui: template \"" + id_ + "\": node \"" + std::string(path) +
                   "\" is not the widget the code expects");
    } else {
        log::error("ui: template \"" + id_ + "\" has no node \"" + std::string(path) + "\"");
    }
}

}  // namespace slots
