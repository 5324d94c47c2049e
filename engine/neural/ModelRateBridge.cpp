#include "engine/neural/ModelRateBridge.h"

#include <samplerate.h>

#include <algorithm>
#include <cmath>

namespace
{
// 121 dB of rejection and a flat passband to 90 % of the lower rate's half: clean to
// 19.8 kHz at 44.1 kHz, at a fraction of a model's own cost.
constexpr int converterType = SRC_SINC_MEDIUM_QUALITY;

SRC_STATE* makeConverter() noexcept
{
    int error = 0;
    return src_new (converterType, 2, &error);
}

// Converts every frame of in (interleaved pairs), handing each piece the converter makes
// to sink (const float* interleaved, int frames); out holds outFrames frames.
template <typename Sink>
void convertAll (SRC_STATE* state, double ratio, const float* in, int frames, float* out, int outFrames, Sink&& sink) noexcept
{
    while (frames > 0)
    {
        SRC_DATA data {};
        data.data_in = in;
        data.input_frames = frames;
        data.data_out = out;
        data.output_frames = outFrames;
        data.src_ratio = ratio;
        if (src_process (state, &data) != 0 || (data.input_frames_used == 0 && data.output_frames_gen == 0))
            return;
        sink (out, (int) data.output_frames_gen);
        in += 2 * data.input_frames_used;
        frames -= (int) data.input_frames_used;
    }
}
} // namespace

void ModelRateBridge::Converter::operator() (SRC_STATE_tag* state) const noexcept
{
    src_delete (state);
}

ModelRateBridge::ModelRateBridge() = default;
ModelRateBridge::~ModelRateBridge() = default;

bool ModelRateBridge::prepare (double streamRate, double modelRate, int maxBlock)
{
    maxBlock = std::max (1, maxBlock);
    upRatio = modelRate / streamRate;
    up.reset (makeConverter());
    down.reset (makeConverter());
    if (up == nullptr || down == nullptr)
        return false;

    const int modelFrames = (int) std::ceil (maxBlock * upRatio) + 16;
    const int backFrames = (int) std::ceil (modelFrames / upRatio) + 16;
    interleavedIn.assign (size_t (2 * maxBlock), 0.0f);
    interleavedModel.assign (size_t (2 * modelFrames), 0.0f);
    interleavedBack.assign (size_t (2 * backFrames), 0.0f);
    for (auto& side : modelSide)
        side.assign (size_t (modelFrames), 0.0f);

    latency = measureLatency (maxBlock);
    queueFrames = latency + maxBlock + 2 * backFrames;
    queue.assign (size_t (2 * queueFrames), 0.0f);
    reset();
    return true;
}

// The converters hold frames back until the filter has seen enough of what follows, so
// fewer frames come out than went in. How many fewer depends only on how many went in
// (a converter takes all it is given), so feeding silence one frame at a time finds the
// largest shortfall any partition into blocks can meet; a queue that starts that full
// never runs dry, and delays the signal by exactly that much.
int ModelRateBridge::measureLatency (int maxBlock)
{
    src_reset (up.get());
    src_reset (down.get());
    const float silence[2] = {};
    std::vector<float> model (interleavedModel.size()), back (interleavedBack.size());
    const auto modelFrames = int (model.size() / 2), backFrames = int (back.size() / 2);
    int64_t in = 0, out = 0, shortfall = 0;
    // Long enough for both filters to fill at the widest ratio and for the output counts'
    // pattern to repeat many times over.
    const int64_t frames = 4096 + 4 * int64_t (maxBlock);
    for (; in < frames; ++in)
    {
        convertAll (up.get(), upRatio, silence, 1, model.data(), modelFrames, [&] (const float* made, int count)
        {
            convertAll (down.get(), 1.0 / upRatio, made, count, back.data(), backFrames, [&] (const float*, int back) { out += back; });
        });
        shortfall = std::max (shortfall, in + 1 - out);
    }
    return (int) shortfall;
}

void ModelRateBridge::reset() noexcept
{
    if (up == nullptr)
        return;
    src_reset (up.get());
    src_reset (down.get());
    std::fill (queue.begin(), queue.end(), 0.0f);
    queueStart = 0;
    queued = latency;
}

int ModelRateBridge::toModelRate (const float* const* in, int offset, int count, int& consumed) noexcept
{
    consumed = 0;
    count = std::min (count, int (interleavedIn.size() / 2));
    for (int i = 0; i < count; ++i)
    {
        interleavedIn[size_t (2 * i)] = in[0][offset + i];
        interleavedIn[size_t (2 * i + 1)] = in[1][offset + i];
    }
    SRC_DATA data {};
    data.data_in = interleavedIn.data();
    data.input_frames = count;
    data.data_out = interleavedModel.data();
    data.output_frames = long (modelSide[0].size());
    data.src_ratio = upRatio;
    if (src_process (up.get(), &data) != 0)
        return 0;
    consumed = (int) data.input_frames_used;
    const int frames = (int) data.output_frames_gen;
    for (int i = 0; i < frames; ++i)
    {
        modelSide[0][size_t (i)] = interleavedModel[size_t (2 * i)];
        modelSide[1][size_t (i)] = interleavedModel[size_t (2 * i + 1)];
    }
    return frames;
}

void ModelRateBridge::fromModelRate (int frames) noexcept
{
    for (int i = 0; i < frames; ++i)
    {
        interleavedModel[size_t (2 * i)] = modelSide[0][size_t (i)];
        interleavedModel[size_t (2 * i + 1)] = modelSide[1][size_t (i)];
    }
    convertAll (down.get(), 1.0 / upRatio, interleavedModel.data(), frames, interleavedBack.data(),
                int (interleavedBack.size() / 2), [this] (const float* made, int count)
    {
        count = std::min (count, queueFrames - queued); // cannot happen while the stream keeps its rate
        for (int i = 0, end = queueStart + queued; i < count; ++i, ++end)
        {
            const auto slot = size_t (2 * (end % queueFrames));
            queue[slot] = made[2 * i];
            queue[slot + 1] = made[2 * i + 1];
        }
        queued += count;
    });
}

void ModelRateBridge::popInto (float* const* out, int count) noexcept
{
    const int available = std::min (count, queued);
    for (int i = 0; i < available; ++i)
    {
        const auto slot = size_t (2 * ((queueStart + i) % queueFrames));
        out[0][i] = queue[slot];
        out[1][i] = queue[slot + 1];
    }
    for (int i = available; i < count; ++i) // a dry queue, which the latency rules out: silence
        out[0][i] = out[1][i] = 0.0f;
    queueStart = (queueStart + available) % queueFrames;
    queued -= available;
}
