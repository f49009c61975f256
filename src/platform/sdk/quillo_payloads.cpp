/*
 * Turns the SDK's JSON texts into plain records of strings and back. Each parse() first gets an
 * object from readObject(), then copies its fields through readPayloadText(), so damaged input
 * ends as empty strings and a log line instead of an exception. The toJson() methods write the
 * same keys that parse() reads, so a key changed on one side must change on the other.
 */
#include "platform/sdk/quillo_payloads.hpp"

#include <initializer_list>
#include <utility>

#include "platform/core/log.hpp"

namespace slots {

namespace {

// The object of a payload, or an empty one (logged) when the text is not a JSON object.
Json readObject(std::string_view jsonText, std::string_view record) {
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // check catches together with valid JSON of another kind, such as an array.
    Json parsed = Json::parse(jsonText, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        // Only the first 200 bytes are logged, which keeps a huge payload from flooding the log.
        log::warn(std::string("QuilloSDK: ") + std::string(record) +
                  " payload is not a JSON object: " + std::string(jsonText.substr(0, 200)));
        return Json::object();
    }
    return parsed;
}

// A text field. Some SDK builds send codes as numbers; those are kept in their JSON spelling.
std::string readPayloadText(const Json& object, const char* key, std::string_view record) {
    const auto it = object.find(key);
    // A missing or null field counts as simply not given, so it yields an empty text without a
    // warning.
    if (it == object.end() || it->is_null()) return {};
    if (it->is_string()) return it->get<std::string>();
    // The number 1001 becomes "1001" and true becomes "true". Strings are handled earlier because
    // dump() would put quotes around them.
    if (it->is_number() || it->is_boolean()) return it->dump();
    // Only objects and arrays get this far in a parsed payload; they have no plain text form.
    log::warn(std::string("QuilloSDK: ") + std::string(record) + " field \"" + key + "\" is not text");
    return {};
}

// Overwrites every listed target, with an empty text where the field is absent. The pointers are
// used only during the call, so they may point into a local record.
void readFields(const Json& object, std::string_view record,
                std::initializer_list<std::pair<const char*, std::string*>> fields) {
    for (const auto& [key, target] : fields) *target = readPayloadText(object, key, record);
}

}  // namespace

QuilloAdCallbackInfo QuilloAdCallbackInfo::parse(std::string_view jsonText) {
    const Json object = readObject(jsonText, "QuilloAdCallbackInfo");
    QuilloAdCallbackInfo info;
    info.unitId = readPayloadText(object, "unitId", "QuilloAdCallbackInfo");
    // The nested object is read separately, so when it is missing or malformed the unitId read
    // above is still kept.
    const auto it = object.find("callbackInfo");
    if (it != object.end() && it->is_object()) {
        readFields(*it, "CallbackInfo",
                   {{"network", &info.callbackInfo.network},
                    {"placementId", &info.callbackInfo.placementId},
                    {"adsourceId", &info.callbackInfo.adsourceId}});
    } else if (it != object.end() && !it->is_null()) {
        log::warn("QuilloSDK: QuilloAdCallbackInfo field \"callbackInfo\" is not an object");
    }
    return info;
}

Json QuilloAdCallbackInfo::toJson() const {
    // Each inner brace pair of a string and a value becomes one key of a JSON object, so
    // "callbackInfo" comes out as a nested object, the shape parse() expects.
    return Json{{"unitId", unitId},
                {"callbackInfo",
                 {{"network", callbackInfo.network},
                  {"placementId", callbackInfo.placementId},
                  {"adsourceId", callbackInfo.adsourceId}}}};
}

QuilloAdCallbackFailInfo QuilloAdCallbackFailInfo::parse(std::string_view jsonText) {
    const Json object = readObject(jsonText, "QuilloAdCallbackFailInfo");
    QuilloAdCallbackFailInfo info;
    // "code" may arrive as a number: {"code": 3} is stored as the text "3".
    readFields(object, "QuilloAdCallbackFailInfo",
               {{"unitId", &info.unitId}, {"code", &info.code}, {"message", &info.message}});
    return info;
}

Json QuilloAdCallbackFailInfo::toJson() const {
    // The code is written as text even if it was read from a number, so 3 comes back as "3".
    return Json{{"unitId", unitId}, {"code", code}, {"message", message}};
}

AttributionInfo AttributionInfo::parse(std::string_view jsonText) {
    const Json object = readObject(jsonText, "AttributionInfo");
    AttributionInfo info;
    readFields(object, "AttributionInfo",
               {{"attrid", &info.attrid},
                {"network", &info.network},
                {"campaign", &info.campaign},
                {"adgroup", &info.adgroup},
                {"creative", &info.creative}});
    return info;
}

Json AttributionInfo::toJson() const {
    // Empty fields are written as "" and not left out, so the record has all its keys even when
    // nothing is known.
    return Json{{"attrid", attrid},
                {"network", network},
                {"campaign", campaign},
                {"adgroup", adgroup},
                {"creative", creative}};
}

StaticInfo StaticInfo::parse(std::string_view jsonText) {
    const Json object = readObject(jsonText, "StaticInfo");
    StaticInfo s;
    // Keys match the member names except "android_id", which fills androidId. A new field needs an
    // entry both here and in toJson().
    readFields(object, "StaticInfo",
               {{"gameName", &s.gameName},
                {"pn", &s.pn},
                {"appVersion", &s.appVersion},
                {"deviceid", &s.deviceid},
                {"platform", &s.platform},
                {"idfa", &s.idfa},
                {"uid", &s.uid},
                {"sessionId", &s.sessionId},
                {"idfv", &s.idfv},
                {"android_id", &s.androidId},
                {"band", &s.band},
                {"model", &s.model},
                {"deviceName", &s.deviceName},
                {"systemVersion", &s.systemVersion},
                {"network", &s.network}});
    return s;
}

Json StaticInfo::toJson() const {
    return Json{{"gameName", gameName},
                {"pn", pn},
                {"appVersion", appVersion},
                {"deviceid", deviceid},
                {"platform", platform},
                {"idfa", idfa},
                {"uid", uid},
                {"sessionId", sessionId},
                {"idfv", idfv},
                {"android_id", androidId},
                {"band", band},
                {"model", model},
                {"deviceName", deviceName},
                {"systemVersion", systemVersion},
                {"network", network}};
}

}  // namespace slots
