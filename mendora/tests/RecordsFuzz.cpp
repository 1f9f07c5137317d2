// The two record files as they come off the player's disk: any bytes are
// parsed without a crash or a read out of bounds, and whatever parses writes
// back to exactly the text read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "PuzzleRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string problem;
    mendora::SPuzzleProgress progress;
    if (mendora::ParseProgress(text, progress, problem) && mendora::FormatProgress(progress) != text)
        std::abort();
    mendora::CBestTimes times;
    if (mendora::ParseBestTimes(text, times, problem) && mendora::FormatBestTimes(times) != text)
        std::abort();
    return 0;
}
