#pragma once

#include <functional>
#include <string>

#include "platform/audio/audio.hpp"
#include "platform/core/owner.hpp"
#include "platform/core/tweens.hpp"
#include "shell/bus_events.hpp"
#include "shell/event_manager.hpp"

namespace slots {

// The game's effect clips, by sound name (assets/sounds/<name>.wav). An empty name plays nothing.
struct SoundClips {
    std::string buttonClick = "button_click";
    std::string coinFlyOut = "coin_fly";
    std::string coinFlyIn = "coin_fly_in";
    std::string coinExplode = "coin_explode";
    std::string autoSpinEnable = "auto_spin";
    std::string maxBet = "max_bet";
    std::string reelStop = "reel_stop";
    std::string reelRewardShort = "win_short";
    std::string reelRewardMedium = "win_medium";
    std::string reelRewardLong = "win_long";
    std::string bigWinOpen = "win_big";
    std::string megaWinOpen = "win_mega";
    std::string superWinOpen = "win_super";
    std::string shardCollect = "shard_collect";
    std::string shardFill = "shard_fill";
    std::string reelScroll = "reel_spin";
    std::string coinRaiseUpCoint = "coin_count";
    std::string piggyBankBreak = "piggy_break";
    std::string objectPreExplode = "pre_explode";
    std::string cheer1 = "cheer1";
    std::string cheer2 = "cheer2";
    std::string levelUp = "level_up";
    std::string itemChosen = "item_chosen";
    std::string jackpot = "jackpot";
    std::string scratch = "scratch";
    std::string wheelTick = "wheel_tick";
    std::string wheelOpen = "wheel_open";
    std::string wheelSnap = "wheel_snap";
    std::string plinkoHit = "plinko_hit";
    // What the music channel starts with, 3 s after the sound player is made.
    std::string music = "music_lobby";
};

// The one sound player of the run: effects take the effect channels in turn, the reel scroll plays
// on the channel its caller may stop, and the music's loudness is capped per screen. While an
// advertisement shows, everything pauses and the listener goes silent; while the game is in the
// background everything pauses too.
class SoundManager : public Listener<AdActionEvent>, public Listener<ApplicationPauseEvent> {
  public:
    static constexpr double kMusicStartDelay = 3.0;
    static constexpr double kCapFade = 0.5;

    // The first sound player becomes `instance()`; one made while it lives stays inert.
    explicit SoundManager(SoundClips clips = {});
    ~SoundManager() override;
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    [[nodiscard]] static SoundManager* instance();
    [[nodiscard]] bool isDuplicate() const { return duplicate_; }
    [[nodiscard]] const SoundClips& clips() const { return clips_; }

    void playButtonClick() { playClip(clips_.buttonClick); }
    void playItemChosen() { playClip(clips_.itemChosen); }
    void playCheer1() { playClip(clips_.cheer1); }
    void playCheer2() { playClip(clips_.cheer2); }
    void playLevelUp() { playClip(clips_.levelUp); }
    void playCoinFlyOutIn() { playClip(clips_.coinFlyOut); }
    void playCoinFlyIn() { playClip(clips_.coinFlyIn); }
    void playCoinExplode() { playClip(clips_.coinExplode); }
    void playAutoSpinEnable() { playClip(clips_.autoSpinEnable); }
    void playMaxBet() { playClip(clips_.maxBet); }
    void playReelStop() { playClip(clips_.reelStop); }
    void playReelRewardShort() { playClip(clips_.reelRewardShort); }
    void playReelRewardMedium() { playClip(clips_.reelRewardMedium); }
    void playReelRewardLong() { playClip(clips_.reelRewardLong); }
    void playBigWinOpen() { playClip(clips_.bigWinOpen); }
    void playMegaWinOpen() { playClip(clips_.megaWinOpen); }
    void playSuperWinOpen() { playClip(clips_.superWinOpen); }
    void playShardCollect() { playClip(clips_.shardCollect); }
    void playShardFill() { playClip(clips_.shardFill); }
    void playCoinRaiseUpCount() { playClip(clips_.coinRaiseUpCoint); }
    void playPiggyBankBreak() { playClip(clips_.piggyBankBreak); }
    void playObjectPreExplode() { playClip(clips_.objectPreExplode); }
    void playHammerOpening() { playClip(clips_.reelScroll); }
    void playCoinGemBigExplode() {}
    void playJackpot() { playClip(clips_.jackpot); }
    void playScratch() { playClip(clips_.scratch); }
    void playWheelTick() { playClip(clips_.wheelTick); }
    void playWheelOpen() { playClip(clips_.wheelOpen); }
    void playWheelSnap() { playClip(clips_.wheelSnap); }
    void playPlinkoHit() { playClip(clips_.plinkoHit); }
    // The reel scroll loops on the stoppable channel until the caller stops the channel returned.
    AudioChannel& playReelScroll();

    void playMusic(const std::string& clip, bool loop);
    // A screen's own music loop: started from its beginning unless it is already the loop the
    // music channel holds; a loop the game does not have leaves the music as it is. Before the
    // music's first start it only chooses the loop that start plays.
    void playSceneMusic(const std::string& clip);
    void fadeInMusic(double duration, std::function<void()> onComplete = {});
    void fadeOutMusic(double duration, std::function<void()> onComplete = {});
    void stopMusic();
    void setMusicVolume(float volume);
    void setSoundVolume(float volume);
    void setMaxScaledMusicVolume(float volume);

    [[nodiscard]] float maxScaledMusicVolume() const { return maxScaledMusicVolume_; }
    [[nodiscard]] bool isMusicPlayingOnPause() const { return isMusicPlayingOnPause_; }
    [[nodiscard]] int soundSourceIndex() const { return soundSourceIndex_; }

    void onEvent(const AdActionEvent& e) override;
    void onEvent(const ApplicationPauseEvent& e) override;

  private:
    void pauseChannels();
    // The stoppable and effect channels; the music follows its own remembered state.
    void resumeEffects();
    void playClip(const std::string& clip);
    void fadeMusicTo(float target, double duration, std::function<void()> onComplete);

    SoundClips clips_;
    int soundSourceIndex_ = 0;
    float maxScaledMusicVolume_ = 1.0f;
    bool isMusicPlayingOnPause_ = false;
    bool musicPlayingInBackground_ = false;
    bool adShowing_ = false;
    bool duplicate_ = false;
    bool musicStarted_ = false;
    TweenHandle musicFade_;
    Owner owner_;
};

// Applies the settings' volumes to the sound player again whenever the sound settings change.
class SoundVolumeDispatcher : public Listener<UpdateAudioVolumeEvent> {
  public:
    SoundVolumeDispatcher();
    ~SoundVolumeDispatcher() override;
    SoundVolumeDispatcher(const SoundVolumeDispatcher&) = delete;
    SoundVolumeDispatcher& operator=(const SoundVolumeDispatcher&) = delete;

    void onEvent(const UpdateAudioVolumeEvent& e) override;
};

}  // namespace slots
