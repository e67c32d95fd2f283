// Sound effects: clicks, pops, thuds, cracks, blasts and jingles, each a few
// synthesized layers kept short so that rapid repeats stay clean.

#include <functional>
#include <map>
#include <optional>

#include "sound/music.h"
#include "sound/sound_bank.h"
#include "sound/synth.h"

namespace artgen {

namespace {

using Recipe = std::function<Track()>;

// Two pitched layers give the click its body, and an 8 ms burst of filtered noise gives it a sharp
// front. The layers simply add up, so their gains set a balance and not a level; the final
// normalize sets the peak to 0.8.
Track click() {
    Track t(0.09);
    t.tone(0, 0.03, 1500, 900, Wave::Sine, 0.8, {0.001, 0.03, 0, 0.01});
    t.tone(0, 0.02, 3000, 2200, Wave::Triangle, 0.25, {0.0005, 0.015, 0, 0.005});
    t.noise(0, 0.008, 4000, 3000, 1.2, 0.5, {0.0005, 0.006, 0, 0.002}, 11);
    t.normalize(0.8);
    return t;
}

// The sine starts at 820 Hz where click starts at 1500, there is no bright second tone, and the
// peak is 0.65 against 0.8.
Track click2() {
    // Lower and softer than the ordinary click: a back step.
    Track t(0.1);
    t.tone(0, 0.04, 820, 520, Wave::Sine, 0.8, {0.001, 0.04, 0, 0.015});
    t.noise(0, 0.008, 1800, 1200, 1.0, 0.3, {0.0005, 0.006, 0, 0.002}, 12);
    t.normalize(0.65);
    return t;
}

// The second chirp enters at 45 ms, before the first ends at 70 ms, so the two rising sweeps run
// together as one bubble.
Track clearPop() {
    Track t(0.45);
    t.tone(0, 0.07, 380, 1250, Wave::Sine, 0.7, {0.002, 0.07, 0, 0.02});
    t.tone(0.045, 0.06, 600, 1700, Wave::Sine, 0.5, {0.002, 0.06, 0, 0.02});
    // Notes 96 and 100 are a major third apart. A bell rings up to a second beyond its duration,
    // but the track keeps just what fits in its 0.45 s; the reverb then appends its own tail.
    t.bell(0.07, noteFrequency(96), 0.15, 0.18);
    t.bell(0.11, noteFrequency(100), 0.15, 0.14);
    t.noise(0, 0.03, 2500, 6000, 2, 0.25, {0.001, 0.03, 0, 0.01}, 13);
    t.reverb(0.15, 0.03);
    t.normalize(0.85);
    return t;
}

Track noMatch() {
    Track t(0.18);
    t.tone(0, 0.11, 190, 150, Wave::Square, 0.5, {0.004, 0.1, 0.3, 0.04});
    // The filter dulls the upper harmonics of the square wave, leaving a muffled buzz. It comes
    // before normalize because it also lowers the level.
    t.lowPass(900);
    t.normalize(0.6);
    return t;
}

Track landing() {
    Track t(0.14);
    // The fall from 170 to 70 Hz makes the thud, and the low noise burst below adds the contact.
    t.tone(0, 0.08, 170, 70, Wave::Sine, 0.8, {0.002, 0.08, 0, 0.03});
    t.noise(0, 0.03, 400, 200, 0.9, 0.5, {0.001, 0.03, 0, 0.01}, 14);
    t.normalize(0.6);
    return t;
}

Track tileCrack() {
    Track t(0.4);
    t.noise(0, 0.06, 5000, 2500, 1.5, 0.9, {0.0005, 0.06, 0, 0.03}, 15);
    // A second, duller burst 35 ms after the first makes the crack sound like a break in two
    // steps.
    t.noise(0.035, 0.04, 3500, 1800, 2.0, 0.6, {0.0005, 0.04, 0, 0.02}, 16);
    const double tinkles[] = {3520, 4186, 2960, 4699};
    // Fragments start at 40, 75, 110 and 145 ms, each sinking 2% in pitch. Their 0.05 s duration
    // ends before the 0.06 s decay does, so the release takes over from a level of about 0.18 and
    // not from silence.
    for (int i = 0; i < 4; ++i)
        t.tone(0.04 + 0.035 * i, 0.05, tinkles[i], tinkles[i] * 0.98, Wave::Sine, 0.18,
               {0.001, 0.06, 0, 0.04});
    t.reverb(0.2, 0.025);
    t.normalize(0.8);
    return t;
}

Track bomb() {
    Track t(1.1);
    t.tone(0, 0.35, 95, 38, Wave::Sine, 1.0, {0.002, 0.35, 0, 0.15});
    // A gain above 1 is fine here, since samples are floats and normalize brings the sum back to
    // 0.95. The sweep from 3000 down to 160 Hz turns the blast into a rumble, and the short burst
    // after it supplies the initial crack.
    t.noise(0, 0.7, 3000, 160, 0.7, 1.4, {0.002, 0.2, 0.35, 0.3}, 17);
    t.noise(0, 0.05, 6000, 3000, 1.0, 0.6, {0.0005, 0.05, 0, 0.02}, 18);
    t.lowPass(5000);
    t.reverb(0.2, 0.06, 0.5);
    t.normalize(0.95);
    return t;
}

Track fireWhoosh() {
    // Short: a fire plays one for every piece it reaches.
    Track t(0.3);
    // The 40 ms attack makes the noise swell instead of strike, while the rising centre gives the
    // rush of air. Leaving out reverb keeps the length at exactly 0.3 s, as reverb would lengthen
    // the track.
    t.noise(0, 0.24, 500, 2600, 1.6, 1.0, {0.04, 0.08, 0.6, 0.05}, 19);
    t.noise(0, 0.2, 180, 500, 0.8, 0.5, {0.03, 0.08, 0.5, 0.05}, 20);
    t.normalize(0.7);
    t.fadeEdges(0.004);
    return t;
}

Track crossZap() {
    Track t(0.45);
    t.tone(0, 0.28, 2200, 260, Wave::Saw, 0.45, {0.002, 0.1, 0.6, 0.08}, 0.4);
    // Both ends of this sweep are half those of the saw above (2200 to 1100, 260 to 130). As
    // glides are exponential, the square stays an octave below throughout, apart from the saw's
    // vibrato of 0.4 semitone.
    t.tone(0, 0.28, 1100, 130, Wave::Square, 0.3, {0.002, 0.1, 0.5, 0.08});
    t.tone(0.02, 0.2, 3300, 900, Wave::Sine, 0.25, {0.002, 0.1, 0.4, 0.05});
    t.lowPass(6000);
    t.reverb(0.18, 0.03);
    t.normalize(0.8);
    return t;
}

Track lockSnap() {
    Track t(0.35);
    // The snap is two events, one at 0 and one at 90 ms, each a noise tick with a metallic ring.
    // The second ring is lower (2350 Hz against 3100 and 4500), so the pair is heard as a catch
    // closing.
    t.noise(0, 0.01, 5000, 4000, 1.5, 0.8, {0.0003, 0.01, 0, 0.004}, 21);
    t.tone(0, 0.05, 3100, 3050, Wave::Sine, 0.45, {0.0005, 0.06, 0, 0.05});
    t.tone(0, 0.05, 4500, 4420, Wave::Sine, 0.3, {0.0005, 0.05, 0, 0.04});
    t.noise(0.09, 0.01, 4200, 3600, 1.5, 0.5, {0.0003, 0.01, 0, 0.004}, 22);
    t.tone(0.09, 0.08, 2350, 2330, Wave::Sine, 0.35, {0.0005, 0.09, 0, 0.06});
    t.reverb(0.15, 0.02);
    t.normalize(0.8);
    return t;
}

Track superFanfare() {
    Track t(1.5);
    const double notes[] = {72, 76, 79, 84, 88};
    // Notes start 80 ms apart but last 120 ms, so they overlap. The fifth, at 0.32 s, is held for
    // 0.6 s with vibrato as the arrival point.
    for (int i = 0; i < 5; ++i) {
        const double start = 0.08 * i;
        const double len = i == 4 ? 0.6 : 0.12;
        t.tone(start, len, noteFrequency(notes[i]), noteFrequency(notes[i]), Wave::Square, 0.22,
               {0.005, 0.08, 0.6, 0.15}, i == 4 ? 0.2 : 0);
        // Subtracting 12 semitones halves the frequency, which puts a triangle an octave under
        // each square note.
        t.tone(start, len, noteFrequency(notes[i] - 12), noteFrequency(notes[i] - 12), Wave::Triangle, 0.25,
               {0.005, 0.08, 0.6, 0.15});
    }
    t.noise(0, 0.45, 300, 5000, 1.2, 0.35, {0.02, 0.2, 0.4, 0.1}, 23);
    t.bell(0.4, noteFrequency(96), 0.4, 0.15);
    t.reverb(0.25, 0.05);
    t.normalize(0.9);
    return t;
}

Track spellCast() {
    Track t(1.3);
    t.noise(0, 0.6, 400, 3500, 2.5, 0.6, {0.1, 0.3, 0.5, 0.2}, 24);
    const double shimmer[] = {84, 88, 91, 96, 100, 103};
    // Six bells climb a major chord over two octaves, from 0.05 s to 0.40 s, while the noise and
    // the sine sweep rise beneath them.
    for (int i = 0; i < 6; ++i) t.bell(0.05 + 0.07 * i, noteFrequency(shimmer[i]), 0.3, 0.16);
    t.tone(0, 0.7, 300, 1200, Wave::Sine, 0.25, {0.05, 0.3, 0.5, 0.2}, 0.3);
    t.reverb(0.35, 0.06, 0.65);
    t.normalize(0.85);
    return t;
}

Track scoreTally() {
    Track t(1.2);
    // Twelve ticks rise by 1.5 semitones each, from note 79 at 0 s to 95.5 at 0.605 s. The bells
    // at 0.7 s then land on 96, just above the last tick, so changing the count or the step breaks
    // that resolution.
    for (int i = 0; i < 12; ++i) {
        const double f = noteFrequency(79 + i * 1.5);
        t.tone(0.055 * i, 0.03, f, f, Wave::Square, 0.18, {0.001, 0.03, 0, 0.015});
    }
    t.bell(0.7, noteFrequency(96), 0.3, 0.35);
    t.bell(0.7, noteFrequency(91), 0.3, 0.2);
    t.reverb(0.2, 0.04);
    t.normalize(0.8);
    return t;
}

// A short tune over a chord, for the level-end jingles.
void jingle(Track& t, const double (*notes)[2], int count, double beat, double transpose, double gain) {
    // Start times accumulate from the note lengths, so a row with pitch 0 is a rest that still
    // moves the clock. Each row is a MIDI note and a length in beats; transpose is in semitones.
    double at = 0;
    for (int i = 0; i < count; ++i) {
        if (notes[i][0] > 0) {
            const double f = noteFrequency(notes[i][0] + transpose);
            t.pluck(at, f, notes[i][1] * beat, gain);
            // The soft triangle sustains under the pluck, which dies away by itself. Holding it
            // for 90% of the note keeps neighbouring notes distinct.
            t.tone(at, notes[i][1] * beat * 0.9, f, f, Wave::Triangle, gain * 0.35, {0.01, 0.1, 0.5, 0.1});
        }
        at += notes[i][1] * beat;
    }
}

Track winJingle() {
    Track t(1.9);
    static const double melody[][2] = {{72, 1}, {76, 1}, {79, 1}, {84, 2}, {79, 1}, {84, 3}};
    jingle(t, melody, 6, 0.11, 0, 0.5);
    // The melody is 9 beats of 0.11 s, so this chord falls at 0.99 s, exactly where the last
    // note's length runs out. Its time must follow any change to the beat or the melody.
    for (double n : {60.0, 64.0, 67.0}) t.pluck(0.99, noteFrequency(n), 0.6, 0.25);
    t.reverb(0.25, 0.05);
    t.normalize(0.85);
    return t;
}

Track perfectJingle() {
    Track t(2.6);
    static const double melody[][2] = {{72, 1}, {76, 1}, {79, 1}, {84, 1}, {88, 1}, {91, 1}, {96, 4}};
    jingle(t, melody, 7, 0.1, 0, 0.5);
    // Six single beats of 0.1 s come before the long final note, so the chord sounds together with
    // it at 0.6 s. The bells follow from 0.65 s, over the held note.
    for (double n : {60.0, 64.0, 67.0, 72.0}) t.pluck(0.6, noteFrequency(n), 1.0, 0.22);
    const double sparkle[] = {103, 100, 108, 105, 110};
    for (int i = 0; i < 5; ++i) t.bell(0.65 + 0.09 * i, noteFrequency(sparkle[i]), 0.2, 0.12);
    t.reverb(0.3, 0.05);
    t.normalize(0.88);
    return t;
}

Track loseJingle() {
    Track t(1.9);
    const double notes[] = {67, 66, 65};
    // Three semitone steps down, each with a square an octave below. They are spaced 0.28 s apart,
    // which puts the final note at 3 * 0.28 = 0.84 s.
    for (int i = 0; i < 3; ++i) {
        const double f = noteFrequency(notes[i]);
        t.tone(0.28 * i, 0.24, f, f, Wave::Triangle, 0.45, {0.01, 0.1, 0.7, 0.06});
        t.tone(0.28 * i, 0.24, f / 2, f / 2, Wave::Square, 0.12, {0.01, 0.1, 0.7, 0.06});
    }
    const double last = noteFrequency(64);
    // The last note continues the descent to 64 and then sags by 3%, about half a semitone, with a
    // slow wobble.
    t.tone(0.84, 0.75, last, last * 0.97, Wave::Triangle, 0.5, {0.01, 0.2, 0.7, 0.2}, 0.35);
    t.tone(0.84, 0.75, last / 2, last / 2 * 0.97, Wave::Square, 0.12, {0.01, 0.2, 0.7, 0.2});
    t.lowPass(3000);
    t.reverb(0.2, 0.05);
    t.normalize(0.8);
    return t;
}

// The keys must match the inventory's names exactly, extension included. An .mp3 name still yields
// plain samples, as encoding happens later. The table is a function-local static, so it is built
// once even when several threads ask for a sound at the same time, and it is read-only afterwards.
const std::map<std::string, Recipe>& recipes() {
    static const std::map<std::string, Recipe> table = {
        {"sound/click.wav", click},
        {"sound/click2.wav", click2},
        {"sound/xiao_chu.mp3", clearPop},
        {"sound/wu_xiao.mp3", noMatch},
        {"sound/add_new.wav", landing},
        {"sound/zhen.wav", tileCrack},
        {"sound/bomb.wav", bomb},
        {"sound/fire.wav", fireWhoosh},
        {"sound/cross.wav", crossZap},
        {"sound/lock.wav", lockSnap},
        {"sound/speed_mode_remove.mp3", superFanfare},
        {"sound/power0.mp3", spellCast},
        {"sound/score.wav", scoreTally},
        {"sound/win.wav", winJingle},
        {"sound/win_per.wav", perfectJingle},
        {"sound/lose.wav", loseJingle},
        {"sound/game_music.wav", composeTitleTune},
        {"sound/game_music2.wav", composeMainTune},
    };
    return table;
}

}  // namespace

std::optional<std::vector<float>> synthesizeSound(const std::string& name) {
    const auto& table = recipes();
    auto it = table.find(name);
    if (it == table.end()) return std::nullopt;
    // The recipe runs afresh on each call; nothing is cached.
    return it->second().samples();
}

}  // namespace artgen
