// Shared set-up of the engine tests: temporary base directories, a fresh
// engine state, the program's end turned into an exception, and helpers
// that write small pictures, fonts and packages.
#pragma once

#include "engine/Display.h"
#include "engine/Engine.h"
#include "engine/LayerScript.h"
#include "engine/DirectText.h"
#include "engine/Modes.h"
#include "engine/Package.h"
#include "engine/PackageWriter.h"
#include "engine/Pictures.h"
#include "engine/Pump.h"
#include "engine/Runtime.h"
#include "engine/Transitions.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace glimmerock::engine;

// Thrown instead of ending the process.
struct ProgramEnded {
    int code;
    std::string reason;
};

struct Rgb {
    int r, g, b;
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a file under the writable (default) or content directory.
    void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes, bool content = false);
    void WriteText(const std::string& name, const std::string& text, bool content = false);
    std::string ReadWritable(const std::string& name);

    QTemporaryDir writable_;
    QTemporaryDir content_;
    // The base directories of this test, endings thrown as ProgramEnded.
    RuntimeSetup Setup() const;
    std::unique_ptr<Engine> engine_; // a fresh engine for every test
};

// A 24-bit BMP (bottom-up) from rows of colours.
std::vector<uint8_t> MakeBmp24(int w, int h, const std::vector<Rgb>& pixels);
std::vector<uint8_t> MakeSolidBmp(int w, int h, Rgb c);
// An 8-bit BMP with a palette.
std::vector<uint8_t> MakeBmp8(int w, int h, const std::vector<Rgb>& palette, const std::vector<uint8_t>& indices);
// A baseline JPEG of `components` channels (1 or 3) at `quality`, each sample
// given by `sample(x, y, component)`.
std::vector<uint8_t> EncodeJpeg(int w, int h, int components, int quality,
                                const std::function<uint8_t(int x, int y, int component)>& sample);
// A baseline JPEG of one colour.
std::vector<uint8_t> MakeJpeg(int w, int h, Rgb c);

// A bitmap font: every character drawn as a filled box of its width with
// value `value`, widths from the table (default 4 for all), height h.
std::vector<uint8_t> MakeFnt(int h, int defaultWidth, const std::vector<std::pair<char, int>>& widths = {},
                             int value = 1);
// Anti-aliased font data whose glyph 1 has every pixel `a`; all characters use it.
std::vector<uint8_t> MakeAAFont(int h, int w, int charWidth, int a);

std::vector<uint8_t> Package(const std::vector<PackageInput>& inputs, bool scrambled = false,
                             uint16_t seed = package_format::PictureSeed);

uint16_t Px(Rgb c);
