/*
 * Gives a shape a chosen number of seeds. WithSeedCount samples the inside of the outline on a
 * square grid, picks starting seeds far apart among the samples, relaxes them and rounds them to
 * two decimals. No random draw takes part, so one outline and count lead to the same seeds again.
 */
#include "SeedLayout.h"

#include <cmath>
#include <vector>

namespace mendora {

namespace {

constexpr double kSampleStep = 8.0; // model units between sample points
constexpr int kRelaxationRounds = 40;

double Round2(double v)
{
    return std::round(v * 100.0) / 100.0;
}

std::vector<SPoint> InsideSamples(const CShapeTemplate& shape)
{
    std::vector<SPoint> samples;
    const SBounds b = OutlineBounds(shape.Outline(), shape.OutlineCount());
    // Samples sit half a step inside the lower bounds: a box 20 units wide is tried at 4 and 12
    // from its left side.
    for (double y = b.ymin + kSampleStep / 2; y < b.ymax; y += kSampleStep)
        for (double x = b.xmin + kSampleStep / 2; x < b.xmax; x += kSampleStep)
            if (PointInOutline(shape.Outline(), shape.OutlineCount(), SPoint{x, y}))
                samples.push_back(SPoint{x, y});
    return samples;
}

int Nearest(const std::vector<SPoint>& seeds, SPoint p)
{
    // The strict < leaves a tie with the lower index. The list must not be empty, or 0 is no valid
    // index.
    int best = 0;
    for (int s = 1; s < static_cast<int>(seeds.size()); ++s)
        if (DistanceSquared(seeds[s], p) < DistanceSquared(seeds[best], p))
            best = s;
    return best;
}

// Farthest-point start: the sample nearest the middle, then again and again
// the sample farthest from every seed chosen so far.
std::vector<SPoint> StartingSeeds(const std::vector<SPoint>& samples, int count)
{
    SPoint middle;
    for (const SPoint& p : samples) {
        middle.x += p.x;
        middle.y += p.y;
    }
    middle.x /= static_cast<double>(samples.size());
    middle.y /= static_cast<double>(samples.size());
    std::vector<SPoint> seeds{samples[Nearest(samples, middle)]};
    // Squared distance from each sample to its nearest seed so far. A new seed can only shorten
    // it, so one comparison per sample keeps it right.
    std::vector<double> distance(samples.size(), 0.0);
    for (size_t i = 0; i < samples.size(); ++i)
        distance[i] = DistanceSquared(samples[i], seeds[0]);
    while (static_cast<int>(seeds.size()) < count) {
        size_t farthest = 0;
        for (size_t i = 1; i < samples.size(); ++i)
            if (distance[i] > distance[farthest])
                farthest = i;
        seeds.push_back(samples[farthest]);
        for (size_t i = 0; i < samples.size(); ++i)
            distance[i] = std::fmin(distance[i], DistanceSquared(samples[i], samples[farthest]));
    }
    return seeds;
}

// Lloyd's relaxation: each seed moves to the middle of the samples nearest to it.
void Relax(const std::vector<SPoint>& samples, std::vector<SPoint>& seeds)
{
    const size_t count = seeds.size();
    for (int round = 0; round < kRelaxationRounds; ++round) {
        std::vector<SPoint> sum(count);
        std::vector<int> members(count, 0);
        for (const SPoint& p : samples) {
            // The seeds move only after all samples are assigned, so a move cannot affect its own
            // round.
            const int s = Nearest(seeds, p);
            sum[s].x += p.x;
            sum[s].y += p.y;
            ++members[s];
        }
        // A seed without samples stays where it is, which also avoids a division by zero.
        for (size_t s = 0; s < count; ++s)
            if (members[s] > 0)
                seeds[s] = SPoint{sum[s].x / members[s], sum[s].y / members[s]};
    }
}

} // namespace

bool WithSeedCount(const CShapeTemplate& shape, int count, CShapeTemplate& out)
{
    if (count < 1 || count > kMaxSeeds || shape.OutlineCount() < 3)
        return false;
    // A straight copy: the shape's own seeds are neither moved nor rounded.
    if (shape.SeedCount() == count) {
        out = shape;
        return true;
    }
    const std::vector<SPoint> samples = InsideSamples(shape);
    // Since count is at least 1, this also keeps an empty sample list from StartingSeeds, which
    // divides by its size.
    if (static_cast<int>(samples.size()) < count)
        return false;
    std::vector<SPoint> seeds = StartingSeeds(samples, count);
    Relax(samples, seeds);
    CShapeTemplate result;
    for (int i = 0; i < shape.OutlineCount(); ++i)
        result.AddOutlinePoint(shape.Outline()[i].x, shape.Outline()[i].y);
    for (const SPoint& s : seeds)
        result.AddSeed(Round2(s.x), Round2(s.y));
    out = result;
    return true;
}

} // namespace mendora
