// Synthesizes every sound of the game as 16-bit mono wave files:
//   cubrix-sound-synth <output directory>
// Effects are short and soft-edged; the two music loops are written so that
// their last sample runs straight into their first (tails wrap around), and the
// intro is a short phrase that ends on the home chord. Everything comes from a
// fixed-seed generator, so the output is identical on every build.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int Rate = 22050;
constexpr double Pi = 3.14159265358979323846;

using Buffer = std::vector<double>;

// Deterministic noise source (linear congruential, 32-bit).
class Noise {
public:
    double next()
    {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<double>(state_ >> 8) / 8388608.0 - 1.0;
    }

private:
    uint32_t state_ = 0x2545F491u;
};

double noteHz(int midi)
{
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

int samples(double seconds)
{
    return static_cast<int>(seconds * Rate);
}

// Adds src into dst at offset; with wrap set, what runs past the end comes back
// in at the start, which makes a seamless loop.
void mix(Buffer& dst, const Buffer& src, int offset, double gain, bool wrap)
{
    for (size_t i = 0; i < src.size(); ++i) {
        size_t at = static_cast<size_t>(offset) + i;
        if (at >= dst.size()) {
            if (!wrap)
                break;
            at %= dst.size();
        }
        dst[at] += src[i] * gain;
    }
}

// Attack / exponential decay envelope with a short release at the end so no
// sound ends in a click.
double envelope(int i, int n, double attack, double decay)
{
    double t = static_cast<double>(i) / Rate;
    double a = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    double d = std::exp(-t / decay);
    int release = std::min(n / 4, samples(0.012));
    double r = (n - i < release) ? static_cast<double>(n - i) / release : 1.0;
    return a * d * r;
}

// A plucked tone: a few harmonics that die away faster the higher they are.
Buffer pluck(double hz, double seconds, double decay, double brightness = 0.5)
{
    int n = samples(seconds);
    Buffer out(n);
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / Rate;
        double v = 0;
        for (int h = 1; h <= 5; ++h) {
            double amp = std::pow(brightness, h - 1) * std::exp(-t * (h - 1) * 6.0);
            v += amp * std::sin(2 * Pi * hz * h * t);
        }
        out[i] = v * envelope(i, n, 0.004, decay) * 0.6;
    }
    return out;
}

// A bell: sine plus an inharmonic partial that fades quickly.
Buffer bell(double hz, double seconds, double decay)
{
    int n = samples(seconds);
    Buffer out(n);
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / Rate;
        double v = std::sin(2 * Pi * hz * t) + 0.35 * std::exp(-t * 9) * std::sin(2 * Pi * hz * 2.76 * t) +
                   0.2 * std::sin(2 * Pi * hz * 2 * t) * std::exp(-t * 4);
        out[i] = v * envelope(i, n, 0.003, decay) * 0.5;
    }
    return out;
}

// A soft pad: slightly detuned voices with gentle harmonics, slow in and out.
Buffer pad(const std::vector<int>& notes, double seconds)
{
    int n = samples(seconds);
    Buffer out(n);
    double attack = seconds * 0.25;
    double release = seconds * 0.3;
    for (int note : notes) {
        double hz = noteHz(note);
        for (int voice = 0; voice < 2; ++voice) {
            double f = hz * (voice == 0 ? 0.998 : 1.002);
            for (int i = 0; i < n; ++i) {
                double t = static_cast<double>(i) / Rate;
                double v = std::sin(2 * Pi * f * t) + 0.25 * std::sin(2 * Pi * 2 * f * t) +
                           0.08 * std::sin(2 * Pi * 3 * f * t);
                double env = std::min(1.0, t / attack) * std::min(1.0, (seconds - t) / release);
                out[i] += v * env * 0.12;
            }
        }
    }
    return out;
}

Buffer bass(double hz, double seconds)
{
    int n = samples(seconds);
    Buffer out(n);
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / Rate;
        double v = std::sin(2 * Pi * hz * t) + 0.3 * std::sin(2 * Pi * 2 * hz * t) * std::exp(-t * 8);
        out[i] = v * envelope(i, n, 0.008, seconds * 0.7) * 0.55;
    }
    return out;
}

Buffer kick()
{
    int n = samples(0.18);
    Buffer out(n);
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / Rate;
        double hz = 45 + 80 * std::exp(-t * 30);
        phase += 2 * Pi * hz / Rate;
        out[i] = std::sin(phase) * envelope(i, n, 0.002, 0.06);
    }
    return out;
}

Buffer hat(Noise& noise, double decay)
{
    int n = samples(0.06);
    Buffer out(n);
    double prev = 0;
    for (int i = 0; i < n; ++i) {
        double s = noise.next();
        out[i] = (s - prev) * 0.5 * envelope(i, n, 0.001, decay);
        prev = s;
    }
    return out;
}

// Scales the buffer so its loudest sample is peak, with a gentle soft clip.
void normalize(Buffer& b, double peak)
{
    double max = 1e-9;
    for (double v : b)
        max = std::max(max, std::abs(v));
    for (double& v : b)
        v = std::tanh(v / max * 1.1) / std::tanh(1.1) * peak;
}

bool writeWave(const std::string& path, const Buffer& b)
{
    std::ofstream out(path, std::ios::binary);
    if (!out)
        return false;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.put(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](uint16_t v) {
        out.put(static_cast<char>(v & 0xff));
        out.put(static_cast<char>(v >> 8));
    };
    uint32_t dataBytes = static_cast<uint32_t>(b.size() * 2);
    out.write("RIFF", 4);
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(Rate);
    u32(Rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (double v : b) {
        long s = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
        u16(static_cast<uint16_t>(static_cast<int16_t>(s)));
    }
    return static_cast<bool>(out);
}

// ---- effects --------------------------------------------------------------

Buffer blep()
{
    // A soft rounded pop that slides down a little, like a box settling in.
    int n = samples(0.14);
    Buffer out(n);
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / Rate;
        double hz = 520 + 260 * std::exp(-t * 40);
        phase += 2 * Pi * hz / Rate;
        out[i] = (std::sin(phase) + 0.2 * std::sin(2 * phase)) * envelope(i, n, 0.002, 0.04);
    }
    normalize(out, 0.55);
    return out;
}

Buffer badBlep()
{
    // Two low muffled notes falling: "no".
    Buffer out(samples(0.26));
    mix(out, pluck(noteHz(50), 0.11, 0.05, 0.35), 0, 1.0, false);
    mix(out, pluck(noteHz(47), 0.14, 0.06, 0.35), samples(0.1), 1.0, false);
    normalize(out, 0.5);
    return out;
}

Buffer combine()
{
    // A quick rising three-bell chime.
    Buffer out(samples(0.55));
    int notes[] = {84, 88, 91};
    for (int k = 0; k < 3; ++k)
        mix(out, bell(noteHz(notes[k]), 0.4, 0.12), samples(0.055 * k), 1.0, false);
    normalize(out, 0.45);
    return out;
}

Buffer activate()
{
    // A short rising shimmer with a little vibrato.
    int n = samples(0.2);
    Buffer out(n);
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / Rate;
        double hz = 500 + 900 * (t / 0.2) + 30 * std::sin(2 * Pi * 28 * t);
        phase += 2 * Pi * hz / Rate;
        out[i] = (std::sin(phase) + 0.15 * std::sin(3 * phase)) * envelope(i, n, 0.01, 0.08);
    }
    normalize(out, 0.35);
    return out;
}

Buffer explode()
{
    // Low-passed noise whose brightness closes quickly, over a falling thump.
    Noise noise;
    int n = samples(0.5);
    Buffer out(n);
    double lp = 0, lp2 = 0, phase = 0;
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / Rate;
        double cutoff = 0.05 + 0.35 * std::exp(-t * 14);
        lp += cutoff * (noise.next() - lp);
        lp2 += cutoff * (lp - lp2);
        double hz = 40 + 70 * std::exp(-t * 18);
        phase += 2 * Pi * hz / Rate;
        double thump = std::sin(phase) * std::exp(-t * 12);
        out[i] = (lp2 * 2.2 * std::exp(-t * 7) + thump * 0.8) * envelope(i, n, 0.002, 10.0);
    }
    normalize(out, 0.6);
    return out;
}

Buffer newLevel()
{
    // A bright major arpeggio rising to the octave, with a held chord under it.
    Buffer out(samples(1.2));
    int notes[] = {72, 76, 79, 84};
    for (int k = 0; k < 4; ++k)
        mix(out, bell(noteHz(notes[k]), 0.7, 0.25), samples(0.09 * k), 1.0, false);
    mix(out, pad({60, 64, 67}, 1.1), 0, 1.4, false);
    normalize(out, 0.55);
    return out;
}

Buffer shake()
{
    // A dry rattle: noise gated at 32 Hz.
    Noise noise;
    int n = samples(0.28);
    Buffer out(n);
    double lp = 0;
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / Rate;
        lp += 0.3 * (noise.next() - lp);
        double gate = std::pow(std::max(0.0, std::sin(2 * Pi * 32 * t)), 3);
        out[i] = lp * gate * envelope(i, n, 0.005, 0.12);
    }
    normalize(out, 0.35);
    return out;
}

// ---- music ----------------------------------------------------------------

struct Chord {
    int root;               // bass note
    std::vector<int> tones; // chord tones for pad and arpeggio
};

Buffer intro()
{
    // Four chords with a rising arpeggio, ending on a held home chord.
    const double beat = 0.3;
    std::vector<Chord> chords = {
        {48, {60, 64, 67, 71}}, {45, {57, 60, 64, 67}}, {41, {57, 60, 65, 69}}, {43, {55, 59, 62, 67}}};
    Buffer out(samples(beat * 16 + 2.6));
    for (size_t c = 0; c < chords.size(); ++c) {
        int start = samples(beat * 4 * c);
        mix(out, pad(chords[c].tones, beat * 4 + 0.3), start, 1.0, false);
        mix(out, bass(noteHz(chords[c].root), beat * 4), start, 0.9, false);
        for (int k = 0; k < 4; ++k)
            mix(out, pluck(noteHz(chords[c].tones[k] + 12), 0.5, 0.22), start + samples(beat * k), 0.55, false);
    }
    int end = samples(beat * 16);
    mix(out, pad({60, 64, 67, 72}, 2.6), end, 1.3, false);
    mix(out, bass(noteHz(36), 2.4), end, 0.9, false);
    int finale[] = {72, 76, 79, 84};
    for (int k = 0; k < 4; ++k)
        mix(out, bell(noteHz(finale[k]), 1.6, 0.5), end + samples(0.07 * k), 0.6, false);
    normalize(out, 0.6);
    return out;
}

// One looping piece: chords per bar, arpeggio pattern, optional drums and a
// simple melody (scale steps above the chord's first tone, -1 for a rest).
struct Piece {
    double beat;
    std::vector<Chord> bars;
    std::vector<int> arpeggio; // indices into the chord tones, one per eighth
    bool drums;
    std::vector<int> melody; // one note per beat over the whole piece
    double padGain, arpGain, melodyGain;
};

Buffer loop(const Piece& p)
{
    Noise noise;
    const int beatsPerBar = 4;
    int total = samples(p.beat * beatsPerBar * p.bars.size());
    Buffer out(total);
    double eighth = p.beat / 2;
    for (size_t b = 0; b < p.bars.size(); ++b) {
        const Chord& c = p.bars[b];
        int barStart = samples(p.beat * beatsPerBar * b);
        mix(out, pad(c.tones, p.beat * beatsPerBar * 1.15), barStart, p.padGain, true);
        for (int beat = 0; beat < beatsPerBar; ++beat) {
            int at = barStart + samples(p.beat * beat);
            if (beat == 0 || beat == 2 || (p.drums && beat == 3))
                mix(out, bass(noteHz(c.root + (beat == 3 ? 7 : 0)), p.beat * (beat == 3 ? 0.9 : 1.8)), at, 0.8, true);
            if (p.drums) {
                if (beat == 0 || beat == 2)
                    mix(out, kick(), at, 0.55, true);
                mix(out, hat(noise, 0.02), at + samples(eighth), 0.25, true);
                mix(out, hat(noise, 0.012), at, 0.12, true);
            }
        }
        for (int e = 0; e < beatsPerBar * 2; ++e) {
            int idx = p.arpeggio[e % p.arpeggio.size()];
            int note = c.tones[idx % c.tones.size()] + 12 * (idx / static_cast<int>(c.tones.size()));
            mix(out, pluck(noteHz(note + 12), eighth * 2.5, eighth * 1.2, 0.4), barStart + samples(eighth * e),
                p.arpGain, true);
        }
    }
    for (size_t k = 0; k < p.melody.size(); ++k) {
        if (p.melody[k] < 0)
            continue;
        int at = samples(p.beat * k);
        mix(out, bell(noteHz(p.melody[k]), p.beat * 1.8, p.beat * 0.8), at, p.melodyGain, true);
    }
    normalize(out, 0.5);
    return out;
}

Buffer menuMusic()
{
    // Calm, 84 beats a minute, eight bars.
    Piece p;
    p.beat = 60.0 / 84;
    p.bars = {{41, {57, 60, 64, 65}}, {40, {55, 59, 62, 64}}, {38, {53, 57, 60, 62}}, {36, {55, 60, 64, 67}},
              {41, {57, 60, 64, 65}}, {43, {55, 59, 62, 67}}, {45, {57, 60, 64, 69}}, {43, {55, 59, 62, 65}}};
    p.arpeggio = {0, 1, 2, 3, 2, 1, 2, 3};
    p.drums = false;
    p.melody = {76, -1, 74, 72, 74, -1, -1, -1, 72, -1, 71, 69, 67, -1, -1, -1,
                72, -1, 74, 76, 79, -1, 77, 76, 74, -1, 72, 71, 72, -1, -1, -1};
    p.padGain = 1.0;
    p.arpGain = 0.35;
    p.melodyGain = 0.3;
    return loop(p);
}

Buffer gameMusic()
{
    // Lighter and steadier, 112 beats a minute, sixteen bars with soft drums.
    Piece p;
    p.beat = 60.0 / 112;
    std::vector<Chord> phrase = {
        {45, {57, 60, 64, 69}}, {41, {57, 60, 65, 69}}, {36, {55, 60, 64, 67}}, {43, {55, 59, 62, 67}}};
    for (int r = 0; r < 4; ++r)
        for (const Chord& c : phrase)
            p.bars.push_back(c);
    p.arpeggio = {0, 2, 1, 3, 0, 2, 1, 2};
    p.drums = true;
    std::vector<int> a = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::vector<int> b = {76, -1, 72, -1, 77, -1, 76, 72, 76, -1, 79, -1, 74, -1, -1, -1};
    std::vector<int> c = {81, -1, 79, 76, 77, -1, 76, 72, 72, -1, 74, 76, 74, -1, 71, -1};
    for (const auto* part : {&a, &b, &a, &c})
        p.melody.insert(p.melody.end(), part->begin(), part->end());
    p.padGain = 0.7;
    p.arpGain = 0.4;
    p.melodyGain = 0.28;
    return loop(p);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output directory>\n", argv[0]);
        return 2;
    }
    std::string dir = argv[1];
    struct Item {
        const char* name;
        Buffer (*make)();
    } items[] = {{"Blep", blep},           {"BadBlep", badBlep},    {"Combine", combine}, {"Activate", activate},
                 {"Explode", explode},     {"NewLevel", newLevel},  {"Shake", shake},     {"Intro!", intro},
                 {"MenuMusic", menuMusic}, {"GameMusic", gameMusic}};
    for (const Item& item : items) {
        std::string path = dir + "/" + item.name + ".wav";
        if (!writeWave(path, item.make())) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
