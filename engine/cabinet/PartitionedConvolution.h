#pragma once

#include <memory>
#include <vector>

// Zero-latency FFT convolution of up to two channels with one mono response, built for
// blocks of at most a prepared size. The head of the response runs in partitions of the
// block size (one transform pair per block); the rest runs in longer partitions whose
// work (a forward transform, one product per partition, an inverse transform) is spread
// over the samples of the segment it has time for, so every block does about the same
// amount of work whatever the response length.
class PartitionedConvolution
{
public:
    // Allocates; not for the audio thread. An empty response convolves with silence.
    void prepare (const float* response, int length, int maxBlockSize);

    void reset() noexcept;

    // Convolves numChannels (1 or 2) channels in place; numSamples at most the prepared size.
    void process (float* const* channels, int numChannels, int numSamples) noexcept;

    // 0 when the response is short enough to run in block-sized partitions only.
    int getTailPartitionSize() const noexcept { return tailSize; }

    static constexpr int maxChannels = 2;

private:
    class Transform;

    // The spectra of one partition size: bins kept as separate real and imaginary runs,
    // padded so the products need no tail loop.
    struct Spectra
    {
        int size = 0;   // partition length; the transforms are twice as long
        int padded = 0; // bins per run, a multiple of the vector width
        int partitions = 0;
        std::unique_ptr<Transform> transform;
        std::vector<float> response;                 // partitions x { re, im } x padded, scaled for the inverse
        std::vector<float> input[maxChannels];       // the same shape: the frequency-domain delay line
        std::vector<float> accumulator[maxChannels]; // { re, im } x padded
        int newest = 0;                              // delay line slot of age 0

        Spectra();
        ~Spectra();
        Spectra& operator= (Spectra&&) noexcept;

        void prepare (const float* data, int length, int partitionSize, int partitionCount);
        void clear() noexcept;
        // Ages every spectrum by one partition; the slot of age 0 is free for the newest.
        void advance() noexcept;
        float* inputSlot (int channel, int age) noexcept;
        // Transforms 2 x size time samples into a slot.
        void forward (const float* samples, float* slot) noexcept;
        // accumulator += the input spectra of ages [from, to) times the matching partitions.
        void accumulate (int channel, int from, int to) noexcept;
        // Back to time; the second half of the transform (size samples) goes to out.
        void inverse (const float* spectrum, float* out) noexcept;
    };

    void runTailWork (int untilWeight) noexcept;

    int responseLength = 0;
    int headSize = 0, tailSize = 0;
    int channelsInUse = 0;

    Spectra head, tail;

    // Head: the previous and the current partition of input per channel.
    std::vector<float> headFrame[maxChannels];
    std::vector<float> mixed, headOut;
    int headFill = 0;

    // Tail, per channel: the previous and the current segment of input, the two segments
    // waiting for their transform, the output playing and the output being computed.
    std::vector<float> tailInput[maxChannels], tailFrame[maxChannels], tailReady[maxChannels], tailNext[maxChannels];
    int tailFill = 0;
    // One segment's tail work in units (the transform, one product per partition, the
    // inverse transform), run as the segment's input arrives; transforms weigh more.
    int tailUnit = 0;
    int transformWeight = 1, totalWeight = 0, doneWeight = 0;
};
