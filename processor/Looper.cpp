/*
 * Keeps one stereo loop and moves it between idle, recording, playing, overdubbing and stopped.
 * Each call of process copies the shared atomics into a local Transport, forces it into a valid
 * range, applies at most one pending command, then records or plays in runs and writes the result
 * back. The helpers work on that copy alone, so the atomics change once per block, at its end.
 * prepare must run first and never alongside process, because it resizes the buffer that process
 * reads and writes.
 */
#include "processor/Looper.h"

#include <cmath>

Looper::Looper (juce::AudioBuffer<float>& loopBuffer, std::atomic<int>& looperState, std::atomic<int>& looperCommand,
                std::atomic<int>& looperLength, std::atomic<int>& looperPosition) noexcept
    : loop (loopBuffer), state (looperState), command (looperCommand), length (looperLength), position (looperPosition)
{
}

void Looper::prepare (double sampleRate)
{
    // An infinite rate passes the first test, so it needs the second. An unusable rate gives a
    // loop of 0 samples, which makes process return early; 48000 Hz gives 2,880,000 samples.
    const bool usable = sampleRate > 0.0 && std::isfinite (sampleRate);
    loop.setSize (2, usable ? (int) std::floor (sampleRate * capacitySeconds) : 0);
    loop.clear();
    state.exchange (idle);
    length.exchange (0);
    position.exchange (0);
    command.exchange (none);
}

void Looper::post (Command newCommand) noexcept
{
    command.exchange (newCommand);
}

void Looper::process (juce::AudioBuffer<float>& block, int numSamples) noexcept
{
    // Unprepared: leave any posted command for when there is a loop to apply it to.
    if (loop.getNumSamples() == 0 || block.getNumChannels() < 2)
        return;

    Transport t { state.load(), length.load(), position.load() };
    // This comes before apply, which relies on a known state and on a stopped loop having at least
    // one sample.
    keepInsideLoop (t);
    // Swapping in none takes the command, so it is applied once.
    apply (command.exchange (none), t);

    const int capacity = loop.getNumSamples();
    numSamples = juce::jlimit (0, block.getNumSamples(), numSamples);
    // Each run has at least one sample, since the position stays below the capacity or the loop
    // length. With length 1000, position 900 and a block of 256, the runs are 100 and 156 samples.
    for (int done = 0; done < numSamples;)
    {
        // Runs end where the recording fills the buffer or the loop wraps, so a state
        // change takes effect at the very next sample.
        if (t.state == recording)
        {
            const int count = std::min (numSamples - done, capacity - t.position);
            recordSamples (block, done, count, t);
            done += count;
        }
        else if (t.state == playing || t.state == overdubbing)
        {
            const int count = std::min (numSamples - done, t.length - t.position);
            playSamples (block, done, count, t);
            done += count;
        }
        else
        {
            break;
        }
    }

    length.exchange (t.length);
    position.exchange (t.position);
    state.exchange (t.state);
}

void Looper::apply (int newCommand, Transport& t) noexcept
{
    // Closing a recording never leaves an empty loop to play.
    const auto closeRecording = [&t] (State next)
    {
        // While recording, length stays 0 and position counts the samples; 96000 recorded samples
        // become a length of 96000 here.
        t.length = std::max (t.position, 1);
        t.position = 0;
        t.state = next;
    };

    switch (newCommand)
    {
        // Repeated record commands go from idle to recording, to playing, then back and forth
        // between overdubbing and playing. From stopped, overdubbing starts at the top of the
        // loop.
        case record:
            if (t.state == idle)
                t = { recording, 0, 0 };
            else if (t.state == recording)
                closeRecording (playing);
            else if (t.state == playing)
                t.state = overdubbing;
            else if (t.state == overdubbing)
                t.state = playing;
            else
                t = { overdubbing, t.length, 0 };
            break;
        case play:
            if (t.state == recording)
                closeRecording (playing);
            else if (t.state == overdubbing)
                t.state = playing;
            else if (t.state == stopped)
                t = { playing, t.length, 0 };
            break;
        case stop:
            if (t.state == recording)
                closeRecording (stopped);
            else if (t.state != idle)
                t.state = stopped;
            t.position = 0;
            break;
        case clear:
            // The old samples stay in the buffer but are out of reach, as a length of 0 cannot be
            // played and the next recording overwrites from position 0.
            t = { idle, 0, 0 };
            break;
        default:
            break;
    }
}

void Looper::keepInsideLoop (Transport& t) const noexcept
{
    // The published values are taken as they come; whatever they say, the loop is never
    // read or written past the buffer it now has.
    const int capacity = loop.getNumSamples();
    if (t.state < idle || t.state > stopped)
        t.state = idle;
    t.length = juce::jlimit (0, capacity, t.length);
    if (t.state != recording && t.length == 0)
        t.state = idle;
    // A recording may run to the end of the buffer, the other states only to the end of the loop.
    const int end = t.state == recording ? capacity : t.length;
    if (t.position < 0 || t.position >= end)
        t.position = 0;
}

void Looper::recordSamples (juce::AudioBuffer<float>& block, int offset, int count, Transport& t) noexcept
{
    for (int channel = 0; channel < 2; ++channel)
        loop.copyFrom (channel, t.position, block, channel, offset, count);
    t.position += count;
    // A full buffer closes the recording by itself, and the rest of the block already plays from
    // the start.
    if (t.position == loop.getNumSamples())
        t = { playing, t.position, 0 };
}

void Looper::playSamples (juce::AudioBuffer<float>& block, int offset, int count, Transport& t) noexcept
{
    for (int channel = 0; channel < 2; ++channel)
    {
        float* out = block.getWritePointer (channel, offset);
        if (t.state == overdubbing)
        {
            float* layer = loop.getWritePointer (channel, t.position);
            // The sum must come before the copy, or the older layers would be lost: live 0.2 over
            // stored 0.3 puts 0.5 in both the output and the loop.
            juce::FloatVectorOperations::add (out, layer, count);
            juce::FloatVectorOperations::copy (layer, out, count);
        }
        else
        {
            juce::FloatVectorOperations::add (out, loop.getReadPointer (channel, t.position), count);
        }
    }
    t.position += count;
    if (t.position == t.length)
        t.position = 0;
}
