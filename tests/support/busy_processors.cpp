/*
 * Keeps `count` processors busy while the object lives. On POSIX it uses forked children that
 * count forever, which the destructor kills and then reaps. On Windows it uses threads that count
 * until a shared stop flag is set, and then joins them.
 */
#include "support/busy_processors.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif
#endif

namespace testing_support {

struct BusyProcessors::Impl {
#ifdef _WIN32
  std::atomic<bool> stop{false};
  std::vector<std::thread> threads;
#else
  std::vector<pid_t> children;
#endif
};

BusyProcessors::BusyProcessors(int count) : d(std::make_unique<Impl>()) {
  for (int i = 0; i < count; ++i) {
#ifdef _WIN32
    d->threads.emplace_back([this] {
      // volatile keeps the count from being optimized away, so the thread really uses its
      // processor.
      volatile unsigned long long n = 0;
      while (!d->stop.load(std::memory_order_relaxed)) n = n + 1;
    });
#else
    const pid_t child = fork();
    if (child == 0) {
#ifdef __linux__
      prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives the program that made it
#endif
      volatile unsigned long long n = 0;
      for (;;) n = n + 1;
    }
    // A failed fork is only reported, so fewer than count may run.
    if (child < 0)
      std::perror("fork");
    else
      d->children.push_back(child);
#endif
  }
}

BusyProcessors::~BusyProcessors() {
#ifdef _WIN32
  d->stop = true;
  for (std::thread& t : d->threads) t.join();
#else
  for (const pid_t child : d->children) kill(child, SIGKILL);
  for (const pid_t child : d->children) waitpid(child, nullptr, 0);
#endif
}

int BusyProcessors::available() {
  // hardware_concurrency returns 0 when unknown; this gives at least 1.
  return int(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace testing_support
