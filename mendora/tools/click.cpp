// mendora-click FILE: writes the sound of a piece snapping home, a short
// wooden click, as a 16-bit mono wave file. The sound is synthesised here, so
// every build writes the same bytes.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kSeconds = 0.075;
constexpr double kPi = 3.14159265358979323846;

// A few damped partials of a small block of wood, struck, with a short burst
// of noise for the moment of contact.
std::vector<int16_t> Click()
{
    struct Partial {
        double hz, decaySeconds, level;
    } partials[] = {{620.0, 0.018, 0.45}, {1310.0, 0.009, 0.35}, {2480.0, 0.004, 0.22}, {3900.0, 0.002, 0.12}};
    const int count = static_cast<int>(kSeconds * kRate);
    std::vector<int16_t> samples(count);
    uint32_t noise = 0x1234567u;
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double v = 0.0;
        for (const Partial& p : partials)
            v += p.level * std::exp(-t / p.decaySeconds) * std::sin(2 * kPi * p.hz * t);
        noise = noise * 1664525u + 1013904223u;
        const double white = static_cast<double>(noise >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
        v += 0.25 * white * std::exp(-t / 0.0012);
        const double attack = std::fmin(1.0, t / 0.0004); // no click of the speaker itself
        const double release = std::fmin(1.0, (kSeconds - t) / 0.004);
        v *= 0.8 * attack * release;
        samples[i] = static_cast<int16_t>(std::lround(std::fmax(-1.0, std::fmin(1.0, v)) * 32767.0));
    }
    return samples;
}

void Put32(std::FILE* f, uint32_t v)
{
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    std::fwrite(b, 1, 4, f);
}

void Put16(std::FILE* f, uint16_t v)
{
    const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    std::fwrite(b, 1, 2, f);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: mendora-click FILE\n");
        return 2;
    }
    const std::vector<int16_t> samples = Click();
    std::FILE* f = std::fopen(argv[1], "wb");
    if (!f) {
        std::perror(argv[1]);
        return 1;
    }
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    Put32(f, 36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    Put32(f, 16);
    Put16(f, 1); // PCM
    Put16(f, 1); // mono
    Put32(f, kRate);
    Put32(f, kRate * 2);
    Put16(f, 2);
    Put16(f, 16);
    std::fwrite("data", 1, 4, f);
    Put32(f, dataBytes);
    for (int16_t s : samples)
        Put16(f, static_cast<uint16_t>(s));
    const bool ok = std::ferror(f) == 0;
    if (std::fclose(f) != 0 || !ok) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
