/*
 * Convolves audio with a long response in the frequency domain, in place and without added delay.
 * The response is split into equal partitions whose spectra are multiplied with the spectra of
 * past input blocks and summed. A head with short partitions answers the current input at once;
 * where it costs less, a tail with longer partitions handles the rest, its work spread over the
 * time one tail partition takes to arrive. process drives both: it fills their frames, adds their
 * outputs and calls runTailWork in step with the input. prepare allocates the buffers, which
 * process and reset then only reuse.
 */
#include "engine/cabinet/PartitionedConvolution.h"

#include "engine/filters/FloatLanes.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace
{
using hsAudio::lanes::Lanes;
constexpr int width = hsAudio::lanes::width;

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
// acc += x * h over `bins` complex bins held as separate real and imaginary runs.
VEV_LANE_TARGETS
void multiplyAccumulate (float* __restrict accRe, float* __restrict accIm, const float* __restrict xRe,
                         const float* __restrict xIm, const float* __restrict hRe, const float* __restrict hIm,
                         int bins) noexcept
{
    namespace lanes = hsAudio::lanes;
    // Whole lanes are read and written, so bins has to be a multiple of width; Spectra pads its
    // runs to ensure that.
    for (int i = 0; i < bins; i += width)
    {
        const Lanes a = lanes::load (xRe + i), b = lanes::load (xIm + i);
        const Lanes c = lanes::load (hRe + i), d = lanes::load (hIm + i);
        lanes::store (accRe + i, lanes::load (accRe + i) + (a * c - b * d));
        lanes::store (accIm + i, lanes::load (accIm + i) + (a * d + b * c));
    }
}
#pragma GCC diagnostic pop

// Estimated floating-point work per sample of one partition level: the products of every
// partition and a forward and an inverse transform per partition length of input.
double levelCost (int partitionSize, int partitions)
{
    return 8.0 * partitions + 10.0 * std::log2 (2.0 * partitionSize);
}
} // namespace

// One real transform pair of twice the partition length on FFTW's own aligned arrays. The
// plans are out of place, which FFTW runs without allocating; its planner is not thread-safe,
// so making and destroying plans is serialised.
class PartitionedConvolution::Transform
{
public:
    explicit Transform (int n) : length (n)
    {
        time = fftwf_alloc_real ((size_t) n);
        frequency = fftwf_alloc_complex ((size_t) (n / 2 + 1));
        const std::lock_guard<std::mutex> lock (plannerMutex());
        forwardPlan = fftwf_plan_dft_r2c_1d (n, time, frequency, FFTW_ESTIMATE);
        inversePlan = fftwf_plan_dft_c2r_1d (n, frequency, time, FFTW_ESTIMATE);
    }

    ~Transform()
    {
        {
            const std::lock_guard<std::mutex> lock (plannerMutex());
            fftwf_destroy_plan (forwardPlan);
            fftwf_destroy_plan (inversePlan);
        }
        fftwf_free (time);
        fftwf_free (frequency);
    }

    Transform (const Transform&) = delete;
    Transform& operator= (const Transform&) = delete;

    void forward() noexcept { fftwf_execute (forwardPlan); }
    // FFTW's complex-to-real transform may overwrite its input, so frequency has to be filled
    // afresh before each inverse.
    void inverse() noexcept { fftwf_execute (inversePlan); }

    const int length;
    float* time = nullptr;
    fftwf_complex* frequency = nullptr;

private:
    static std::mutex& plannerMutex()
    {
        static std::mutex m;
        return m;
    }

    fftwf_plan forwardPlan = nullptr, inversePlan = nullptr;
};

// Defined here because the owning pointer needs the complete Transform type, defined above, to
// destroy its object.
PartitionedConvolution::Spectra::Spectra() = default;
PartitionedConvolution::Spectra::~Spectra() = default;
PartitionedConvolution::Spectra& PartitionedConvolution::Spectra::operator= (Spectra&&) noexcept = default;

void PartitionedConvolution::Spectra::prepare (const float* data, int length, int partitionSize, int partitionCount)
{
    size = partitionSize;
    // A real transform of 2 * size samples has size + 1 bins, rounded up to whole lanes: size 16
    // with eight lanes gives 17 bins and 24 slots.
    padded = (size + 1 + width - 1) / width * width;
    partitions = partitionCount;
    transform = std::make_unique<Transform> (2 * size);

    // The inverse transform leaves its result scaled by its length: the response carries
    // the correction.
    std::vector<float> samples ((size_t) (2 * size));
    const float scale = 1.0f / (float) (2 * size);
    response.assign ((size_t) (partitions * 2 * padded), 0.0f);
    for (int p = 0; p < partitions; ++p)
    {
        std::fill (samples.begin(), samples.end(), 0.0f);
        // The last partition may be short: 40 samples in partitions of 16 give 16, 16 and 8, the
        // rest staying zero. The second half of the frame is zero for every partition, which gives
        // the circular product room to overlap.
        const int from = p * size, n = std::clamp (length - from, 0, size);
        for (int i = 0; i < n; ++i)
            samples[(size_t) i] = data[from + i] * scale;
        forward (samples.data(), response.data() + (size_t) (p * 2 * padded));
    }
    for (int ch = 0; ch < maxChannels; ++ch)
    {
        input[ch].assign ((size_t) (partitions * 2 * padded), 0.0f);
        accumulator[ch].assign ((size_t) (2 * padded), 0.0f);
    }
    newest = 0;
}

void PartitionedConvolution::Spectra::clear() noexcept
{
    for (int ch = 0; ch < maxChannels; ++ch)
    {
        std::fill (input[ch].begin(), input[ch].end(), 0.0f);
        std::fill (accumulator[ch].begin(), accumulator[ch].end(), 0.0f);
    }
    newest = 0;
}

void PartitionedConvolution::Spectra::advance() noexcept
{
    // Moving the start back ages every spectrum by one without copying. With three partitions
    // newest goes from 0 to 2: slot 0 now has age 1, and slot 2, the oldest, is free to be
    // overwritten.
    newest = newest == 0 ? partitions - 1 : newest - 1;
}

float* PartitionedConvolution::Spectra::inputSlot (int channel, int age) noexcept
{
    const int slot = (newest + age) % partitions;
    return input[channel].data() + (size_t) (slot * 2 * padded);
}

void PartitionedConvolution::Spectra::forward (const float* samples, float* slot) noexcept
{
    std::copy_n (samples, 2 * size, transform->time);
    transform->forward();
    const fftwf_complex* f = transform->frequency;
    for (int k = 0; k <= size; ++k)
    {
        slot[k] = f[k][0];
        slot[padded + k] = f[k][1];
    }
}

void PartitionedConvolution::Spectra::accumulate (int channel, int from, int to) noexcept
{
    float* acc = accumulator[channel].data();
    for (int p = from; p < to; ++p)
    {
        const float* x = inputSlot (channel, p);
        const float* h = response.data() + (size_t) (p * 2 * padded);
        multiplyAccumulate (acc, acc + padded, x, x + padded, h, h + padded, padded);
    }
}

void PartitionedConvolution::Spectra::inverse (const float* spectrum, float* out) noexcept
{
    fftwf_complex* f = transform->frequency;
    for (int k = 0; k <= size; ++k)
    {
        f[k][0] = spectrum[k];
        f[k][1] = spectrum[padded + k];
    }
    transform->inverse();
    // The first half holds products that wrapped around the circular transform; only the second
    // half is true output.
    std::copy_n (transform->time + size, size, out);
}

void PartitionedConvolution::prepare (const float* response, int length, int maxBlockSize)
{
    responseLength = std::max (0, length);
    headSize = 16;
    while (headSize < maxBlockSize)
        headSize *= 2;

    // The head alone, or a head of two tail partitions (the tail's work then has one
    // partition of input time to run in) and a tail: whichever costs least.
    const auto partitionsOf = [] (int samples, int size) { return std::max (1, (samples + size - 1) / size); };
    tailSize = 0;
    // For 8192 samples and a head of 64, the head alone costs 8 * 128 + 70 = 1094. A tail of 256
    // brings the total to 464, one of 512 to 410 and one of 1024 to 484, so 512 wins.
    double best = levelCost (headSize, partitionsOf (responseLength, headSize));
    for (int size = 2 * headSize; 2 * size < responseLength && size <= 16384; size *= 2)
    {
        const double cost = levelCost (headSize, 2 * size / headSize) + levelCost (size, partitionsOf (responseLength - 2 * size, size));
        if (cost < best)
        {
            best = cost;
            tailSize = size;
        }
    }

    // A tail segment is collected, then transformed during the next one, and heard in the one
    // after. That delay of two tail partitions is exactly the stretch of response the head covers,
    // so the two outputs line up.
    const int headLength = tailSize > 0 ? 2 * tailSize : responseLength;
    head.prepare (response, std::min (headLength, responseLength), headSize, partitionsOf (headLength, headSize));
    for (auto& f : headFrame)
        f.assign ((size_t) (2 * headSize), 0.0f);
    mixed.assign ((size_t) (2 * head.padded), 0.0f);
    headOut.assign ((size_t) headSize, 0.0f);

    if (tailSize > 0)
    {
        tail.prepare (response + headLength, responseLength - headLength, tailSize,
                      partitionsOf (responseLength - headLength, tailSize));
        // A transform costs about as much as this many partition products.
        transformWeight = std::max (1, (int) std::lround (0.6 * std::log2 (2.0 * tailSize)));
        // One forward transform, one inverse and one product per partition. A tail of 14
        // partitions of 512 has transformWeight 6 and a total of 26.
        totalWeight = 2 * transformWeight + tail.partitions;
    }
    else
    {
        tail = Spectra();
        totalWeight = 0;
    }
    for (int ch = 0; ch < maxChannels; ++ch)
    {
        tailInput[ch].assign ((size_t) (2 * tailSize), 0.0f);
        tailFrame[ch].assign ((size_t) (2 * tailSize), 0.0f);
        tailReady[ch].assign ((size_t) tailSize, 0.0f);
        tailNext[ch].assign ((size_t) tailSize, 0.0f);
    }
    reset();
}

void PartitionedConvolution::reset() noexcept
{
    head.clear();
    for (auto& f : headFrame)
        std::fill (f.begin(), f.end(), 0.0f);
    headFill = 0;
    if (tailSize > 0)
        tail.clear();
    for (int ch = 0; ch < maxChannels; ++ch)
        for (auto* v : { &tailInput[ch], &tailFrame[ch], &tailNext[ch], &tailReady[ch] })
            std::fill (v->begin(), v->end(), 0.0f);
    tailFill = 0;
    tailUnit = 0;
    doneWeight = 0;
}

// The count may overshoot untilWeight, since a transform is one large unit; later calls then do
// nothing until the target passes it.
void PartitionedConvolution::runTailWork (int untilWeight) noexcept
{
    // Units in order: the transform of the waiting frame, one product per partition, the
    // inverse transform into the output of the next segment.
    while (doneWeight < untilWeight)
    {
        if (tailUnit == 0)
        {
            for (int ch = 0; ch < channelsInUse; ++ch)
                tail.forward (tailFrame[ch].data(), tail.inputSlot (ch, 0));
            doneWeight += transformWeight;
        }
        else if (tailUnit <= tail.partitions)
        {
            for (int ch = 0; ch < channelsInUse; ++ch)
                tail.accumulate (ch, tailUnit - 1, tailUnit);
            doneWeight += 1;
        }
        else
        {
            for (int ch = 0; ch < channelsInUse; ++ch)
            {
                auto& acc = tail.accumulator[ch];
                tail.inverse (acc.data(), tailNext[ch].data());
                std::fill (acc.begin(), acc.end(), 0.0f);
            }
            doneWeight += transformWeight;
        }
        ++tailUnit;
    }
}

void PartitionedConvolution::process (float* const* channels, int numChannels, int numSamples) noexcept
{
    channelsInUse = std::clamp (numChannels, 0, maxChannels);
    if (channelsInUse == 0 || responseLength == 0)
    {
        for (int ch = 0; ch < channelsInUse; ++ch)
            std::fill_n (channels[ch], numSamples, 0.0f);
        return;
    }

    for (int done = 0; done < numSamples;)
    {
        // A piece never crosses a head block, and since tailSize is a multiple of headSize it
        // never crosses a tail segment either.
        const int n = std::min (numSamples - done, headSize - headFill);
        if (headFill == 0)
        {
            // The older partitions' share of this head block is known before its input.
            head.advance();
            for (int ch = 0; ch < channelsInUse; ++ch)
            {
                std::fill (head.accumulator[ch].begin(), head.accumulator[ch].end(), 0.0f);
                head.accumulate (ch, 1, head.partitions);
            }
        }

        for (int ch = 0; ch < channelsInUse; ++ch)
        {
            float* frame = headFrame[ch].data();
            float* io = channels[ch] + done;
            // The frame is the previous head block followed by the current one. Input is saved
            // here before io is overwritten with output.
            std::copy_n (io, n, frame + headSize + headFill);
            if (tailSize > 0)
                std::copy_n (io, n, tailInput[ch].data() + tailSize + tailFill);

            // This block's input so far, zero-padded, with the newest partition.
            float* slot = head.inputSlot (ch, 0);
            // Blocks shorter than headSize transform the growing frame again each time: a head of
            // 64 fed 16 samples at a time does so four times. The zeros still ahead affect only
            // later outputs, so the samples returned now are final.
            head.forward (frame, slot);
            // A copy is mixed, because later pieces of the same head block need the accumulator
            // unchanged.
            std::copy (head.accumulator[ch].begin(), head.accumulator[ch].end(), mixed.begin());
            multiplyAccumulate (mixed.data(), mixed.data() + head.padded, slot, slot + head.padded, head.response.data(),
                                head.response.data() + head.padded, head.padded);
            head.inverse (mixed.data(), headOut.data());

            const float* fromHead = headOut.data() + headFill;
            if (tailSize > 0)
            {
                const float* fromTail = tailReady[ch].data() + tailFill;
                for (int i = 0; i < n; ++i)
                    io[i] = fromHead[i] + fromTail[i];
            }
            else
                std::copy_n (fromHead, n, io);
        }

        headFill += n;
        if (headFill == headSize)
        {
            for (auto& f : headFrame)
            {
                // The finished block becomes the past half of the next frame, and the cleared half
                // again stands for input yet to come.
                std::copy_n (f.begin() + headSize, headSize, f.begin());
                std::fill (f.begin() + headSize, f.end(), 0.0f);
            }
            headFill = 0;
        }

        if (tailSize > 0)
        {
            tailFill += n;
            // With a total of 26, a tail of 512 and pieces of 64, the targets are 3, 6, 9 and so
            // on: the first call runs the whole transform of weight 6, the second does nothing and
            // the third makes three products. At tailFill equal to tailSize the target is exactly
            // 26, so every unit is done before the swap.
            runTailWork ((int) ((int64_t) totalWeight * tailFill / tailSize));
            if (tailFill == tailSize)
            {
                // The output computed during this segment plays in the next one; the
                // segments just heard wait for their transform.
                for (int ch = 0; ch < maxChannels; ++ch)
                {
                    std::swap (tailReady[ch], tailNext[ch]);
                    // The frame is copied before tailInput moves its newer half down; the copy
                    // stays fixed while the following segment is being collected.
                    std::copy (tailInput[ch].begin(), tailInput[ch].end(), tailFrame[ch].begin());
                    std::copy_n (tailInput[ch].begin() + tailSize, tailSize, tailInput[ch].begin());
                }
                // Makes room at age 0, where the first unit of tail work will put the spectrum of
                // the frame just copied.
                tail.advance();
                tailFill = 0;
                tailUnit = 0;
                doneWeight = 0;
            }
        }
        done += n;
    }
}
