/*
 * Turns a puzzle's progress and the best times into text and back. Writing goes through Line and
 * the Put overloads; reading goes through RecordLines, Fields and Number, which accept only the
 * spelling the writer produces. Both parsers fill a local value and copy it to the caller's object
 * as the last step, so a refused text leaves that object as it was and puts a reason in problem.
 */
#include "PuzzleRecords.h"

#include <algorithm>
#include <charconv>

#include "ShapeLibrary.h"

namespace mendora {

namespace {

constexpr std::string_view kProgressHeader = "mendora-progress 1";
constexpr std::string_view kBestHeader = "mendora-best-times 1";
constexpr size_t kMaxRecordBytes = 16384;
constexpr size_t kMaxBestEntries = 256;

// Splits text into lines at line feeds; the text must end with one.
bool SplitLines(std::string_view text, std::vector<std::string_view>& lines)
{
    // An empty text gives true and no lines, so the caller has to test for an empty list. The
    // lines are views into text and live no longer than it does.
    while (!text.empty()) {
        const size_t end = text.find('\n');
        if (end == std::string_view::npos)
            return false;
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    return true;
}

std::vector<std::string_view> Fields(std::string_view line)
{
    std::vector<std::string_view> fields;
    size_t start = 0;
    // The test is <= so that an empty last field is kept: a line ending in a space gives one more,
    // empty field. Doubled or trailing spaces thus change the field count, which the callers
    // compare.
    while (start <= line.size()) {
        const size_t end = std::min(line.find(' ', start), line.size());
        fields.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

// A decimal integer in [min, max], written the one way the writer writes it:
// an optional minus sign and digits, no leading zero, no "-0".
template <class T>
bool Number(std::string_view field, T min, T max, T& out)
{
    // The longest int64_t takes 20 characters, a minus sign and 19 digits.
    if (field.empty() || field.size() > 20 || field.front() == '+')
        return false;
    const std::string_view digits = field.front() == '-' ? field.substr(1) : field;
    // A leading zero passes only as the whole field: "0" is one digit in a field of one, "-0" one
    // digit in a field of two, "024" more than one digit.
    if (digits.empty() || (digits.front() == '0' && (digits.size() > 1 || digits.size() != field.size())))
        return false;
    T value{};
    const auto r = std::from_chars(field.data(), field.data() + field.size(), value);
    // from_chars stops at the first character it cannot use: "1e5" reads as 1 with r.ptr short of
    // the end, so the pointer test refuses it. A number too big for T shows in r.ec.
    if (r.ec != std::errc() || r.ptr != field.data() + field.size() || value < min || value > max)
        return false;
    out = value;
    return true;
}

bool KnownShape(std::string_view name)
{
    return CShapeLibrary::SlotOfName(name) >= 0;
}

void Put(std::string& out, int64_t value)
{
    // An int64_t needs at most 20 characters, so to_chars cannot run out of room.
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, r.ptr);
}

void Put(std::string& out, std::string_view text)
{
    out += text;
}

// Appends one line: the items separated by single spaces.
template <class... T>
void Line(std::string& out, const T&... items)
{
    // The fold handles the items from left to right; int32_t items widen to int64_t, strings and
    // literals become a string_view.
    bool first = true;
    ((first ? void() : void(out += ' '), first = false, Put(out, items)), ...);
    out += '\n';
}

// The lines of a record, once its length and its first line are right.
bool RecordLines(std::string_view text, std::string_view header, const char* kind, std::vector<std::string_view>& lines,
                 std::string& problem)
{
    // Tested before the split, so the number of lines is bounded as well.
    if (text.size() > kMaxRecordBytes) {
        problem = "the file is too long";
        return false;
    }
    if (!SplitLines(text, lines) || lines.empty() || lines[0] != header) {
        problem = std::string("it is not a Mendora ") + kind + " file";
        return false;
    }
    return true;
}

// A line "key value" with the value in range.
template <class T>
bool KeyedNumber(std::string_view line, std::string_view key, T min, T max, T& out)
{
    const std::vector<std::string_view> f = Fields(line);
    // Number comes last, so out is written only when the key and the field count fit.
    return f.size() == 2 && f[0] == key && Number(f[1], min, max, out);
}

} // namespace

std::string FormatProgress(const SPuzzleProgress& progress)
{
    std::string out;
    Line(out, kProgressHeader);
    Line(out, "shape", progress.shape);
    Line(out, "pieces", progress.pieces);
    Line(out, "seed", progress.seed);
    Line(out, "elapsed", progress.elapsedMs);
    Line(out, "moves", progress.moves);
    // The caller must keep pieces within kMaxPieces, because it bounds the reads of both arrays.
    for (int p = 0; p < progress.pieces; ++p)
        Line(out, "piece", progress.piece[p].dx, progress.piece[p].dy, progress.piece[p].triangles);
    out += "order";
    for (int q = 0; q < progress.pieces; ++q) {
        out += ' ';
        Put(out, progress.order[q]);
    }
    out += '\n';
    return out;
}

bool ParseProgress(std::string_view text, SPuzzleProgress& out, std::string& problem)
{
    std::vector<std::string_view> lines;
    if (!RecordLines(text, kProgressHeader, "puzzle", lines, problem))
        return false;
    // The shortest record has eight lines: the header, five settings, one piece and the order.
    if (lines.size() < 8) {
        problem = "it is cut short";
        return false;
    }
    SPuzzleProgress p;
    const std::vector<std::string_view> shape = Fields(lines[1]);
    if (shape.size() != 2 || shape[0] != "shape" || !KnownShape(shape[1])) {
        problem = "its shape is unknown";
        return false;
    }
    p.shape = std::string(shape[1]);
    // Three pieces need 7 + 3 = 10 lines. The count is known to be in 1..kMaxPieces before it is
    // used here, so the loops below stay inside both lines and the arrays.
    if (!KeyedNumber<int32_t>(lines[2], "pieces", 1, kMaxPieces, p.pieces) ||
        lines.size() != static_cast<size_t>(7 + p.pieces)) {
        problem = "its piece count is wrong";
        return false;
    }
    if (!KeyedNumber<int32_t>(lines[3], "seed", INT32_MIN, INT32_MAX, p.seed) ||
        !KeyedNumber<int64_t>(lines[4], "elapsed", 0, kMaxRecordedMs, p.elapsedMs) ||
        !KeyedNumber<int32_t>(lines[5], "moves", 0, kMaxRecordedMoves, p.moves)) {
        problem = "its seed, time or moves are unreadable";
        return false;
    }
    for (int i = 0; i < p.pieces; ++i) {
        const std::vector<std::string_view> f = Fields(lines[6 + i]);
        SPuzzleProgress::SPiece& piece = p.piece[i];
        if (f.size() != 4 || f[0] != "piece" || !Number(f[1], -kMaxRecordedOffset, kMaxRecordedOffset, piece.dx) ||
            !Number(f[2], -kMaxRecordedOffset, kMaxRecordedOffset, piece.dy) ||
            !Number(f[3], 0, kMaxPieceTriangles, piece.triangles)) {
            problem = "a piece's place is unreadable";
            return false;
        }
    }
    const std::vector<std::string_view> order = Fields(lines[6 + p.pieces]);
    bool seen[kMaxPieces] = {};
    bool orderOk = order.size() == static_cast<size_t>(p.pieces + 1) && order[0] == "order";
    for (int q = 0; orderOk && q < p.pieces; ++q) {
        // Number runs before seen is read, so the index is in range. As many different numbers as
        // pieces, each in 0..pieces - 1, must name every piece once: in "order 2 0 0" the second 0
        // finds seen[0] set.
        orderOk = Number(order[q + 1], 0, p.pieces - 1, p.order[q]) && !seen[p.order[q]];
        if (orderOk)
            seen[p.order[q]] = true;
    }
    if (!orderOk) {
        problem = "the order of its pieces is unreadable";
        return false;
    }
    out = p;
    return true;
}

const SBestTime* CBestTimes::Find(std::string_view shape, int pieces) const
{
    // The pointer leads into m_entries, so a later Offer that appends may leave it dangling.
    for (const SBestTime& e : m_entries)
        if (e.shape == shape && e.pieces == pieces)
            return &e;
    return nullptr;
}

bool CBestTimes::Offer(const SBestTime& result)
{
    for (SBestTime& e : m_entries) {
        if (e.shape != result.shape || e.pieces != result.pieces)
            continue;
        // A tie keeps the old entry; the moves have no say.
        if (result.ms >= e.ms)
            return false;
        e = result;
        return true;
    }
    // Reached only when no entry has this shape and piece count, so each pair is held once.
    m_entries.push_back(result);
    return true;
}

std::string FormatBestTimes(const CBestTimes& times)
{
    std::string out;
    Line(out, kBestHeader);
    for (const SBestTime& e : times.Entries())
        Line(out, e.shape, e.pieces, e.ms, e.moves);
    return out;
}

bool ParseBestTimes(std::string_view text, CBestTimes& out, std::string& problem)
{
    std::vector<std::string_view> lines;
    if (!RecordLines(text, kBestHeader, "best-times", lines, problem))
        return false;
    // RecordLines has made sure of the header line, so the subtraction cannot wrap.
    if (lines.size() - 1 > kMaxBestEntries) {
        problem = "it holds too many times";
        return false;
    }
    CBestTimes times;
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string_view> f = Fields(lines[i]);
        SBestTime e;
        if (f.size() != 4 || !KnownShape(f[0]) || !Number(f[1], 1, kMaxPieces, e.pieces) ||
            !Number<int64_t>(f[2], 0, kMaxRecordedMs, e.ms) || !Number(f[3], 0, kMaxRecordedMoves, e.moves)) {
            problem = "line " + std::to_string(i + 1) + " is unreadable";
            return false;
        }
        e.shape = std::string(f[0]);
        // Offer would quietly keep the faster of two entries for one pair, so a repeat has to be
        // caught before it.
        if (times.Find(e.shape, e.pieces)) {
            problem = "line " + std::to_string(i + 1) + " repeats a shape and piece count";
            return false;
        }
        times.Offer(e);
    }
    out = times;
    return true;
}

} // namespace mendora
