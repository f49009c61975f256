#pragma once

#include <string>
#include <string_view>

#include "platform/core/json.hpp"

namespace slots {

// The JSON records the ad SDK sends with its messages and answers to its calls. Every value is
// text. Reading never fails: a payload that is not JSON, not an object, or has a field of the wrong
// kind is logged and the affected fields stay empty, because an ad that was watched must still
// count even when the SDK's bookkeeping around it is damaged.

struct CallbackInfo {
    std::string network;
    std::string placementId;
    std::string adsourceId;
};

struct QuilloAdCallbackInfo {
    std::string unitId;
    CallbackInfo callbackInfo;

    static QuilloAdCallbackInfo parse(std::string_view jsonText);
    [[nodiscard]] Json toJson() const;
};

struct QuilloAdCallbackFailInfo {
    std::string unitId;
    std::string code;
    std::string message;

    static QuilloAdCallbackFailInfo parse(std::string_view jsonText);
    [[nodiscard]] Json toJson() const;
};

struct AttributionInfo {
    std::string attrid;
    std::string network;
    std::string campaign;
    std::string adgroup;
    std::string creative;

    static AttributionInfo parse(std::string_view jsonText);
    [[nodiscard]] Json toJson() const;
};

struct StaticInfo {
    std::string gameName;
    std::string pn;
    std::string appVersion;
    std::string deviceid;
    std::string platform;
    std::string idfa;
    std::string uid;
    std::string sessionId;
    std::string idfv;
    std::string androidId;
    std::string band;
    std::string model;
    std::string deviceName;
    std::string systemVersion;
    std::string network;

    static StaticInfo parse(std::string_view jsonText);
    [[nodiscard]] Json toJson() const;
};

}  // namespace slots
