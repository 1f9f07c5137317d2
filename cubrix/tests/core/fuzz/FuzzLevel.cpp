// Level files: the reader, then the level loaded and played for a while as a
// puzzle level and as a chain-mode level.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "cubrix/GameFlow.h"

namespace {

namespace fs = std::filesystem;

// Directory tree holding the level files and data folder for one fuzzing process. The random
// suffix keeps processes running side by side out of each other's files.
struct Scratch {
    Scratch()
    {
        dir = fs::temp_directory_path() / ("cubrix-fuzz-level-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir / "content/Levels/Puzzle");
        fs::create_directories(dir / "content/Levels/Cont");
        fs::create_directories(dir / "data");
    }
    ~Scratch()
    {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Created on the first input and reused by later ones, which overwrite the same two level
    // files. It is removed when the process exits normally.
    static Scratch scratch;
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    cubrix::LevelHeader header;
    std::array<cubrix::BoxColour, cubrix::BoardGame::MaxPieces> pieces{};
    int piecesSize = 0;
    std::istringstream in(bytes);
    // Parses straight from memory first, with the array's capacity passed along as the limit for
    // the piece list.
    cubrix::readLevel(in, header, pieces.data(), cubrix::BoardGame::MaxPieces, piecesSize);

    // Each stream closes at the end of its pass, so the bytes are on disk before the flow loads
    // them.
    for (const char* name : {"content/Levels/Puzzle/Level1.box", "content/Levels/Cont/Level2.box"}) {
        std::ofstream out(scratch.dir / name, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    cubrix::ManualClock clock;
    cubrix::SilentSound sound;
    cubrix::NoParticles particles;
    // Seeding from the input's size makes a saved input replay with the same random sequence.
    cubrix::StdRandom random(static_cast<std::uint32_t>(size));
    cubrix::DefaultDialogs dialogs;
    cubrix::GameFlow flow({clock, sound, particles, random, dialogs, dialogs,
                           cubrix::GamePaths{(scratch.dir / "content").string(), (scratch.dir / "data").string()}});
    flow.countPuzzles();
    flow.stageScreen(cubrix::Screen::Playing);
    flow.board().setPuzzleMode(true);
    flow.loadLevel();
    flow.clickAnywhere();
    for (int i = 0; i < 30; ++i) {
        // Both coordinates stay within 0 to 9 and repeat every ten rounds, so i = 3 and i = 13
        // both click (3, 1). The step factor cycles through 1.0, 1.8 and 2.6.
        flow.clickCell(i % 10, (i * 7) % 10);
        clock.advance(30);
        flow.stepFlow(1.f + static_cast<float>(i % 3) * 0.8f);
    }
    // The same file as the next chain-mode level, over the board as it is.
    flow.board().setPuzzleMode(false);
    flow.board().setRandomPieces(true);
    // Matches the Level2.box written under Cont above.
    flow.board().setLevel(2);
    flow.loadLevel();
    for (int i = 0; i < 30; ++i) {
        clock.advance(30);
        flow.stepFlow(2.75f);
    }
    return 0;
}
