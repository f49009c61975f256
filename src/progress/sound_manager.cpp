/*
 * Plays effects and music through the shared audio device and keeps their volumes in line with
 * GameSetting. The first player alive takes a static slot, listens for advertisement and pause
 * events and starts the music after a delay. Effects go round the effect channels, while a single
 * fade tween drives the music's volume, so code that sets that volume directly has to end the fade
 * first. Advertisements and backgrounding each remember whether music was playing, so that silence
 * is not turned into music on return.
 */
#include "progress/sound_manager.hpp"

#include <algorithm>
#include <utility>

#include "platform/core/log.hpp"
#include "platform/core/scheduler.hpp"
#include "progress/game_setting.hpp"

namespace slots {

namespace {
// Returns the slot by reference so the constructor and destructor can write it. The pointer does
// not own the player.
SoundManager*& current() {
    static SoundManager* player = nullptr;
    return player;
}
}  // namespace

SoundManager::SoundManager(SoundClips clips) : clips_(std::move(clips)) {
    // A duplicate leaves before it registers listeners or schedules music, and the destructor
    // skips the matching cleanup, so destroying it cannot clear the real player's slot.
    if (current() != nullptr) {
        duplicate_ = true;
        return;
    }
    current() = this;
    EventRegister::startEventListener<AdActionEvent>(*this);
    EventRegister::startEventListener<ApplicationPauseEvent>(*this);
    // The clip is read when the delay ends, not now, so playSceneMusic can still replace it during
    // the wait.
    scheduler().after(owner_, kMusicStartDelay, [this] {
        musicStarted_ = true;
        playMusic(clips_.music, true);
    });
}

SoundManager::~SoundManager() {
    if (duplicate_) return;
    EventRegister::stopEventListener<AdActionEvent>(*this);
    EventRegister::stopEventListener<ApplicationPauseEvent>(*this);
    current() = nullptr;
}

SoundManager* SoundManager::instance() {
    return current();
}

// Takes the channels in rotation, so a new clip lands on the one used longest ago. With 4
// channels, index 3 plays and (3 + 1) % 4 brings the next clip to 0.
void SoundManager::playClip(const std::string& clip) {
    if (duplicate_ || clip.empty()) return;
    Audio& device = audio();
    const int count = device.effectChannelCount();
    if (count <= 0) return;
    // The channel count is asked anew on each call, so an index left over from a larger count
    // starts again at 0.
    if (soundSourceIndex_ >= count) soundSourceIndex_ = 0;
    AudioChannel& channel = device.effectChannel(soundSourceIndex_);
    channel.setVolume(GameSetting::soundFx());
    channel.play(clip, false);
    soundSourceIndex_ = (soundSourceIndex_ + 1) % count;
}

// The channel is returned even when nothing was started, so the caller can stop it without a
// check.
AudioChannel& SoundManager::playReelScroll() {
    AudioChannel& channel = audio().stoppableChannel();
    if (!duplicate_ && !clips_.reelScroll.empty()) {
        channel.setVolume(GameSetting::soundFx());
        channel.play(clips_.reelScroll, true);
    }
    return channel;
}

void SoundManager::playMusic(const std::string& clip, bool loop) {
    if (duplicate_ || clip.empty()) return;
    // A fade still running would go on changing the volume of the new clip.
    musicFade_.kill();
    AudioChannel& music = audio().musicChannel();
    music.setVolume(GameSetting::music());
    music.play(clip, loop);
}

void SoundManager::playSceneMusic(const std::string& clip) {
    if (duplicate_ || clip.empty() || !audio().hasSound(clip)) return;
    if (!musicStarted_) {
        clips_.music = clip;
        return;
    }
    const AudioChannel& music = audio().musicChannel();
    // A paused loop counts as held too, so asking for it again under an advertisement does not
    // restart it.
    if (music.sound() == clip && music.isLooping() && (music.isPlaying() || music.isPaused())) return;
    playMusic(clip, true);
}

void SoundManager::fadeMusicTo(float target, double duration, std::function<void()> onComplete) {
    musicFade_.kill();
    AudioChannel& music = audio().musicChannel();
    // Starts from the channel's present volume, so replacing a fade halfway causes no jump.
    musicFade_ = tweens()
                     .to(owner_, music.volume(), target, duration, Ease::Linear,
                         [](float volume) { audio().musicChannel().setVolume(volume); })
                     .onComplete([done = std::move(onComplete)] {
                         if (done) done();
                     });
}

// Starts from silence and ends at setting times cap: a setting of 0.5 with a cap of 0.4 ends at
// 0.2.
void SoundManager::fadeInMusic(double duration, std::function<void()> onComplete) {
    audio().musicChannel().setVolume(0.0f);
    fadeMusicTo(GameSetting::music() * maxScaledMusicVolume_, duration, std::move(onComplete));
}

void SoundManager::fadeOutMusic(double duration, std::function<void()> onComplete) {
    fadeMusicTo(0.0f, duration, std::move(onComplete));
}

void SoundManager::stopMusic() {
    audio().musicChannel().stop();
}

void SoundManager::setMusicVolume(float volume) {
    // A fade still running would undo the new volume on its next frame.
    musicFade_.kill();
    audio().musicChannel().setVolume(maxScaledMusicVolume_ * volume);
}

void SoundManager::setSoundVolume(float volume) {
    Audio& device = audio();
    for (int i = 0; i < device.effectChannelCount(); ++i) device.effectChannel(i).setVolume(volume);
}

void SoundManager::setMaxScaledMusicVolume(float volume) {
    maxScaledMusicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    // Music at volume zero stays there, so a new cap cannot bring back muted or faded-out music;
    // the next fade-in uses the cap.
    if (audio().musicChannel().volume() > 0.0f) {
        fadeMusicTo(GameSetting::music() * maxScaledMusicVolume_, kCapFade, {});
    }
}

void SoundManager::onEvent(const AdActionEvent& e) {
    Audio& device = audio();
    if (e.adAction == AdAction::Show) {
        adShowing_ = true;
        // Must be read before pauseChannels, which would make the answer false.
        isMusicPlayingOnPause_ = device.musicChannel().isPlaying();
        pauseChannels();
        device.setListenerVolume(0.0f);
    } else {
        adShowing_ = false;
        if (isMusicPlayingOnPause_) device.musicChannel().resume();
        resumeEffects();
        device.setListenerVolume(1.0f);
    }
}

// Keeps its own flag beside the advertisement's. If the game is paused while an ad already holds
// the music, this flag becomes false but the ad's stays true, and the music resumes when the ad
// hides.
void SoundManager::onEvent(const ApplicationPauseEvent& e) {
    Audio& device = audio();
    if (e.paused) {
        musicPlayingInBackground_ = device.musicChannel().isPlaying();
        pauseChannels();
        return;
    }
    // Under an advertisement everything stays paused until the ad hides.
    if (adShowing_) return;
    if (musicPlayingInBackground_) device.musicChannel().resume();
    resumeEffects();
}

void SoundManager::pauseChannels() {
    Audio& device = audio();
    device.musicChannel().pause();
    device.stoppableChannel().pause();
    for (int i = 0; i < device.effectChannelCount(); ++i) device.effectChannel(i).pause();
}

void SoundManager::resumeEffects() {
    Audio& device = audio();
    device.stoppableChannel().resume();
    for (int i = 0; i < device.effectChannelCount(); ++i) device.effectChannel(i).resume();
}

SoundVolumeDispatcher::SoundVolumeDispatcher() {
    EventRegister::startEventListener<UpdateAudioVolumeEvent>(*this);
}

SoundVolumeDispatcher::~SoundVolumeDispatcher() {
    EventRegister::stopEventListener<UpdateAudioVolumeEvent>(*this);
}

// The event's content is not used; both volumes are read from GameSetting. Setting the music
// volume also applies the cap again and ends a running fade.
void SoundVolumeDispatcher::onEvent(const UpdateAudioVolumeEvent&) {
    SoundManager* player = SoundManager::instance();
    if (player == nullptr) return;
    player->setSoundVolume(GameSetting::soundFx());
    player->setMusicVolume(GameSetting::music());
}

}  // namespace slots
