/*
 * Defines the interfaces through which the SDK's ad messages reach the game, one for each ad
 * format, so that each can be registered and dropped on its own. The strings and records passed in
 * belong to a payload that lives only for the length of the call, so an implementation copies what
 * it wants to keep. Fields may be empty when the payload was damaged.
 */
#pragma once

#include <string_view>

#include "platform/sdk/quillo_payloads.hpp"

namespace slots {

// What the SDK tells the game about its ads. The ad adapter implements all three.

class QuilloSDKInterstitialAdListener {
  public:
    virtual ~QuilloSDKInterstitialAdListener() = default;
    virtual void onInterstitialAdShow(const std::string& unitId, const CallbackInfo& callbackInfo) = 0;
    virtual void onInterstitialAdClose(const std::string& unitId, const CallbackInfo& callbackInfo) = 0;
    virtual void onInterstitialAdClick(const std::string& unitId, const CallbackInfo& callbackInfo) = 0;
};

class QuilloSDKRewardedVideoListener {
  public:
    virtual ~QuilloSDKRewardedVideoListener() = default;
    virtual void onRewardedVideoAdPlayStart(const std::string& unitId, const CallbackInfo& callbackInfo) = 0;
    // Both the code and the message are plain text as the SDK sent them; the code is not turned
    // into a number.
    virtual void onRewardedVideoAdPlayFail(const std::string& unitId, const std::string& code,
                                           const std::string& message) = 0;
    virtual void onRewardedVideoAdPlayClosed(const std::string& unitId, const CallbackInfo& callbackInfo) = 0;
    virtual void onRewardedVideoAdPlayClicked(const std::string& unitId,
                                              const CallbackInfo& callbackInfo) = 0;
    // Comes as a separate call from onRewardedVideoAdPlayClosed, and nothing here fixes which of
    // the two arrives first.
    virtual void onReward(const std::string& unitId, const CallbackInfo& callbackInfo) = 0;
};

class QuilloSDKBannerAdListener {
  public:
    virtual ~QuilloSDKBannerAdListener() = default;
    virtual void onAdImpress(const std::string& unitId, const CallbackInfo& callbackInfo) = 0;
    virtual void onAdClick(const std::string& unitId, const CallbackInfo& callbackInfo) = 0;
};

}  // namespace slots
