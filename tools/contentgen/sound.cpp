// Recipes for the sound effects and the two music loops:
//
//   sound NAME recipe=chime|click|thud|paper|pageturn|glide|tick|arpeggio|
//               whoosh|gong|carriage|motif|pour|bubbles|murmur|telegraph|grind|piano
//               [f=HZ] [dur=S] [rough=F] (telegraph: a buzz)
//               [to=HZ] [notes=..] [voice=F rate=N rise=F] (murmur: speech)
//   music NAME style=waltz|stroll bars=N tempo=BPM key=HZ
#include "sound.h"

#include "output.h"
#include "paint.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace {

typedef std::vector<float> Buffer;

Buffer silence(double seconds)
{
    return Buffer(static_cast<size_t>(seconds * SAMPLE_RATE), 0.0f);
}

void mixInto(Buffer& out, const Buffer& in, double at, double gain)
{
    const size_t start = static_cast<size_t>(at * SAMPLE_RATE);
    if (out.size() < start + in.size())
        out.resize(start + in.size(), 0.0f);
    for (size_t i = 0; i < in.size(); ++i)
        out[start + i] += static_cast<float>(in[i] * gain);
}

void normalise(Buffer& b, double peak)
{
    float m = 0;
    for (float s : b)
        m = std::max(m, std::fabs(s));
    if (m > 0)
        for (float& s : b)
            s = static_cast<float>(s / m * peak);
}

// Peaks in full scale that leave the mixer headroom: a music loop and two
// effects at their loudest still sum to under full scale at full volume,
// with a margin for the encoder's overshoot (up to a fifth on clicks).
const double MUSIC_PEAK = 0.27, EFFECT_PEAK = 0.28;

// A slow gain ramp over the loop so that its last second is as loud as its
// first: the loop joins without a step in level.
void evenLoopEnds(Buffer& b)
{
    const size_t window = std::min(b.size() / 4, static_cast<size_t>(SAMPLE_RATE));
    if (window == 0)
        return;
    const auto rms = [&](size_t from) {
        double sum = 0;
        for (size_t i = from; i < from + window; ++i)
            sum += static_cast<double>(b[i]) * b[i];
        return std::sqrt(sum / window);
    };
    const double head = rms(0), tail = rms(b.size() - window);
    if (head <= 0 || tail <= 0)
        return;
    // The ramp reaches its end value at the tail window's middle.
    const double end = head / tail, span = static_cast<double>(b.size() - window / 2);
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<float>(b[i] * (1.0 + (end - 1.0) * std::min(1.0, i / span)));
}

// Short fades at both ends keep the sound free of clicks.
void edges(Buffer& b, double in = 0.003, double out = 0.01)
{
    const size_t ni = static_cast<size_t>(in * SAMPLE_RATE), no = static_cast<size_t>(out * SAMPLE_RATE);
    for (size_t i = 0; i < ni && i < b.size(); ++i)
        b[i] *= static_cast<float>(i) / ni;
    for (size_t i = 0; i < no && i < b.size(); ++i)
        b[b.size() - 1 - i] *= static_cast<float>(i) / no;
}

// A bell: inharmonic partials that die away at their own rates.
Buffer bell(double f, double dur, double bright = 1.0)
{
    Buffer b = silence(dur);
    const double partials[][3] = {{1.0, 1.0, 1.0}, {2.0, 0.5, 1.6}, {2.76, 0.35, 2.2},
                                  {5.4, 0.2 * bright, 3.5}, {8.93, 0.1 * bright, 5.0}};
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        double s = 0;
        for (const auto& p : partials)
            s += p[1] * std::sin(2 * M_PI * f * p[0] * t) * std::exp(-t * p[2] * 3.0 / dur);
        b[i] = static_cast<float>(s);
    }
    edges(b, 0.002, 0.05);
    return b;
}

// Plucked string (Karplus-Strong), a harp or pizzicato voice.
Buffer pluck(double f, double dur, Rng& rng, double damping = 0.996)
{
    Buffer b = silence(dur);
    const size_t period = std::max<size_t>(2, static_cast<size_t>(SAMPLE_RATE / f));
    std::vector<float> ring(period);
    for (float& s : ring)
        s = static_cast<float>(rng.range(-1, 1));
    // A softened pluck: smoothing the excitation takes the scratch off the
    // attack, like a finger rather than a plectrum.
    for (int pass = 0; pass < 3; ++pass) {
        std::vector<float> soft(ring.size());
        for (size_t i = 0; i < ring.size(); ++i)
            soft[i] = (ring[(i + ring.size() - 1) % ring.size()] + ring[i] + ring[(i + 1) % ring.size()]) / 3.0f;
        ring.swap(soft);
    }
    size_t pos = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const size_t next = (pos + 1) % period;
        const float v = ring[pos];
        ring[pos] = static_cast<float>(0.5 * (ring[pos] + ring[next]) * damping);
        b[i] = v;
        pos = next;
    }
    edges(b, 0.001, 0.05);
    return b;
}

// One-pole low-pass over white noise, with an envelope.
Buffer noise(double dur, double cutoff, Rng& rng, const std::function<double(double)>& env)
{
    Buffer b = silence(dur);
    double y = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        const double k = std::min(1.0, 2 * M_PI * cutoff / SAMPLE_RATE);
        y += k * (rng.range(-1, 1) - y);
        b[i] = static_cast<float>(y * env(t));
    }
    return b;
}

Buffer tone(double f0, double f1, double dur, const std::function<double(double)>& env, double harmonics = 0.3)
{
    Buffer b = silence(dur);
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        const double f = f0 + (f1 - f0) * (t / dur);
        phase += 2 * M_PI * f / SAMPLE_RATE;
        b[i] = static_cast<float>((std::sin(phase) + harmonics * std::sin(2 * phase) + harmonics * 0.4 * std::sin(3 * phase)) *
                                  env(t));
    }
    edges(b);
    return b;
}

// A little room: a few feedback combs.
void reverb(Buffer& b, double mix, double tail)
{
    b.resize(b.size() + static_cast<size_t>(tail * SAMPLE_RATE), 0.0f);
    const int delays[] = {1557, 1617, 1491, 1422};
    Buffer wet(b.size(), 0.0f);
    for (int d : delays) {
        std::vector<float> line(d, 0.0f);
        size_t p = 0;
        for (size_t i = 0; i < b.size(); ++i) {
            const float out = line[p];
            line[p] = static_cast<float>(b[i] + out * 0.78);
            wet[i] += out * 0.25f;
            p = (p + 1) % d;
        }
    }
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<float>(b[i] * (1 - mix) + wet[i] * mix);
}

// Murmured speech: a voiced buzz (a glottal pulse train whose pitch rises
// and falls with each syllable and sinks over the phrase) through three
// formant resonators gliding between vowels, with breathy consonant onsets
// and pauses between words, then muffled, so it sounds like someone talking
// indistinctly. f is the voice's pitch, voice scales its formants (1 a
// man, about 1.17 a woman), rate is syllables a second, rise the pitch
// movement of the phrase's end (below 0 a statement, above a question).
Buffer murmur(double f0, double dur, double voice, double rate, double rise, Rng& rng)
{
    struct Vowel {
        double f1, f2, f3;
    };
    static const Vowel VOWELS[] = {{730, 1090, 2440}, {530, 1840, 2480}, {390, 1990, 2550}, {570, 840, 2410},
                                   {440, 1020, 2240}, {660, 1720, 2410}, {490, 1350, 1690}};
    struct Syllable {
        double start, length, peak;
        Vowel vowel;
        bool fricative;
    };
    std::vector<Syllable> syllables;
    for (double t = 0.05; t < dur - 0.15;) {
        // A word of one to four syllables, then a short pause.
        const int count = rng.between(1, 4);
        for (int k = 0; k < count && t < dur - 0.15; ++k) {
            Syllable sy;
            sy.start = t;
            sy.length = rng.range(0.7, 1.3) / rate;
            sy.peak = rng.range(-0.08, 0.12) + (k == 0 ? 0.06 : 0);
            sy.vowel = VOWELS[rng.between(0, 6)];
            sy.fricative = rng.chance(0.35);
            syllables.push_back(sy);
            t += sy.length;
        }
        t += rng.range(0.06, 0.2);
    }
    Buffer b = silence(dur);
    if (syllables.empty())
        return b;
    double phase = 0, lp = 0, dc = 0, dcIn = 0, state[3][2] = {{0, 0}, {0, 0}, {0, 0}};
    Vowel current = syllables[0].vowel;
    size_t index = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        while (index + 1 < syllables.size() && t >= syllables[index + 1].start)
            ++index;
        const Syllable& sy = syllables[index];
        const double x = std::clamp((t - sy.start) / sy.length, 0.0, 1.0);
        const bool voiced = t >= sy.start && t < sy.start + sy.length;
        // Loudness of the syllable: quick rise, a hold, a fall.
        const double amp = voiced ? std::sin(M_PI * std::pow(x, 0.7)) : 0.0;
        // Pitch: the phrase sinks (or rises at its end), each syllable
        // arches, and a little jitter.
        const double phrase = t / dur;
        const double contour = 1.0 + sy.peak * std::sin(M_PI * x) - 0.12 * phrase +
                               (phrase > 0.8 ? rise * (phrase - 0.8) * 5 : 0.0) + 0.01 * std::sin(t * 31);
        const double f = f0 * contour * (1 + rng.range(-0.004, 0.004));
        phase += f / SAMPLE_RATE;
        if (phase >= 1)
            phase -= 1;
        // A glottal pulse: a slow opening and a sharp close.
        const double pulse = phase < 0.6 ? std::sin(M_PI * phase / 0.6) : -0.4 * std::sin(M_PI * (phase - 0.6) / 0.4);
        double src = pulse * amp;
        if (sy.fricative && voiced && x < 0.2)
            src += rng.range(-1, 1) * 0.35 * (1 - x / 0.2);  // a breathy onset
        src += rng.range(-1, 1) * 0.03 * amp;               // breath in the voice
        // Formants glide towards the syllable's vowel.
        const double glide = 0.0015;
        current.f1 += (sy.vowel.f1 - current.f1) * glide;
        current.f2 += (sy.vowel.f2 - current.f2) * glide;
        current.f3 += (sy.vowel.f3 - current.f3) * glide;
        const double freqs[3] = {current.f1 * voice, current.f2 * voice, current.f3 * voice};
        const double widths[3] = {90, 120, 170}, gains[3] = {1.0, 1.1, 0.7};
        double out = 0;
        for (int k = 0; k < 3; ++k) {
            const double r = std::exp(-M_PI * widths[k] / SAMPLE_RATE);
            const double c = 2 * r * std::cos(2 * M_PI * freqs[k] / SAMPLE_RATE);
            const double y = (1 - r) * src + c * state[k][0] - r * r * state[k][1];
            state[k][1] = state[k][0];
            state[k][0] = y;
            out += y * gains[k];
        }
        // Muffled, as through a door: a one-pole low pass.
        lp += (out - lp) * 0.35;
        // And without the pulse's offset (a DC blocker).
        dc = lp - dcIn + 0.995 * dc;
        dcIn = lp;
        b[i] = static_cast<float>(dc);
    }
    reverb(b, 0.15, 0.25);
    return b;
}

double midiHz(double note)
{
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

Buffer paintRecipe(const Entry& e)
{
    const std::string recipe = e.str("recipe");
    Rng rng(Rng::seedOf(e.name));
    const double f = e.num("f", 660), dur = e.num("dur", 0.4);
    Buffer b;
    if (recipe == "chime") {
        b = bell(f, dur);
        mixInto(b, bell(f * 1.5, dur * 0.8), 0.06, 0.5);
        reverb(b, 0.25, 0.4);
    } else if (recipe == "click") {
        b = noise(dur, 5000, rng, [&](double t) { return std::exp(-t * 120); });
        mixInto(b, tone(f, f * 0.8, dur, [&](double t) { return std::exp(-t * 80); }), 0, 0.5);
    } else if (recipe == "thud") {
        b = tone(f, f * 0.5, dur, [&](double t) { return std::exp(-t * 14 / dur); }, 0.1);
        mixInto(b, noise(0.05, 900, rng, [&](double t) { return std::exp(-t * 60); }), 0, 0.6);
    } else if (recipe == "paper") {
        b = noise(dur, 3500, rng, [&](double t) {
            const double crackle = 0.5 + 0.5 * std::sin(t * 90 + std::sin(t * 23) * 4);
            return std::sin(M_PI * t / dur) * (0.4 + 0.6 * crackle);
        });
    } else if (recipe == "pageturn") {
        b = noise(dur, 2500, rng, [&](double t) {
            const double x = t / dur;
            return std::pow(std::sin(M_PI * x), 2) * (1 + 0.6 * std::sin(x * 40));
        });
        mixInto(b, noise(0.05, 6000, rng, [&](double t) { return std::exp(-t * 90); }), dur * 0.8, 0.8);
    } else if (recipe == "glide") {
        b = tone(f, e.num("to", f * 2), dur, [&](double t) { return std::sin(M_PI * t / dur); });
        reverb(b, 0.2, 0.2);
    } else if (recipe == "tick") {
        b = silence(dur);
        for (int k = 0; k < 2; ++k) {
            Buffer knock = tone(k ? f * 0.8 : f, k ? f * 0.7 : f * 0.9, 0.04, [&](double t) { return std::exp(-t * 150); }, 0.6);
            mixInto(b, knock, k * dur / 2, 1.0);
        }
    } else if (recipe == "arpeggio" || recipe == "motif") {
        // notes= MIDI numbers separated by commas; step= seconds between.
        const std::vector<std::string> notes = e.list("notes");
        const double step = e.num("step", 0.09);
        b = silence(step * notes.size() + 1.0);
        for (size_t k = 0; k < notes.size(); ++k) {
            const double hz = midiHz(atof(notes[k].c_str()));
            Buffer voice = recipe == "motif" ? bell(hz, 1.0, 0.5) : pluck(hz, 0.9, rng);
            mixInto(b, voice, k * step, 1.0);
        }
        reverb(b, 0.3, 0.5);
    } else if (recipe == "whoosh") {
        b = noise(dur, 1500, rng, [&](double t) { return std::sin(M_PI * t / dur); });
    } else if (recipe == "gong") {
        b = bell(f, dur, 0.6);
        mixInto(b, bell(f * 1.06, dur, 0.6), 0.0, 0.6);
        reverb(b, 0.35, 0.8);
    } else if (recipe == "pour") {
        // Liquid running into glass: a gurgle of quick bubbles rising in
        // pitch as the vessel fills, over a soft hiss of the stream.
        b = noise(dur, 1200, rng, [&](double t) { return 0.35 * std::sin(M_PI * t / dur); });
        for (double t = 0.02; t < dur * 0.9; t += rng.range(0.025, 0.06)) {
            const double pitch = f * (1 + 0.8 * t / dur) * rng.range(0.85, 1.15);
            mixInto(b, tone(pitch, pitch * 1.6, 0.04, [&](double x) { return std::exp(-x * 70); }, 0.05), t,
                    rng.range(0.3, 0.7) * std::sin(M_PI * t / dur));
        }
        reverb(b, 0.2, 0.3);
    } else if (recipe == "bubbles") {
        // A brew boiling up: bubbles of random size bursting, each a short
        // upward chirp.
        b = silence(dur);
        for (double t = 0; t < dur * 0.92; t += rng.range(0.02, 0.07)) {
            const double pitch = rng.range(f * 0.6, f * 1.6);
            mixInto(b, tone(pitch, pitch * 2.2, 0.05, [&](double x) { return std::exp(-x * 60); }, 0.05), t,
                    rng.range(0.3, 1.0) * std::sin(M_PI * std::min(1.0, t / dur + 0.1)));
        }
        reverb(b, 0.3, 0.4);
    } else if (recipe == "telegraph") {
        // A sounder's tone: a steady note with a touch of its reedy third
        // harmonic, the armature's click when the key closes and a softer
        // one when it opens. rough= adds a buzz (the error's low rasp).
        const double rough = e.num("rough", 0.0);
        b = silence(dur);
        for (size_t i = 0; i < b.size(); ++i) {
            const double t = static_cast<double>(i) / SAMPLE_RATE;
            const double phase = 2 * M_PI * f * t;
            double v = std::sin(phase) + 0.18 * std::sin(3 * phase) + 0.06 * std::sin(5 * phase);
            if (rough > 0)
                v += rough * (std::fmod(f * t, 1.0) * 2 - 1);
            const double attack = std::min(1.0, t / 0.006), release = std::min(1.0, (dur - t) / 0.012);
            b[i] = static_cast<float>(0.6 * v * attack * std::max(0.0, release));
        }
        mixInto(b, noise(0.012, 4000, rng, [&](double t) { return std::exp(-t * 400); }), 0, 0.5);
        mixInto(b, noise(0.01, 3000, rng, [&](double t) { return std::exp(-t * 500); }), std::max(0.0, dur - 0.01),
                0.3);
        reverb(b, 0.08, 0.15);
    } else if (recipe == "grind") {
        // Wood sliding on wood: a low rumble of scraping grain with small
        // catches, swelling and dying away.
        b = noise(dur, 700, rng, [&](double t) { return std::pow(std::sin(M_PI * t / dur), 0.6); });
        for (double t = 0.02; t < dur * 0.9; t += rng.range(0.03, 0.08))
            mixInto(b, noise(0.02, 1800, rng, [&](double x) { return std::exp(-x * 150); }), t,
                    rng.range(0.2, 0.5) * std::sin(M_PI * t / dur));
    } else if (recipe == "murmur") {
        b = murmur(e.num("f", 120), e.num("dur", 1.6), e.num("voice", 1.0), e.num("rate", 5.0), e.num("rise", -0.1),
                   rng);
    } else if (recipe == "carriage") {
        // Hooves in a trot, iron tyres on cobbles, the cab's creak; it
        // comes closer and passes.
        b = silence(dur);
        const double beat = 0.19;
        for (double t = 0; t < dur; t += beat) {
            const double loud = std::sin(M_PI * t / dur);
            Buffer hoof = tone(rng.range(420, 520), 300, 0.05, [&](double x) { return std::exp(-x * 90); }, 0.8);
            mixInto(hoof, noise(0.04, 3000, rng, [&](double x) { return std::exp(-x * 120); }), 0, 0.7);
            mixInto(b, hoof, t + (static_cast<int>(t / beat) % 2 ? 0.03 : 0), loud * rng.range(0.7, 1.0));
        }
        mixInto(b, noise(dur, 180, rng, [&](double t) { return 2.0 * std::pow(std::sin(M_PI * t / dur), 2); }), 0, 1.0);
        reverb(b, 0.2, 0.4);
    } else if (recipe == "piano") {
        // A struck string: harmonics a little sharp of whole multiples, the
        // higher ones dying faster, two strings a hair apart, and the felt
        // hammer's thump at the start.
        b = silence(dur);
        const double inharmonic = 0.0004;
        for (size_t i = 0; i < b.size(); ++i) {
            const double t = static_cast<double>(i) / SAMPLE_RATE;
            double v = 0;
            for (int n = 1; n <= 8; ++n) {
                const double fn = f * n * std::sqrt(1 + inharmonic * n * n);
                const double amp = std::pow(n, -1.3) * (n == 2 ? 1.3 : 1.0);
                const double decay = std::exp(-t * (1.6 + 0.9 * n) * 1.2 / dur);
                v += amp * decay * (std::sin(2 * M_PI * fn * t) + 0.7 * std::sin(2 * M_PI * fn * 1.0012 * t + 0.5));
            }
            const double attack = std::min(1.0, t / 0.004);
            b[i] = static_cast<float>(v * attack);
        }
        mixInto(b, noise(0.03, 1800, rng, [&](double t) { return std::exp(-t * 160); }), 0, 0.35);
        reverb(b, 0.15, 0.3);
    } else {
        e.fail("unknown recipe \"" + recipe + "\"");
    }
    edges(b);
    // gain= is the effect's loudness against the loudest effects' 0.8.
    normalise(b, EFFECT_PEAK * e.num("gain", 0.8) / 0.8);
    return b;
}

// sound NAME recipe=...: one effect as "NAME.ogg".
void paintSound(Job& job, const Entry& e)
{
    job.out->writeFile(e.name + ".ogg", encodeOgg(paintRecipe(e), 1, 0.4f));
}

// music NAME style=waltz|stroll bars=N tempo=BPM root=MIDI: a loop that
// joins end to start (the tail of the last bar is folded onto the start).
void paintMusic(Job& job, const Entry& e)
{
    Rng rng(Rng::seedOf(e.name));
    const std::string style = e.str("style");
    const int bars = e.integer("bars");
    const double tempo = e.num("tempo");
    const int root = e.integer("root");
    const bool waltz = style == "waltz";
    const int beatsPerBar = waltz ? 3 : 4;
    const double beat = 60.0 / tempo;
    const double length = bars * beatsPerBar * beat;
    Buffer mix = silence(length + 4.0);
    // A minor progression: i iv VII III VI iio V i (as semitone roots).
    const int progression[] = {0, 5, -2, 3, -4, 2, -5, 0};
    const int minorScale[] = {0, 2, 3, 5, 7, 8, 10, 12, 14, 15};
    int melody = 4;
    for (int bar = 0; bar < bars; ++bar) {
        const int chord = progression[bar % 8];
        const double t0 = bar * beatsPerBar * beat;
        const bool minorChord = chord == 0 || chord == 5 || chord == 2;
        const int third = minorChord ? 3 : 4;
        // Bass on the first beat, plucked low.
        mixInto(mix, pluck(midiHz(root - 12 + chord), beat * beatsPerBar, rng, 0.998), t0, 0.55);
        // Accompaniment: the waltz's "oom-pah-pah", or walking eighths.
        for (int k = waltz ? 1 : 0; k < (waltz ? 3 : 8); ++k) {
            const double at = waltz ? t0 + k * beat : t0 + k * beat / 2;
            const int notes[] = {chord + 12, chord + 12 + third, chord + 19};
            for (int n : (waltz ? std::vector<int>{notes[0], notes[1], notes[2]} : std::vector<int>{notes[k % 3]}))
                mixInto(mix, pluck(midiHz(root + n), beat * 1.5, rng, 0.994), at, waltz ? 0.16 : 0.22);
        }
        // Melody: a random walk on the scale, leaning to chord tones.
        const int steps = waltz ? 3 : 4;
        for (int k = 0; k < steps; ++k) {
            if (rng.chance(waltz ? 0.15 : 0.35) && k > 0)
                continue;
            melody = std::clamp(melody + rng.between(-2, 2), 0, 9);
            int note = root + 12 + minorScale[melody];
            if (k == 0) {
                // Strong beat: the nearest chord tone.
                const int tones[] = {chord, chord + third, chord + 7, chord + 12, chord + 12 + third};
                int best = tones[0];
                for (int tn : tones)
                    if (std::abs(root + 12 + tn - note) < std::abs(root + 12 + best - note))
                        best = tn;
                note = root + 12 + best;
            }
            const double at = t0 + k * beat * (waltz ? 1 : 1);
            Buffer voice = waltz ? bell(midiHz(note + 12), beat * 2.5, 0.4) : pluck(midiHz(note + 12), beat * 2, rng, 0.997);
            mixInto(mix, voice, at, waltz ? 0.3 : 0.35);
        }
    }
    reverb(mix, 0.28, 0.0);
    // Fold the tail onto the start so the loop joins without a gap.
    const size_t n = static_cast<size_t>(length * SAMPLE_RATE);
    for (size_t i = n; i < mix.size(); ++i)
        mix[i - n] += mix[i];
    mix.resize(n);
    evenLoopEnds(mix);
    normalise(mix, MUSIC_PEAK);
    job.out->writeFile(e.name + ".ogg", encodeOgg(mix, 1, 0.3f));
}

}  // namespace

std::vector<uint8_t> encodeOgg(const std::vector<float>& samples, int channels, float quality)
{
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, SAMPLE_RATE, quality) != 0)
        throw std::runtime_error("the Vorbis encoder refused its settings");
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x44524156);  // fixed serial: the same bytes every run
    std::vector<uint8_t> out;
    auto flushPages = [&](bool force) {
        ogg_page og;
        while (force ? ogg_stream_flush(&os, &og) : ogg_stream_pageout(&os, &og)) {
            out.insert(out.end(), og.header, og.header + og.header_len);
            out.insert(out.end(), og.body, og.body + og.body_len);
        }
    };
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    flushPages(true);
    const size_t frames = samples.size() / channels;
    const size_t chunk = 4096;
    for (size_t done = 0; done <= frames;) {
        const size_t n = std::min(chunk, frames - done);
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = samples[(done + i) * channels + c];
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                flushPages(false);
            }
        }
        if (n == 0)
            break;
        done += n;
    }
    flushPages(true);
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

std::vector<int16_t> toPcm16(const std::vector<float>& samples)
{
    std::vector<int16_t> out(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        out[i] = static_cast<int16_t>(std::clamp(samples[i], -1.0f, 1.0f) * 32767);
    return out;
}

Buffer renderSound(const Entry& e)
{
    return paintRecipe(e);
}

void addSoundPainters(PainterTable& table)
{
    table["sound"] = paintSound;
    table["music"] = paintMusic;
}
