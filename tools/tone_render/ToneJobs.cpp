/*
 * The calling thread starts workers up to the limit, sleeps until one or more report their index,
 * then joins those, frees their processors and refills the slots. Workers share only the finished
 * list, guarded by the mutex; next, running and completed stay on the calling thread and need no
 * lock.
 */
#include "tools/tone_render/ToneJobs.h"

#include <condition_variable>
#include <mutex>
#include <thread>

void runToneJobs (const std::vector<int>& tones, int threads, double sampleRate, int blockSize,
                  const std::function<void (HarmosineProcessor&, int)>& setTone,
                  const std::function<void (size_t, HarmosineProcessor&)>& work,
                  const std::function<void (size_t)>& done)
{
    struct Running
    {
        std::unique_ptr<HarmosineProcessor> processor;
        std::thread worker;
    };
    // Sized once and never resized, because running workers index into it by reference.
    std::vector<Running> jobs (tones.size());
    std::mutex mutex;
    std::condition_variable finishedSignal;
    std::vector<size_t> finished;
    size_t next = 0, completed = 0;
    int running = 0;
    auto startNext = [&]
    {
        auto& job = jobs[next];
        job.processor = std::make_unique<HarmosineProcessor> (juce::File());
        setTone (*job.processor, tones[next]);
        job.processor->prepareToPlay (sampleRate, blockSize);
        // k is copied since next moves on while the worker runs.
        job.worker = std::thread ([&, k = next]
        {
            work (k, *jobs[k].processor);
            const std::lock_guard<std::mutex> lock (mutex);
            finished.push_back (k);
            finishedSignal.notify_one();
        });
        ++next;
        ++running;
    };
    while (next < jobs.size() || running > 0)
    {
        while (next < jobs.size() && running < threads)
            startNext();
        std::vector<size_t> ready;
        {
            std::unique_lock<std::mutex> lock (mutex);
            finishedSignal.wait (lock, [&] { return ! finished.empty(); });
            // Taking the whole batch lets join and done run with the mutex free.
            ready.swap (finished);
        }
        for (auto k : ready)
        {
            jobs[k].worker.join();
            jobs[k].processor = nullptr;
            --running;
            // Passes the running count, not the job index: jobs finishing as 2, 0, 1 report 1, 2,
            // 3.
            done (++completed);
        }
    }
}
