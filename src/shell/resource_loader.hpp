#pragma once

#include <string>
#include <string_view>

namespace slots {

// Where authored templates live, below assets/ui/.
class ResourceLoader {
  public:
    static constexpr const char* kPopupFolder = "Popups";

    // "Popups/<identifier>": a popup's template is named after its identifier, which is the
    // custom id when there is one and the popup's type name otherwise.
    template <class T>
    [[nodiscard]] static std::string getPathPopup(std::string_view customId = {}) {
        return pathPopup(customId.empty() ? std::string_view(T::kTypeName) : customId);
    }
    [[nodiscard]] static std::string pathPopup(std::string_view identifier) {
        return std::string(kPopupFolder) + "/" + std::string(identifier);
    }
};

}  // namespace slots
