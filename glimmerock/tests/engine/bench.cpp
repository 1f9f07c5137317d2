// glimmerock-bench: prints the engine's speed figures, one "name: value" a line.
// Each time is the best of a few rounds (the machine is shared), and the pixel
// loops are also given as a ratio to the machine's own limit measured in the
// same run: a memcpy of one 800 x 600 16-bit frame.
//   frame_copy_ms       memcpy of one 800 x 600 frame of 16-bit pixels
//   redraw_present_ms   one full redraw of an 800 x 600 mode and its flip
//   window_scale_ms     drawing the 16-bit picture scaled onto a 1280 x 960 window image
//   window_scale_qpainter_ms  the same with QPainter::drawImage (the same pixels)
//   frame_to_window_ms  a full redraw, its flip and the scale to the window: what
//                       one frame costs before the window system has it; its
//                       ratio is to the 16-bit frame copy, and
//                       frame_to_window_ratio_to_window_copy to a memcpy of the
//                       1280 x 960 32-bit picture it produces (window_copy_ms)
//   dissolve_pass_ms    one pass of a dissolve over the whole screen
//   lzw_decode_mb_s     LZW decoding speed (and its ratio: time per byte against the copy's)
//   layer_script_ms     an 800 x 600 layer script with linear scaling and alpha
//   transition_maps_ms  building the transition maps at start-up
#include "engine/Display.h"
#include "engine/Engine.h"
#include "engine/LayerScript.h"
#include "engine/Modes.h"
#include "engine/Package.h"
#include "engine/PackageWriter.h"
#include "engine/Pictures.h"
#include "engine/PictureScaler.h"
#include "engine/Runtime.h"
#include "engine/Transitions.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>

using namespace glimmerock::engine;

namespace {

double MsOf(int runs, const std::function<void()>& f)
{
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i)
        f();
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(t1 - t0).count() / runs;
}

// Milliseconds per call of f, the best of five rounds of `runs` calls.
double MsPer(int runs, const std::function<void()>& f)
{
    f(); // warm up
    double best = 1e300;
    for (int round = 0; round < 5; ++round)
        best = std::min(best, MsOf(runs, f));
    return best;
}

// The machine's own limit: a memcpy of one 800 x 600 frame of 16-bit pixels.
struct FrameCopy {
    std::vector<uint16_t> a = std::vector<uint16_t>(size_t(ScreenWidth) * ScreenHeight, 0x1234);
    std::vector<uint16_t> b = std::vector<uint16_t>(a.size());
    void operator()()
    {
        std::memcpy(b.data(), a.data(), a.size() * 2);
        asm volatile("" : : "r"(b.data()) : "memory");
    }
};

// A memcpy of the picture the window shows: 1280 x 960 pixels of 32 bits.
struct WindowFrameCopy {
    std::vector<uint32_t> a = std::vector<uint32_t>(size_t(1280) * 960, 0x12345678);
    std::vector<uint32_t> b = std::vector<uint32_t>(a.size());
    void operator()()
    {
        std::memcpy(b.data(), a.data(), a.size() * 4);
        asm volatile("" : : "r"(b.data()) : "memory");
    }
};

struct Timed {
    double ms;
    double copyMs;
};

// f against a copy (the frame copy unless another is given), in alternating
// rounds so that both see the same load; the best round of each.
Timed AgainstCopy(int runs, const std::function<void()>& f, std::function<void()> copy = FrameCopy())
{
    f();
    copy();
    Timed t{1e300, 1e300};
    for (int round = 0; round < 7; ++round) {
        t.copyMs = std::min(t.copyMs, MsOf(200, copy));
        t.ms = std::min(t.ms, MsOf(runs, f));
    }
    return t;
}

void WriteBmp(const std::string& path, int w, int h)
{
    const int stride = (w * 3 + 3) / 4 * 4;
    std::vector<uint8_t> b(54 + size_t(stride) * h, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int k = 0; k < 4; ++k)
            b[at + k] = uint8_t(v >> (8 * k));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, uint32_t(b.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(w));
    put32(22, uint32_t(h));
    b[26] = 1;
    b[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &b[54 + size_t(y) * stride + size_t(x) * 3];
            p[0] = uint8_t(x);
            p[1] = uint8_t(y);
            p[2] = uint8_t(x ^ y);
        }
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    Engine engine(RuntimeSetup{.writableDir = dir.path().toStdString(),
                               .contentDir = dir.path().toStdString(),
                               .logging = false,
                               .endProgram = {},
                               .clock = {}});
    BuildGammaTable(0);
    engine.CreateSurfaces();
    std::printf("transition_maps_ms: %.3f\n", MsPer(3, [] { InitTransitions(); }));
    std::printf("frame_copy_ms: %.4f\n", MsPer(200, FrameCopy()));

    // A full-screen mode with a background and ten idle buttons.
    WriteBmp((dir.path() + "/P.bmp").toStdString(), 320, 240);
    tmode mode("Bench");
    mode.Background = CreateSystemSurface(800, 600);
    mode.Loaded = true;
    SurfacePtr button = LoadImage("P");
    for (int i = 1; i <= 10; ++i) {
        tbutton& b = mode.Buttons[i];
        b.IdleImage = b.HoverImage = b.PressedImage = button;
        b.X = 40 * i;
        b.Y = 30 * i;
        b.Width = 320;
        b.Height = 240;
        b.Visible = true;
        b.ColorKeyed = (i % 2) == 0;
    }
    mode.ButtonCount = 10;
    TheDisplay().CursorShown = true;
    std::printf("redraw_present_ms: %.3f\n", MsPer(300, [&] { mode.Redraw(true); }));

    QImage window(1280, 960, QImage::Format_RGB32);
    PictureScaler scaler;
    const QRect picture(0, 0, 1280, 960);
    std::printf("window_scale_ms: %.3f\n",
                MsPer(100, [&] { scaler.Draw(*TheDisplay().PrimarySurface, window, picture); }));
    std::printf("window_scale_qpainter_ms: %.3f\n", MsPer(20, [&] {
                    QPainter p(&window);
                    p.drawImage(picture, TheDisplay().PrimarySurface->Image());
                }));
    const Timed frame = AgainstCopy(100, [&] {
        mode.Redraw(true);
        scaler.Draw(*TheDisplay().PrimarySurface, window, picture);
    });
    std::printf("frame_to_window_ms: %.3f\n", frame.ms);
    std::printf("frame_to_window_ratio: %.2f\n", frame.ms / frame.copyMs);
    const Timed frameToWindowCopy = AgainstCopy(
        100,
        [&] {
            mode.Redraw(true);
            scaler.Draw(*TheDisplay().PrimarySurface, window, picture);
        },
        WindowFrameCopy());
    std::printf("window_copy_ms: %.4f\n", frameToWindowCopy.copyMs);
    std::printf("frame_to_window_ratio_to_window_copy: %.2f\n", frameToWindowCopy.ms / frameToWindowCopy.copyMs);

    std::vector<uint8_t> work(MapSize);
    const uint8_t* noise = TransitionMapData(TransitionMap::Noise);
    // Eleven passes from p = 0 to 200 over a fresh copy of the noise map (the
    // copy of the map, 480 kB, is part of the figure).
    const Timed dissolve = AgainstCopy(10, [&] {
        std::copy(noise, noise + MapSize, work.begin());
        for (int p = 0; p <= 200; p += 20)
            DissolvePass(work.data(), p);
    });
    std::printf("dissolve_pass_ms: %.4f\n", dissolve.ms / 11);
    std::printf("dissolve_pass_ratio: %.2f\n", dissolve.ms / 11 / dissolve.copyMs);

    std::vector<uint8_t> raw(8u << 20);
    uint32_t s = 1;
    for (size_t i = 0; i < raw.size(); ++i) {
        s = s * 1664525u + 1013904223u;
        raw[i] = uint8_t((i % 800) / 25 + ((s >> 24) & 3)); // picture-like rows with a little noise
    }
    const auto packed = LzwEncode(raw);
    std::vector<uint8_t> out(raw.size());
    const Timed lzw = AgainstCopy(3, [&] { LzwDecode(packed.data(), packed.size(), out); });
    std::printf("lzw_decode_mb_s: %.1f\n", (double(raw.size()) / (1 << 20)) / (lzw.ms / 1000.0));
    // Decoding time per byte over copying time per byte.
    std::printf("lzw_decode_ratio: %.1f\n",
                (lzw.ms / double(raw.size())) / (lzw.copyMs / double(size_t(ScreenWidth) * ScreenHeight * 2)));
    if (out != raw)
        std::printf("lzw_roundtrip: FAILED\n");

    const std::string script = "WIDTH=800 HEIGHT=600 FILL=0203040H\n"
                               "SRC=P X2=799 Y2=599 LINEAR\n"
                               "FILL=080H ALPHA\n"
                               "SRC=P X2=799 Y2=599 LINEAR FLIPX TRANSPALPHA\n";
    std::printf("layer_script_ms: %.3f\n", MsPer(10, [&] {
                    RunLayerScript({script.begin(), script.end()}, "bench.lay");
                }));
    return 0;
}
