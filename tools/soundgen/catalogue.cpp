/*
 * Builds the sound effects and music loops from synthesised tones and filtered noise, without any
 * recordings. A recipe creates a Sound of a given length in seconds, layers tones, hisses and the
 * small helpers bell, click and arpeggio onto it, and sets the level last. Gains inside a recipe
 * are therefore relative to each other, not final volumes. Looping pieces are made longer than the
 * loop and folded to its length before the level is set. catalogue pairs names with the recipe
 * functions, and a sound is computed when its function is called.
 */
#include "catalogue.hpp"

#include <array>
#include <cmath>

namespace soundgen {

namespace {

// Takes the sound by value, so the recipe's own copy is left alone. Edges are softened before the
// level is set, so that the peak is measured on the final shape.
Sound finished(Sound sound, double peak = 0.8) {
    sound.softenEdges(0.003);
    sound.normalise(peak);
    return sound;
}

// A bright bell: a sine with two inharmonic partials, the kind of ding a coin or a chime makes.
void bell(Sound& s, double hz, double start, double length, double gain, double decay = 5) {
    // The higher partials are quieter, shorter and fade faster, so the strike is bright and the
    // ring ends pure. With hz 1000 and decay 5 the partials lie at 1000, 2760 and 5400 Hz with
    // decays of 5, 9 and 15.
    addTone(s, {Wave::Sine, hz, 0, start, length, gain, 0.002, decay});
    addTone(s, {Wave::Sine, hz * 2.76, 0, start, length * 0.6, gain * 0.35, 0.002, decay * 1.8});
    addTone(s, {Wave::Sine, hz * 5.40, 0, start, length * 0.3, gain * 0.15, 0.001, decay * 3});
}

void click(Sound& s, double start, double hz, double gain, std::uint32_t seed) {
    // A 30 ms tone dropping to 0.6 of its pitch, 1800 to 1080 Hz for the button, under a 15 ms
    // burst of noise at half the gain. Callers that repeat clicks vary the seed so that the noise
    // differs from one to the next.
    addTone(s, {Wave::Sine, hz, hz * 0.6, start, 0.03, gain, 0.0005, 120});
    addHiss(s, {start, 0.015, gain * 0.5, 6000, 0, 0.0005, 250, seed});
}

void arpeggio(Sound& s, const std::vector<int>& notes, double start, double step, double noteLength,
              double gain, Wave wave = Wave::Triangle) {
    // Notes are numbered in semitones with 60 as middle C, so adding 12 doubles a note one octave
    // up. A noteLength above step lets neighbours overlap: winShort starts notes at 0, 0.08 and
    // 0.16 s, the last ending at 0.51 s inside its 0.55 s.
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const double t = start + step * static_cast<double>(i);
        addTone(s, {wave, noteHz(notes[i]), 0, t, noteLength, gain, 0.004, 4});
        addTone(s, {Wave::Sine, noteHz(notes[i] + 12), 0, t, noteLength * 0.7, gain * 0.3, 0.003, 6});
    }
}

Sound buttonClick() {
    Sound s(0.08);
    click(s, 0, 1800, 0.6, 11);
    addTone(s, {Wave::Sine, 900, 0, 0.005, 0.05, 0.3, 0.001, 60});
    return finished(s, 0.6);
}

// Reel blur: a low whirr with a ratchet of ticks, one revolution of the strip per loop.
Sound reelSpin() {
    const double loop = 0.48;
    // The buffer has 0.1 s beyond the loop, which foldToLoop then brings back to the loop's
    // length.
    Sound s(loop + 0.1);
    // Eight ticks 0.06 s apart, alternating between 2200 and 2050 Hz. The last starts at 0.42 s
    // and is over by 0.45 s, before the loop restarts.
    for (int i = 0; i < 8; ++i) click(s, loop * i / 8.0, 2200 - 150 * (i % 2), 0.35, 20 + i);
    // Whole cycles within the loop so that the hum has no seam: 125 Hz and 250 Hz at 0.48 s.
    addTone(s, {Wave::Triangle, 125, 0, 0, loop, 0.25, 0, 0, 0});
    addTone(s, {Wave::Sine, 250, 0, 0, loop, 0.12, 0, 0, 0});
    s.foldToLoop(loop);
    // Level set directly and not through finished(), so the ends are not softened and the hum
    // carries on at full strength across the restart.
    s.normalise(0.5);
    return s;
}

Sound reelStop() {
    Sound s(0.25);
    // The weight of the stop is this falling low tone; the click and the short noise on top give
    // it a hard front.
    addTone(s, {Wave::Sine, 140, 55, 0, 0.22, 0.9, 0.001, 14});
    click(s, 0, 1400, 0.5, 31);
    addHiss(s, {0, 0.05, 0.3, 1800, 0, 0.001, 60, 32});
    return finished(s);
}

Sound winShort() {
    Sound s(0.55);
    arpeggio(s, {72, 76, 79}, 0, 0.08, 0.35, 0.5);
    return finished(s);
}

Sound winMedium() {
    Sound s(0.95);
    arpeggio(s, {72, 76, 79, 84, 88}, 0, 0.08, 0.5, 0.45);
    // The bell is the same note as the arpeggio's first, two octaves up, and enters while the last
    // notes still ring.
    bell(s, noteHz(96), 0.4, 0.5, 0.2);
    return finished(s);
}

Sound winLong() {
    Sound s(1.6);
    arpeggio(s, {67, 72, 76, 79, 84, 79, 84, 88}, 0, 0.1, 0.6, 0.45);
    // The bells run through notes 91, 93 and 95 twice, starting at 0.7 s together with the
    // arpeggio's last note.
    for (int i = 0; i < 6; ++i) bell(s, noteHz(91 + (i % 3) * 2), 0.7 + 0.12 * i, 0.5, 0.15);
    return finished(s);
}

// The celebration openings grow with the grade: more voices, longer, higher.
Sound celebration(int grade) {
    // Grades 0, 1 and 2 give 1.6, 2.1 and 2.6 s.
    const double length = 1.6 + 0.5 * grade;
    Sound s(length);
    const std::array<int, 4> chord{60 + grade * 2, 64 + grade * 2, 67 + grade * 2, 72 + grade * 2};
    // The four voices enter 0.05 s apart. The last starts at 0.15 s and lasts length - 0.2, so it
    // ends 0.05 s before the sound does for any grade.
    for (std::size_t i = 0; i < chord.size(); ++i) {
        addTone(s, {Wave::Saw, noteHz(chord[i]), 0, 0.05 * static_cast<double>(i), length - 0.2, 0.18, 0.03,
                    1.2, 0.3, 5.5, 0.004});
    }
    // A bass note two octaves under the chord's lowest voice, moving up with it by two semitones a
    // grade.
    addTone(s, {Wave::Sine, noteHz(36 + grade * 2), 0, 0, 0.6, 0.6, 0.005, 5});
    addHiss(s, {0, 0.8, 0.25, 3000, 9000, 0.01, 3, 40u + static_cast<std::uint32_t>(grade)});
    // Six, ten or fourteen bells. Stepping by 5 modulo 12 gives offsets 0, 5, 10, 3, 8, 1, so they
    // scatter within one octave instead of running up a scale.
    for (int i = 0; i < 6 + 4 * grade; ++i) bell(s, noteHz(84 + (i * 5) % 12), 0.3 + 0.09 * i, 0.4, 0.12);
    return finished(s);
}

Sound coinFly() {
    Sound s(0.45);
    addTone(s, {Wave::Sine, 900, 2400, 0, 0.4, 0.4, 0.01, 4});
    // Each bell is two semitones above the one before, from 88 to 96, rising along with the sweep
    // beneath.
    for (int i = 0; i < 5; ++i) bell(s, noteHz(88 + i * 2), 0.05 + 0.07 * i, 0.2, 0.15, 12);
    return finished(s, 0.6);
}

Sound coinFlyIn() {
    Sound s(0.3);
    bell(s, noteHz(93), 0, 0.28, 0.5, 10);
    bell(s, noteHz(100), 0.05, 0.22, 0.3, 12);
    return finished(s, 0.6);
}

Sound coinExplode() {
    Sound s(0.9);
    addHiss(s, {0, 0.5, 0.6, 5000, 600, 0.002, 7, 51});
    addTone(s, {Wave::Sine, 90, 40, 0, 0.35, 0.7, 0.002, 9});
    // (i * 7) % 14 switches between 0 and 7, so the bells alternate between notes 86 and 93. The
    // last begins at 0.59 s and ends at 0.84 s, within the 0.9 s.
    for (int i = 0; i < 10; ++i) bell(s, noteHz(86 + (i * 7) % 14), 0.05 + 0.06 * i, 0.25, 0.12, 12);
    return finished(s);
}

Sound coinCount() {
    Sound s(1.0);
    // Sixteen bells spread evenly, one every 1/16 s, over the second. The high decay keeps each
    // one short enough to be heard as a separate coin.
    for (int i = 0; i < 16; ++i) bell(s, noteHz(88 + (i % 4)), 0.0625 * i, 0.08, 0.25, 30);
    return finished(s, 0.5);
}

Sound levelUp() {
    Sound s(1.5);
    // The run starts notes at 0, 0.12 and 0.24 s, so the held notes at 0.36 s land on the next
    // step and sound like its goal.
    arpeggio(s, {67, 72, 76}, 0, 0.12, 0.3, 0.45, Wave::Square);
    addTone(s, {Wave::Square, noteHz(79), 0, 0.36, 1.0, 0.35, 0.01, 1.5, 0.2, 6, 0.006});
    addTone(s, {Wave::Triangle, noteHz(84), 0, 0.36, 1.0, 0.35, 0.01, 1.5, 0.2, 6, 0.006});
    addTone(s, {Wave::Sine, noteHz(48), 0, 0.36, 0.8, 0.5, 0.01, 3});
    return finished(s);
}

Sound jackpot() {
    Sound s(2.4);
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 4; ++i) {
            // The last bell of a round is lowered by two semitones: the notes are 79, 83, 87 and
            // 89, not 91. Rounds start every 0.5 s.
            bell(s, noteHz(79 + i * 4 - (i == 3 ? 2 : 0)), 0.5 * round + 0.08 * i, 0.7, 0.3, 4);
        }
    }
    // The closing chord waits until 1.5 s, after the third round has started its bells, and lasts
    // exactly to the end of the 2.4 s.
    addTone(s, {Wave::Saw, noteHz(60), 0, 1.5, 0.9, 0.2, 0.02, 2, 0.3, 5, 0.005});
    addTone(s, {Wave::Saw, noteHz(64), 0, 1.5, 0.9, 0.2, 0.02, 2, 0.3, 5, 0.005});
    addTone(s, {Wave::Saw, noteHz(67), 0, 1.5, 0.9, 0.2, 0.02, 2, 0.3, 5, 0.005});
    return finished(s);
}

Sound scratch() {
    Sound s(0.35);
    for (int i = 0; i < 3; ++i) {
        // Three strokes of 0.1 s, 0.11 s apart, so a gap of 10 ms keeps them distinct. Separate
        // seeds give each stroke its own noise.
        addHiss(s, {0.11 * i, 0.1, 0.5, 2500, 5000, 0.01, 12, 60u + static_cast<std::uint32_t>(i)});
    }
    return finished(s, 0.5);
}

Sound wheelTick() {
    Sound s(0.04);
    click(s, 0, 2600, 0.7, 71);
    return finished(s, 0.55);
}

Sound plinkoHit() {
    Sound s(0.2);
    bell(s, noteHz(86), 0, 0.18, 0.5, 18);
    addHiss(s, {0, 0.02, 0.2, 7000, 0, 0.0005, 150, 81});
    return finished(s, 0.55);
}

Sound popupOpen() {
    Sound s(0.3);
    // Noise and tone both sweep upwards here; popupClose sweeps both downwards and is a little
    // shorter, so the pair reads as opening and closing.
    addHiss(s, {0, 0.28, 0.5, 600, 5000, 0.05, 4, 91});
    addTone(s, {Wave::Sine, 400, 900, 0, 0.25, 0.3, 0.03, 6});
    return finished(s, 0.45);
}

Sound popupClose() {
    Sound s(0.25);
    addHiss(s, {0, 0.23, 0.5, 4000, 500, 0.01, 6, 92});
    addTone(s, {Wave::Sine, 800, 350, 0, 0.2, 0.3, 0.01, 8});
    return finished(s, 0.45);
}

Sound autoSpin() {
    Sound s(0.3);
    addTone(s, {Wave::Square, noteHz(76), 0, 0, 0.1, 0.4, 0.003, 10});
    // Starts just as the first note ends and lies seven semitones, a fifth, above it.
    addTone(s, {Wave::Square, noteHz(83), 0, 0.1, 0.18, 0.4, 0.003, 8});
    return finished(s, 0.5);
}

Sound maxBet() {
    Sound s(0.5);
    arpeggio(s, {64, 71, 76, 83}, 0, 0.07, 0.2, 0.4, Wave::Square);
    return finished(s, 0.55);
}

Sound shardCollect() {
    Sound s(0.5);
    bell(s, noteHz(91), 0, 0.45, 0.5, 6);
    bell(s, noteHz(98), 0.06, 0.4, 0.3, 7);
    return finished(s, 0.6);
}

// The bonus wheel grows onto the screen: a rising sweep that ends on a bright chord.
Sound wheelOpen() {
    Sound s(1.0);
    // The sweep climbs two octaves and arrives at note 84, which is also the first note of the
    // chord. The chord starts at 0.4 s, 0.05 s before the sweep ends, so there is no hole between
    // them.
    addTone(s, {Wave::Triangle, noteHz(60), noteHz(84), 0, 0.45, 0.3, 0.02, 1});
    addHiss(s, {0, 0.4, 0.15, 3000, 0, 0.05, 4, 81});
    arpeggio(s, {84, 88, 91}, 0.4, 0.05, 0.5, 0.35);
    return finished(s, 0.7);
}

// The wheel settles onto its sector: a wooden clack as the pointer drops in.
Sound wheelSnap() {
    Sound s(0.2);
    click(s, 0, 1200, 0.8, 91);
    addTone(s, {Wave::Sine, 320, 180, 0, 0.15, 0.6, 0.001, 25});
    return finished(s, 0.65);
}

Sound shardFill() {
    Sound s(0.9);
    addTone(s, {Wave::Triangle, noteHz(72), noteHz(96), 0, 0.6, 0.35, 0.02, 1});
    // Struck at 0.6 s on note 96, the moment and pitch at which the sweep arrives.
    bell(s, noteHz(96), 0.6, 0.3, 0.4, 8);
    return finished(s, 0.6);
}

Sound piggyBreak() {
    Sound s(1.0);
    addHiss(s, {0, 0.6, 0.7, 6000, 800, 0.001, 6, 101});
    addTone(s, {Wave::Sine, 180, 60, 0, 0.4, 0.6, 0.001, 8});
    for (int i = 0; i < 8; ++i) bell(s, noteHz(84 + (i * 5) % 12), 0.15 + 0.08 * i, 0.3, 0.15, 10);
    return finished(s);
}

Sound preExplode() {
    Sound s(1.6);
    // The 1.2 s rise makes up most of the 1.5 s, so noise and saw swell towards the end instead of
    // starting with a hit.
    addHiss(s, {0, 1.5, 0.4, 300, 6000, 1.2, 0, 111});
    addTone(s, {Wave::Saw, 80, 320, 0, 1.5, 0.25, 1.2, 0, 0.05});
    return finished(s, 0.6);
}

// Cheering, suggested rather than recorded: a swell of voice-band noise with a few whistles.
Sound cheer(int variant) {
    Sound s(1.6);
    addHiss(s, {0, 1.5, 0.6, 1200, 900, 0.25, 1.2, 121u + static_cast<std::uint32_t>(variant)});
    addHiss(s, {0.1, 1.3, 0.3, 2600, 2000, 0.2, 1.5, 131u + static_cast<std::uint32_t>(variant)});
    // Variant 1 whistles from 1800 Hz, any other value from 2100 Hz. For variant 1 the first
    // whistle glides from 1800 up to 2880 Hz and the second from 2160 down to 1620 Hz. The variant
    // also changes the noise seeds and delays the second whistle.
    const double base = variant == 1 ? 1800 : 2100;
    addTone(s, {Wave::Sine, base, base * 1.6, 0.2, 0.35, 0.2, 0.02, 2});
    addTone(s, {Wave::Sine, base * 1.2, base * 0.9, 0.7 + 0.1 * variant, 0.3, 0.15, 0.02, 2});
    return finished(s, 0.55);
}

Sound itemChosen() {
    Sound s(0.45);
    bell(s, noteHz(84), 0, 0.25, 0.5, 8);
    bell(s, noteHz(91), 0.12, 0.3, 0.5, 7);
    return finished(s, 0.6);
}

// Four bars in C major at 120 beats a minute: pad chords, bass on the strong beats, a pentatonic
// tune and soft hats. 8 s, folded into a seamless loop.
Sound musicLobby() {
    const double beat = 0.5;
    const double loop = 16 * beat;
    Sound s(loop + 1.0);
    const std::array<std::array<int, 3>, 4> chords{{{60, 64, 67}, {55, 59, 62}, {57, 60, 64}, {53, 57, 60}}};
    // One bass note for each bar, matching the roots of the chords above: C, G, A and F.
    const std::array<int, 4> roots{36, 43, 45, 41};
    for (int bar = 0; bar < 4; ++bar) {
        const double t = bar * 4 * beat;
        for (const int note : chords[static_cast<std::size_t>(bar)]) {
            addTone(s, {Wave::Triangle, noteHz(note), 0, t, 4 * beat, 0.08, 0.3, 0.3, 0.3});
        }
        // Bass on the first and third beats, each held for a beat and a half; the hats in the next
        // loop fall halfway between beats.
        for (int b = 0; b < 4; b += 2) {
            addTone(s, {Wave::Sine, noteHz(roots[static_cast<std::size_t>(bar)]), 0, t + b * beat, 1.5 * beat,
                        0.35, 0.01, 2.5});
        }
        for (int b = 0; b < 4; ++b)
            addHiss(s, {t + (b + 0.5) * beat, 0.06, 0.06, 8000, 0, 0.001, 60, 140u + b});
    }
    const std::array<int, 32> tune{76, 0, 79, 0, 81, 79, 76, 0, 74, 0, 76, 0, 79, 0, 0,  0,
                                   72, 0, 76, 0, 79, 81, 79, 0, 77, 0, 76, 0, 74, 0, 72, 0};
    for (std::size_t i = 0; i < tune.size(); ++i) {
        // Zero marks a rest and has to be skipped, since it would otherwise be played as a very
        // low note. The 32 entries are half beats, and 32 times 0.25 s fills the 8 s loop exactly.
        if (tune[i] == 0) continue;
        const double t = static_cast<double>(i) * beat / 2;
        addTone(s, {Wave::Sine, noteHz(tune[i]), 0, t, 0.45, 0.18, 0.01, 4, 0.05, 5, 0.004});
        bell(s, noteHz(tune[i] + 12), t, 0.3, 0.04, 8);
    }
    s.foldToLoop(loop);
    s.normalise(0.55);
    return s;
}

// The machine floor: A minor at 128 beats a minute with a kick, sixteenth arpeggios and hats.
Sound musicMachine() {
    const double beat = 60.0 / 128.0;
    // Sixteen beats of 0.46875 s make 7.5 s.
    const double loop = 16 * beat;
    Sound s(loop + 1.0);
    const std::array<std::array<int, 3>, 4> chords{{{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}}};
    for (int bar = 0; bar < 4; ++bar) {
        const auto& chord = chords[static_cast<std::size_t>(bar)];
        const double t = bar * 4 * beat;
        for (int b = 0; b < 4; ++b) {
            const double kick = t + b * beat;
            addTone(s, {Wave::Sine, 150, 45, kick, 0.25, 0.55, 0.001, 10});
            addHiss(s, {kick + beat / 2, 0.05, 0.08, 9000, 0, 0.001, 70, 150u + b});
            // The bass plays the chord's first note two octaves down on the half beat, between the
            // kicks, so the two low sounds take turns.
            addTone(s, {Wave::Saw, noteHz(chord[0] - 24), 0, kick + beat / 2, beat / 2, 0.18, 0.005, 6});
        }
        for (int i = 0; i < 16; ++i) {
            // Cycles through the three chord notes and lifts every second group of three by an
            // octave. With the further 12 added below, the first chord gives 69, 72, 76, 81, 84,
            // 88 and then 69 again. The pattern restarts with each bar.
            const int note = chord[static_cast<std::size_t>(i % 3)] + 12 * ((i / 3) % 2);
            addTone(s, {Wave::Triangle, noteHz(note + 12), 0, t + i * beat / 4, beat / 4, 0.1, 0.003, 10});
        }
    }
    s.foldToLoop(loop);
    s.normalise(0.55);
    return s;
}

// Night on the mystic machine: D minor at 90 beats a minute, a music-box arpeggio over a low drone
// and a soft pad; the tune rises and falls like a spell being read.
Sound musicMysterious() {
    const double beat = 60.0 / 90.0;
    const double loop = 16 * beat;
    // The last bell starts a third of a second before the 10.67 s loop ends and rings for 0.9 s,
    // so it needs room past the loop. The extra 1.5 s provides it, and foldToLoop brings that tail
    // back in.
    Sound s(loop + 1.5);
    const std::array<std::array<int, 3>, 4> chords{{{62, 65, 69}, {58, 62, 65}, {55, 58, 62}, {57, 61, 64}}};
    const std::array<int, 4> roots{38, 34, 31, 33};
    for (int bar = 0; bar < 4; ++bar) {
        const auto& chord = chords[static_cast<std::size_t>(bar)];
        const double t = bar * 4 * beat;
        addTone(s, {Wave::Sine, noteHz(roots[static_cast<std::size_t>(bar)]), 0, t, 4 * beat, 0.3, 0.2, 0.4, 0.3});
        for (const int note : chord) {
            addTone(s, {Wave::Triangle, noteHz(note), 0, t, 4 * beat, 0.06, 0.6, 0.2, 0.5, 4.5, 0.006});
        }
        for (int i = 0; i < 8; ++i) {
            // Six notes in the octave above the pad, then two an octave higher still. The first
            // bar plays 74, 77, 81, 74, 77, 81, 86, 89.
            const int note = chord[static_cast<std::size_t>(i % 3)] + 12 + (i >= 6 ? 12 : 0);
            bell(s, noteHz(note), t + i * beat / 2, 0.9, 0.09, 3.5);
        }
    }
    s.foldToLoop(loop);
    // Levelled after folding, because adding the tail to the loop can change its peak.
    return finished(s, 0.7);
}

// The festival: a pentatonic tune plucked like a zither, woodblocks on the off-beats and a gong
// that opens every round, at 108 beats a minute.
Sound musicChina() {
    const double beat = 60.0 / 108.0;
    const double loop = 16 * beat;
    Sound s(loop + 2.0);
    bell(s, noteHz(43), 0, 2.5, 0.35, 1.2);
    addHiss(s, {0, 1.2, 0.12, 1200, 300, 0.01, 2.5, 171});
    const std::array<int, 32> tune{74, 0, 76, 79, 81, 0, 79, 76, 74, 0, 72, 0, 69, 72, 74, 0,
                                   79, 0, 81, 84, 81, 79, 76, 0, 74, 76, 74, 72, 69, 0, 72, 0};
    for (std::size_t i = 0; i < tune.size(); ++i) {
        if (tune[i] == 0) continue;
        const double t = static_cast<double>(i) * beat / 2;
        // A pluck that bends up into its note, as a zither string does.
        addTone(s, {Wave::Triangle, noteHz(tune[i]) * 0.97, noteHz(tune[i]), t, 0.5, 0.3, 0.002, 5});
        addTone(s, {Wave::Sine, noteHz(tune[i] + 12), 0, t, 0.3, 0.08, 0.002, 9});
    }
    for (int b = 0; b < 16; ++b) {
        const double t = b * beat;
        // The first beat of a bar gets the low D and the other three the A above it, so the bar
        // line stays audible under the tune.
        addTone(s, {Wave::Sine, noteHz(b % 4 == 0 ? 38 : 45), 0, t, beat * 0.9, 0.3, 0.005, 4});
        click(s, t + beat / 2, 1300, 0.25, 180u + static_cast<std::uint32_t>(b));
    }
    s.foldToLoop(loop);
    return finished(s, 0.7);
}

// The stadium: a march in C at 116 beats a minute, brass chords, a fanfare and a snare on two and
// four.
Sound musicOlympic() {
    const double beat = 60.0 / 116.0;
    const double loop = 16 * beat;
    Sound s(loop + 1.0);
    const std::array<std::array<int, 3>, 4> chords{{{60, 64, 67}, {65, 69, 72}, {67, 71, 74}, {60, 64, 67}}};
    for (int bar = 0; bar < 4; ++bar) {
        const auto& chord = chords[static_cast<std::size_t>(bar)];
        const double t = bar * 4 * beat;
        for (int b = 0; b < 4; ++b) {
            const double at = t + b * beat;
            // Counting from zero, even beats are one and three and take the drum; odd ones are two
            // and four and take the snare.
            if (b % 2 == 0) {
                addTone(s, {Wave::Sine, 110, 45, at, 0.3, 0.6, 0.001, 9});
            } else {
                addHiss(s, {at, 0.15, 0.3, 5000, 0, 0.001, 25, 190u + static_cast<std::uint32_t>(bar * 4 + b)});
            }
            for (const int note : chord) {
                // The chord sounds an octave below its written notes for 0.8 of a beat, leaving a
                // short break that gives the march its step. Three voices add up, hence the small
                // gain for each.
                addTone(s, {Wave::Saw, noteHz(note - 12), 0, at, beat * 0.8, 0.05, 0.02, 3, 0.05});
            }
        }
    }
    const std::array<int, 16> fanfare{67, 0, 72, 72, 76, 0, 72, 0, 74, 0, 79, 79, 76, 0, 72, 0};
    for (std::size_t i = 0; i < fanfare.size(); ++i) {
        if (fanfare[i] == 0) continue;
        // Entries here are whole beats, so sixteen of them fill the loop, unlike the half-beat
        // tunes of 32 in the other pieces.
        const double t = static_cast<double>(i) * beat;
        addTone(s, {Wave::Saw, noteHz(fanfare[i]), 0, t, beat * 0.9, 0.16, 0.02, 1.5, 0.08, 5, 0.004});
        addTone(s, {Wave::Square, noteHz(fanfare[i] - 12), 0, t, beat * 0.9, 0.06, 0.02, 1.5, 0.08});
    }
    s.foldToLoop(loop);
    return finished(s, 0.7);
}

// The mini slot: quick and bright, 140 beats a minute in G, a chiptune lead over a bouncing bass.
Sound musicLuckySpin() {
    const double beat = 60.0 / 140.0;
    const double loop = 16 * beat;
    Sound s(loop + 1.0);
    const std::array<int, 4> roots{43, 48, 50, 43};
    const std::array<int, 32> lead{79, 83, 86, 83, 79, 83, 86, 91, 84, 88, 91, 88, 84, 88, 91, 96,
                                   86, 90, 93, 90, 86, 90, 93, 98, 91, 86, 83, 79, 83, 86, 91, 0};
    for (int bar = 0; bar < 4; ++bar) {
        const double t = bar * 4 * beat;
        for (int b = 0; b < 8; ++b) {
            // The bounce: half beats alternate between the root and its octave, 43 and 55 in the
            // first bar.
            const int note = roots[static_cast<std::size_t>(bar)] + (b % 2 == 0 ? 0 : 12);
            addTone(s, {Wave::Square, noteHz(note), 0, t + b * beat / 2, beat / 2, 0.12, 0.003, 6});
            addHiss(s, {t + b * beat / 2 + beat / 4, 0.04, 0.06, 9000, 0, 0.001, 80,
                        200u + static_cast<std::uint32_t>(bar * 8 + b)});
        }
    }
    for (std::size_t i = 0; i < lead.size(); ++i) {
        // The only rest is the last entry, a half beat of space in the lead before the tune comes
        // round again.
        if (lead[i] == 0) continue;
        addTone(s, {Wave::Square, noteHz(lead[i]), 0, static_cast<double>(i) * beat / 2, beat / 2, 0.1, 0.003, 5});
    }
    s.foldToLoop(loop);
    return finished(s, 0.7);
}

}  // namespace

std::vector<Recipe> catalogue() {
    // Entries hold functions that take no arguments, so celebration and cheer are wrapped in
    // lambdas that fix the grade or variant. The music pieces set the third field to true; the
    // other entries leave it at its default.
    return {
        {"button_click", buttonClick},
        {"reel_spin", reelSpin},
        {"reel_stop", reelStop},
        {"win_short", winShort},
        {"win_medium", winMedium},
        {"win_long", winLong},
        {"win_big", [] { return celebration(0); }},
        {"win_mega", [] { return celebration(1); }},
        {"win_super", [] { return celebration(2); }},
        {"coin_fly", coinFly},
        {"coin_fly_in", coinFlyIn},
        {"coin_explode", coinExplode},
        {"coin_count", coinCount},
        {"level_up", levelUp},
        {"jackpot", jackpot},
        {"scratch", scratch},
        {"wheel_tick", wheelTick},
        {"wheel_open", wheelOpen},
        {"wheel_snap", wheelSnap},
        {"plinko_hit", plinkoHit},
        {"popup_open", popupOpen},
        {"popup_close", popupClose},
        {"auto_spin", autoSpin},
        {"max_bet", maxBet},
        {"shard_collect", shardCollect},
        {"shard_fill", shardFill},
        {"piggy_break", piggyBreak},
        {"pre_explode", preExplode},
        {"cheer1", [] { return cheer(1); }},
        {"cheer2", [] { return cheer(2); }},
        {"item_chosen", itemChosen},
        {"music_lobby", musicLobby, true},
        {"music_machine", musicMachine, true},
        {"music_mysterious", musicMysterious, true},
        {"music_china", musicChina, true},
        {"music_olympic", musicOlympic, true},
        {"music_lucky_spin", musicLuckySpin, true},
    };
}

}  // namespace soundgen
