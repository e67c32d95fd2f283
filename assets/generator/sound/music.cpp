/*
 * Renders two looping tunes from tables of chords and melody notes. Each composer sizes a circular
 * track to its bars, and the melody, arpeggio, bass and drum players then add their layers onto
 * it. The players share nothing but the track and the song, and they just add samples, so their
 * order does not matter. Reverb and normalize do have to come after the layers, since they work on
 * the finished mix.
 */
#include "sound/music.h"

#include <vector>

namespace artgen {

namespace {

struct Note {
    double midi;  ///< 0 for a rest
    double beats;
};

// A chord per bar: root and the notes of its triad (MIDI numbers).
struct Chord {
    double root, third, fifth;
};

// A bar is 4 beats throughout, so the melody's beats, rests included, should sum to 4 *
// bars.size(), here 32. Nothing checks this: a longer melody would wrap around and sound over the
// start of the loop.
struct Song {
    double bpm;
    std::vector<Chord> bars;
    std::vector<Note> melody;
};

double beatSeconds(const Song& song) {
    // Gives 0.5 s at 120 bpm and 0.6 s at 100 bpm.
    return 60.0 / song.bpm;
}

// Walks the melody with a running start time. The bells flag picks the lead instrument; the quiet
// octave below is added either way.
void playMelody(Track& track, const Song& song, bool bells, double gain) {
    const double beat = beatSeconds(song);
    double at = 0;
    for (const Note& n : song.melody) {
        if (n.midi > 0) {
            const double f = noteFrequency(n.midi);
            if (bells)
                track.bell(at, f, n.beats * beat, gain);
            else
                track.pluck(at, f, n.beats * beat, gain);
            // A quiet sustained double an octave down gives the lead body.
            track.tone(at, n.beats * beat * 0.85, f / 2, f / 2, Wave::Triangle, gain * 0.18,
                       {0.01, 0.15, 0.6, 0.08});
        }
        // Stands outside the pitch test so that a rest takes up its time too.
        at += n.beats * beat;
    }
}

void playBass(Track& track, const Song& song, bool bouncy, double gain) {
    const double beat = beatSeconds(song);
    const Envelope env{0.006, 0.25, 0.55, 0.06};
    for (std::size_t bar = 0; bar < song.bars.size(); ++bar) {
        const Chord& c = song.bars[bar];
        const double t0 = static_cast<double>(bar) * 4 * beat;
        // Two octaves below the written chord: root 72 becomes 48, about 131 Hz.
        const double root = noteFrequency(c.root - 24), fifth = noteFrequency(c.fifth - 24);
        if (bouncy) {
            // Each row holds a start in beats, a length in beats and a pitch choice: 0 for the
            // root, 1 for the fifth, 2 for the root an octave up. At 120 bpm the bar therefore
            // plays root at 0 s, fifth at 0.75 s, root at 1 s and high root at 1.5 s.
            const double pattern[][3] = {{0, 1.4, 0}, {1.5, 0.45, 1}, {2, 0.9, 0}, {3, 0.9, 2}};
            for (const auto& p : pattern) {
                const double f = p[2] == 0 ? root : p[2] == 1 ? fifth : root * 2;
                track.tone(t0 + p[0] * beat, p[1] * beat, f, f, Wave::Triangle, gain, env);
                track.tone(t0 + p[0] * beat, p[1] * beat, f, f, Wave::Sine, gain * 0.8, env);
            }
        } else {
            // The calm version plays two long notes per bar, root then fifth, each a little short
            // of its two beats.
            track.tone(t0, 1.9 * beat, root, root, Wave::Sine, gain, {0.02, 0.4, 0.6, 0.15});
            track.tone(t0 + 2 * beat, 1.9 * beat, fifth, fifth, Wave::Sine, gain * 0.85,
                       {0.02, 0.4, 0.6, 0.15});
        }
    }
}

void playArpeggio(Track& track, const Song& song, double stepBeats, double gain) {
    const double beat = beatSeconds(song);
    for (std::size_t bar = 0; bar < song.bars.size(); ++bar) {
        const Chord& c = song.bars[bar];
        // The figure has six notes but restarts with each bar. With half-beat steps a bar has 8
        // steps, so steps 6 and 7 repeat root and third; with whole-beat steps only the first four
        // notes are heard.
        const double cycle[] = {c.root, c.third, c.fifth, c.third + 12, c.fifth, c.third};
        // The cast truncates, so stepBeats should divide 4 evenly or the end of the bar stays
        // empty.
        const int steps = static_cast<int>(4 / stepBeats);
        for (int s = 0; s < steps; ++s) {
            const double t = (static_cast<double>(bar) * 4 + s * stepBeats) * beat;
            const double f = noteFrequency(cycle[s % 6] - 12);
            // Even steps are accented and odd ones play at 75%, which gives the pattern its pulse.
            track.pluck(t, f, stepBeats * beat, gain * (s % 2 == 0 ? 1.0 : 0.75));
        }
    }
}

// The full kit puts a kick on the first and third beats of a bar and a noise hit on the second and
// fourth. Without it just the shaker remains, and more quietly.
void playDrums(Track& track, const Song& song, bool full, double gain) {
    const double beat = beatSeconds(song);
    const int beats = static_cast<int>(song.bars.size()) * 4;
    for (int b = 0; b < beats; ++b) {
        const double t = b * beat;
        if (full && b % 2 == 0) track.kick(t, gain);
        // Seeding by beat makes each hit slightly different yet identical on every render. With 32
        // beats these seeds run from 40 to 71, clear of the shaker's, which start at 100.
        if (full && b % 2 == 1)
            track.noise(t, 0.09, 1800, 1200, 0.9, gain * 0.35, {0.001, 0.08, 0, 0.03}, 40 + b);
        // Shaker on the off-beats.
        track.noise(t + beat / 2, 0.03, 7000, 6000, 1.5, gain * (full ? 0.22 : 0.14), {0.002, 0.03, 0, 0.01},
                    100 + b);
    }
}

}  // namespace

// Eight bars at 120 bpm make 8 * 4 * 0.5 = 16 s.
Track composeTitleTune() {
    // C, Am, F, G, C, Am, F, G.
    const Song song{120,
                    {{72, 76, 79},
                     {69, 72, 76},
                     {65, 69, 72},
                     {67, 71, 74},
                     {72, 76, 79},
                     {69, 72, 76},
                     {65, 69, 72},
                     {67, 71, 74}},
                    {
                        {76, .5}, {79, .5}, {84, 1},  {79, .5}, {76, .5}, {79, 1},             // C
                        {81, .5}, {79, .5}, {76, 1},  {72, .5}, {74, .5}, {76, 1},             // Am
                        {77, .5}, {81, .5}, {84, 1},  {81, .5}, {77, .5}, {81, 1},             // F
                        {79, .5}, {77, .5}, {76, .5}, {74, .5}, {71, 1},  {67, 1},             // G
                        {76, .5}, {79, .5}, {84, 1},  {86, .5}, {84, .5}, {79, 1},             // C
                        {81, .5}, {84, .5}, {81, .5}, {79, .5}, {76, 1},  {72, 1},             // Am
                        {77, .5}, {76, .5}, {74, .5}, {77, .5}, {81, 1},  {79, .5}, {77, .5},  // F
                        {76, 1},  {74, 1},  {0, .5},  {71, .5}, {67, 1},  // G, back to the top
                    }};
    // The length is exactly the song's and the track is circular, so notes still ringing at the
    // end continue over the beginning.
    Track track(static_cast<double>(song.bars.size()) * 4 * beatSeconds(song), true);
    playMelody(track, song, false, 0.32);
    playArpeggio(track, song, 0.5, 0.09);
    playBass(track, song, true, 0.22);
    playDrums(track, song, true, 0.3);
    track.reverb(0.18, 0.045, 0.55);
    track.normalize(0.8);
    return track;
}

Track composeMainTune() {
    // F, Dm, Bb, C, F, Am, Bb, C.
    const Song song{100,
                    {{65, 69, 72},
                     {62, 65, 69},
                     {70, 74, 77},
                     {72, 76, 79},
                     {65, 69, 72},
                     {69, 72, 76},
                     {70, 74, 77},
                     {72, 76, 79}},
                    {
                        {69, 1},   {72, 1},  {77, 1.5}, {76, .5},                     // F
                        {74, 1},   {77, 1},  {81, 1},   {0, 1},                       // Dm
                        {70, 1},   {74, 1},  {77, 1},   {74, .5}, {72, .5},           // Bb
                        {72, 1.5}, {74, .5}, {76, 1},   {79, 1},                      // C
                        {81, 1},   {79, .5}, {77, .5},  {72, 1},  {77, 1},            // F
                        {76, 1},   {72, .5}, {76, .5},  {81, 1},  {79, 1},            // Am
                        {77, .5},  {76, .5}, {74, 1},   {77, .5}, {74, .5}, {70, 1},  // Bb
                        {72, 1},   {76, 1},  {79, 1.5}, {0, .5},                      // C, back to the top
                    }};
    // Eight bars at 100 bpm make 8 * 4 * 0.6 = 19.2 s.
    Track track(static_cast<double>(song.bars.size()) * 4 * beatSeconds(song), true);
    playMelody(track, song, true, 0.26);
    playArpeggio(track, song, 1.0, 0.1);
    playBass(track, song, false, 0.2);
    playDrums(track, song, false, 0.22);
    track.reverb(0.25, 0.05, 0.6);
    // Filtering after the reverb softens the echoes along with the notes. Normalize stays last
    // because the filter changes the peak.
    track.lowPass(7000);
    track.normalize(0.75);
    return track;
}

}  // namespace artgen
