#include "data/ChunkWorkers.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

int ChunkWorkers::defaultThreads()
{
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

bool ChunkWorkers::run(std::size_t count, int threads, const std::function<void(std::size_t)>& job,
                       const std::function<bool(std::size_t)>& poll)
{
    if (count == 0)
        return !poll || poll(0);
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stop{false};
    std::mutex lock;
    std::condition_variable finished;
    std::size_t running = 0;
    std::size_t completed = 0;
    std::exception_ptr failure;

    const auto work = [&] {
        for (;;) {
            const std::size_t index = next.fetch_add(1);
            if (index >= count || stop)
                break;
            try {
                job(index);
            } catch (...) {
                const std::lock_guard<std::mutex> guard(lock);
                if (!failure)
                    failure = std::current_exception();
                stop = true;
            }
            // the calling thread tells the progress of every job that ends
            {
                const std::lock_guard<std::mutex> guard(lock);
                ++completed;
            }
            finished.notify_all();
        }
        const std::lock_guard<std::mutex> guard(lock);
        --running;
        finished.notify_all();
    };

    const auto workers = std::min(static_cast<std::size_t>(std::max(1, threads)), count);
    std::vector<std::thread> pool;
    for (std::size_t i = 0; i < workers; ++i) {
        {
            const std::lock_guard<std::mutex> guard(lock);
            ++running;
        }
        try {
            pool.emplace_back(work);
        } catch (...) {
            // no more threads to be had: the ones started do the jobs
            const std::lock_guard<std::mutex> guard(lock);
            --running;
            break;
        }
    }
    if (pool.empty()) {
        {
            const std::lock_guard<std::mutex> guard(lock);
            ++running;
        }
        work();
    }
    bool stopped = false;
    std::size_t told = 0;
    {
        std::unique_lock<std::mutex> guard(lock);
        while (running > 0) {
            finished.wait_for(guard, std::chrono::milliseconds(20));
            const std::size_t ended = completed;
            // once for every job that ended, else once for the time that passed
            for (std::size_t report = std::min(told + 1, ended);
                 report <= ended && poll && !stopped && (running > 0 || report > told); ++report) {
                guard.unlock();
                const bool goOn = poll(report);
                guard.lock();
                told = std::max(told, report);
                if (!goOn) {
                    stopped = true;
                    stop = true;
                }
            }
            if (ended == 0 && running > 0 && poll && !stopped) {
                guard.unlock();
                const bool goOn = poll(0);
                guard.lock();
                if (!goOn) {
                    stopped = true;
                    stop = true;
                }
            }
        }
    }
    for (std::thread& thread : pool)
        thread.join();
    if (failure)
        std::rethrow_exception(failure);
    return !stopped;
}
