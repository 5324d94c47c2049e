#pragma once

#include <memory>
#include <vector>

struct SRC_STATE_tag;

// Runs a two-channel process written for one sample rate (a neural model's training rate)
// inside a stream at another: the block goes up to the model's rate, through the model and
// back, by two band-limited streaming converters (libsamplerate's medium sinc). Their output
// comes in uneven counts, so the way back ends in a queue that starts with getLatencySamples()
// frames of silence: every block then leaves with exactly as many frames as it came with,
// delayed by that constant amount. After prepare() nothing here allocates, locks or waits.
class ModelRateBridge
{
public:
    ModelRateBridge();
    ~ModelRateBridge();
    ModelRateBridge (const ModelRateBridge&) = delete;
    ModelRateBridge& operator= (const ModelRateBridge&) = delete;

    // Allocates: call while no block is processed. False when the converters cannot be made.
    bool prepare (double streamRate, double modelRate, int maxBlock);

    // Forgets the signal: the converters' histories and the queue fall back to silence.
    void reset() noexcept;

    int getLatencySamples() const noexcept { return latency; }

    // in and out hold two channels of count frames (count at most the prepared block, in and
    // out may be the same arrays); model (float* const* channels, int frames) processes two
    // channels in place at the model's rate.
    template <typename Model>
    void process (const float* const* in, float* const* out, int count, Model&& model) noexcept
    {
        for (int used = 0; used < count;)
        {
            int consumed = 0;
            const int frames = toModelRate (in, used, count - used, consumed);
            if (frames > 0)
            {
                float* const channels[2] = { modelSide[0].data(), modelSide[1].data() };
                model (channels, frames);
                fromModelRate (frames);
            }
            if (consumed == 0 && frames == 0)
                break; // nothing moves: a converter fault, not a stream
            used += consumed;
        }
        popInto (out, count);
    }

private:
    struct Converter
    {
        void operator() (SRC_STATE_tag* state) const noexcept;
    };
    using ConverterPtr = std::unique_ptr<SRC_STATE_tag, Converter>;

    // Converts up to count frames from in[.] + offset into modelSide; returns the frames made.
    int toModelRate (const float* const* in, int offset, int count, int& consumed) noexcept;
    // Converts modelSide's frames back and appends them to the queue.
    void fromModelRate (int frames) noexcept;
    void popInto (float* const* out, int count) noexcept;
    int measureLatency (int maxBlock);

    ConverterPtr up, down;
    double upRatio = 1.0;
    std::vector<float> interleavedIn, interleavedModel, interleavedBack;
    std::vector<float> modelSide[2];
    std::vector<float> queue; // interleaved frames, a ring of queueFrames
    int queueFrames = 0, queueStart = 0, queued = 0;
    int latency = 0;
};
