#pragma once
// A tiny additive synthesizer for the game's sounds: tones with pitch
// sweeps, plucked and bell voices, filtered noise, and a room reverb. A
// track can be circular, so that notes and echoes running past its end wrap
// to its start and the loop joins without a seam.

#include <cstdint>
#include <vector>

namespace artgen {

inline constexpr int kSampleRate = 22050;

enum class Wave { Sine, Triangle, Square, Saw };

/// Attack, decay to a sustain level, hold, release; times in seconds.
struct Envelope {
    double attack = 0.005;
    double decay = 0.1;
    double sustain = 0.0;   ///< level after the decay, 0..1
    double release = 0.05;  ///< fade after the note's duration
    /// Level at time t of a note lasting `duration` (then releasing).
    [[nodiscard]] double at(double t, double duration) const;
    [[nodiscard]] double length(double duration) const { return duration + release; }
};

/// Frequency of a MIDI note number (69 = A 440 Hz).
double noteFrequency(double midi);

class Track {
  public:
    /// A silent track of `seconds`; a circular track wraps what runs past its end.
    explicit Track(double seconds, bool circular = false);

    [[nodiscard]] const std::vector<float>& samples() const { return samples_; }
    [[nodiscard]] double seconds() const { return static_cast<double>(samples_.size()) / kSampleRate; }

    /// A tone gliding exponentially from f0 to f1 Hz; `vibrato` in semitones at 6 Hz.
    void tone(double start, double duration, double f0, double f1, Wave wave, double gain,
              const Envelope& env, double vibrato = 0);
    /// A marimba-like pluck: a few harmonics, the higher ones dying faster.
    void pluck(double start, double frequency, double duration, double gain);
    /// A music-box bell: two-operator FM with a falling brightness.
    void bell(double start, double frequency, double duration, double gain);
    /// Noise through a resonant band filter whose centre glides from c0 to c1 Hz.
    void noise(double start, double duration, double c0, double c1, double q, double gain,
               const Envelope& env, std::uint64_t seed = 1);
    /// A soft kick drum.
    void kick(double start, double gain);

    /// A plain room echo (combs and all-passes); `wet` 0..1.
    void reverb(double wet, double roomSeconds = 0.05, double feedback = 0.6);
    /// A one-pole low pass over the whole track.
    void lowPass(double cutoff);
    /// Scales the track so that its loudest sample is `peak`.
    void normalize(double peak);
    /// Fades the first and last `seconds` (not for circular tracks).
    void fadeEdges(double seconds);

  private:
    void add(long index, double value);
    std::vector<float> samples_;
    bool circular_;
};

}  // namespace artgen
