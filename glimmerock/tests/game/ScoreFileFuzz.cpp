// Any bytes as a score file: reading never fails, and the table it gives
// writes back and reads again to the same table.
#include "ScoreTable.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    glimmerock::ScoreTable table;
    table.readBytes(data, size);
    const auto image = table.toBytes();
    glimmerock::ScoreTable again;
    again.readBytes(image.data(), image.size());
    for (int k = 1; k <= glimmerock::ScoreTable::kEntries; ++k)
        if (again.entry(k).name != table.entry(k).name || again.entry(k).score != table.entry(k).score)
            std::abort();
    return 0;
}
