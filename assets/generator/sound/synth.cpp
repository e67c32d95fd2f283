/*
 * Builds sound by adding generated voices into one buffer of float samples and then processing
 * that buffer in place. Tone, pluck, bell and noise compute their samples one at a time and hand
 * them to add, which decides what happens at the track's edges. Reverb, lowPass, normalize and
 * fadeEdges rework whatever has been added so far, so voices come first. Nothing limits the level
 * along the way, which is why normalize usually comes near the end.
 */
#include "sound/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/rng.h"

namespace artgen {

namespace {

constexpr double kTau = 2 * std::numbers::pi;

// Phase counts cycles, not radians, and just its fraction matters.
double waveAt(Wave wave, double phase) {
    const double p = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine:
            return std::sin(kTau * p);
        case Wave::Triangle:
            // Runs from -1 at p = 0 up to 1 at p = 0.5 and back.
            return 1 - 4 * std::abs(p - 0.5);
        // Softened edges keep square and saw from buzzing at 22 kHz.
        case Wave::Square:
            return std::tanh(4 * std::sin(kTau * p));
        case Wave::Saw:
            // Dividing by tanh(2) stretches the softened ramp back to the full range of -1 to 1.
            return std::tanh(2 * (2 * p - 1)) / std::tanh(2.0);
    }
    return 0;
}

}  // namespace

// Level at time t of a note held for duration: a rise to 1, a fall to sustain, then a release. An
// attack or decay of 0 skips its branch, so neither division meets a zero.
double Envelope::at(double t, double duration) const {
    if (t < 0) return 0;
    double level;
    if (t < attack)
        level = t / attack;
    else if (t < attack + decay)
        level = 1 - (1 - sustain) * (t - attack) / decay;
    else
        level = sustain;
    if (t > duration) {
        if (release <= 0) return 0;
        // Passing a longer duration keeps this call out of the release branch, so it returns the
        // level at the moment of release. A note let go during its attack or decay thus fades from
        // where it was, without a jump.
        const double held = at(duration, duration + 1);
        const double r = (t - duration) / release;
        // The squared fade drops quickly at first: halfway through the release a quarter of the
        // held level is left.
        return r >= 1 ? 0 : held * (1 - r) * (1 - r);
    }
    return level;
}

double noteFrequency(double midi) {
    // Note 69 is 440 Hz and 12 more doubles it. Fractional notes work too.
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

Track::Track(double seconds, bool circular)
    : samples_(static_cast<std::size_t>(std::lround(seconds * kSampleRate)), 0.0f), circular_(circular) {}

// Mixes one sample in. A circular track wraps the index and so must not be empty; a plain track
// drops what falls outside, which lets voices ring past its end.
void Track::add(long index, double value) {
    const long n = static_cast<long>(samples_.size());
    if (circular_) {
        index %= n;
        // The remainder of a negative index is negative in C++: with n = 100, -1 stays -1 and
        // becomes 99 here.
        if (index < 0) index += n;
    } else if (index < 0 || index >= n) {
        return;
    }
    samples_[static_cast<std::size_t>(index)] += static_cast<float>(value);
}

void Track::tone(double start, double duration, double f0, double f1, Wave wave, double gain,
                 const Envelope& env, double vibrato) {
    const long first = std::lround(start * kSampleRate);
    const long count = std::lround(env.length(duration) * kSampleRate);
    double phase = 0;
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double k = std::min(1.0, t / std::max(duration, 1e-6));
        // The glide is exponential, so it covers equal musical intervals in equal times: from 2200
        // to 260 Hz the midpoint is about 756 Hz. Both frequencies must be positive. After
        // duration k stays at 1 and the release holds f1.
        double f = f0 * std::pow(f1 / f0, k);
        if (vibrato > 0) f *= std::pow(2.0, vibrato * std::sin(kTau * 6 * t) / 12);
        // Summing the phase keeps the wave continuous while f changes; computing it as f * t would
        // distort the glide.
        phase += f / kSampleRate;
        add(first + i, gain * env.at(t, duration) * waveAt(wave, phase));
    }
}

// A struck string from four decaying sines, rendered 0.4 s past the duration. The 3 ms ramp avoids
// a click at the start.
void Track::pluck(double start, double frequency, double duration, double gain) {
    const long first = std::lround(start * kSampleRate);
    const long count = std::lround((duration + 0.4) * kSampleRate);
    const double partials[][2] = {{1, 1.0}, {2, 0.35}, {3, 0.12}, {4.2, 0.08}};
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double attack = std::min(1.0, t / 0.003);
        double v = 0;
        // Higher partials die faster: the rate is 8.5 for the first and 24.5 for the one at 4.2,
        // both divided by 0.5 + duration. The tone thus starts bright and mellows.
        for (const auto& p : partials)
            v += p[1] * std::exp(-t * (3.5 + 5 * p[0]) / (0.5 + duration)) *
                 std::sin(kTau * frequency * p[0] * t);
        add(first + i, gain * attack * v);
    }
}

void Track::bell(double start, double frequency, double duration, double gain) {
    const long first = std::lround(start * kSampleRate);
    const long count = std::lround((duration + 1.0) * kSampleRate);
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double amp = std::min(1.0, t / 0.002) * std::exp(-t * 2.8 / (0.4 + duration));
        // Frequency modulation at 3.5 times the pitch gives the clangorous strike. Its depth fades
        // quickly from 2.2, leaving nearly a pure sine.
        const double index = 2.2 * std::exp(-t * 6);
        const double mod = index * std::sin(kTau * frequency * 3.5 * t);
        add(first + i, gain * amp * std::sin(kTau * frequency * t + mod));
    }
}

void Track::noise(double start, double duration, double c0, double c1, double q, double gain,
                  const Envelope& env, std::uint64_t seed) {
    const long first = std::lround(start * kSampleRate);
    const long count = std::lround(env.length(duration) * kSampleRate);
    // Each call has its own generator, so its noise does not depend on other voices or threads.
    Rng rng(seed);
    // State-variable band-pass filter, retuned every sample.
    double low = 0, band = 0;
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double k = std::min(1.0, t / std::max(duration, 1e-6));
        const double centre = c0 * std::pow(c1 / c0, k);
        // Capping the centre at a sixth of the sample rate keeps f at or below 2 * sin(pi / 6) =
        // 1, because this filter becomes unstable as f grows.
        const double f = 2 * std::sin(std::numbers::pi * std::min(centre, kSampleRate / 6.0) / kSampleRate);
        const double in = rng.range(-1, 1);
        low += f * band;
        const double high = in - low - band / q;
        band += f * high;
        add(first + i, gain * env.at(t, duration) * band);
    }
}

void Track::kick(double start, double gain) {
    Envelope env{0.002, 0.18, 0, 0.03};
    tone(start, 0.16, 120, 42, Wave::Sine, gain, env);
    Envelope click{0.0005, 0.01, 0, 0.005};
    noise(start, 0.01, 2500, 1500, 0.8, gain * 0.3, click, 7);
}

// Four parallel feedback combs make the repeating echoes, and two all-pass filters in series smear
// them. Feedback must stay below 1 or the echoes would grow.
void Track::reverb(double wet, double roomSeconds, double feedback) {
    const std::size_t n = samples_.size();
    // A circular track is run through twice so that the echoes of its end
    // are already ringing when its start is written.
    const std::size_t passes = circular_ ? 2 : 1;
    // Uneven ratios keep the combs' echoes from piling up at the same moments.
    const double combTimes[] = {1.0, 1.17, 1.31, 1.43};
    std::vector<std::vector<double>> combs;
    std::vector<std::size_t> combPos(4, 0);
    for (double c : combTimes)
        combs.emplace_back(std::max<std::size_t>(1, static_cast<std::size_t>(roomSeconds * c * kSampleRate)),
                           0.0);
    std::vector<double> ap1(static_cast<std::size_t>(0.005 * kSampleRate), 0.0);
    std::vector<double> ap2(static_cast<std::size_t>(0.0017 * kSampleRate), 0.0);
    std::size_t p1 = 0, p2 = 0;
    std::vector<float> out(samples_);
    // A plain track gets up to 1.5 s of extra room for the tail, fed with silence.
    const std::size_t tailEnd = circular_ ? n * passes : n + static_cast<std::size_t>(1.5 * kSampleRate);
    if (!circular_) out.resize(tailEnd, 0.0f);
    for (std::size_t i = 0; i < tailEnd; ++i) {
        const double in = i < n * passes ? samples_[i % n] : 0.0;
        double sum = 0;
        for (std::size_t c = 0; c < combs.size(); ++c) {
            double& cell = combs[c][combPos[c]];
            const double y = cell;
            cell = in + y * feedback;
            combPos[c] = (combPos[c] + 1) % combs[c].size();
            sum += y;
        }
        sum *= 0.25;
        auto allPass = [](std::vector<double>& buf, std::size_t& pos, double x) {
            const double delayed = buf[pos];
            const double y = -0.5 * x + delayed;
            buf[pos] = x + 0.5 * y;
            pos = (pos + 1) % buf.size();
            return y;
        };
        const double y = allPass(ap2, p2, allPass(ap1, p1, sum));
        if (circular_) {
            // The first pass just fills the delay lines; the second is the one written.
            if (i >= n) out[i - n] = static_cast<float>(samples_[i - n] + wet * y);
        } else {
            out[i] = static_cast<float>((i < n ? samples_[i] : 0.0) + wet * y);
        }
    }
    samples_ = std::move(out);
    if (!circular_) {
        // Trim the silent part of the tail.
        std::size_t last = samples_.size();
        while (last > n && std::abs(samples_[last - 1]) < 1e-4f) --last;
        samples_.resize(last);
    }
}

void Track::lowPass(double cutoff) {
    const double a = 1 - std::exp(-kTau * cutoff / kSampleRate);
    // Starting from the last sample makes the filter enter a loop as if it had just played the
    // end, which avoids a step at the seam.
    double y = circular_ && !samples_.empty() ? samples_.back() : 0;
    for (float& s : samples_) {
        y += a * (s - y);
        s = static_cast<float>(y);
    }
}

void Track::normalize(double peak) {
    float loudest = 0;
    for (float s : samples_) loudest = std::max(loudest, std::abs(s));
    // Silence is left alone, as there is no peak to divide by.
    if (loudest <= 0) return;
    const auto scale = static_cast<float>(peak / loudest);
    for (float& s : samples_) s *= scale;
}

void Track::fadeEdges(double seconds) {
    const auto n = static_cast<long>(samples_.size());
    // At most half the track, so that the two fades never overlap. The first and last samples
    // become exactly 0.
    const long f = std::min(n / 2, std::lround(seconds * kSampleRate));
    for (long i = 0; i < f; ++i) {
        const auto g = static_cast<float>(static_cast<double>(i) / f);
        samples_[static_cast<std::size_t>(i)] *= g;
        samples_[static_cast<std::size_t>(n - 1 - i)] *= g;
    }
}

}  // namespace artgen
