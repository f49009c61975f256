#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/json.hpp"
#include "platform/scene/ui_template.hpp"

// Layout templates are authored data; whatever is wrong in one is logged and nothing is built.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const slots::Json description = slots::Json::parse(text, nullptr, false);
    if (description.is_discarded()) return 0;
    if (auto root = slots::buildTemplate(description, "fuzz")) {
        (void)root->findPath("a/b");
    }
    return 0;
}
