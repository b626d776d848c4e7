#include "support/processor_waits.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#ifdef __linux__
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace testing_support {

ProcessorWaits::ProcessorWaits(std::vector<std::string> threadNames) : names_(std::move(threadNames)) {
#ifdef __linux__
  self_ = long(::syscall(SYS_gettid));
#endif
  restart();
}

void ProcessorWaits::restart() {
  from_ = waitedNs();
}

// Each thread's wait so far, in nanoseconds: the calling thread's and the named ones'.
std::map<long, std::int64_t> ProcessorWaits::waitedNs() const {
  std::map<long, std::int64_t> waited;
#ifdef __linux__
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
    long id = 0;
    try {
      id = std::stol(task.path().filename().string());
    } catch (...) {
      continue;
    }
    std::string name;
    std::getline(std::ifstream(task.path() / "comm"), name);
    if (id != self_ && std::find(names_.begin(), names_.end(), name) == names_.end()) continue;
    long long running = 0, waiting = 0;
    if (std::ifstream(task.path() / "schedstat") >> running >> waiting) waited[id] = waiting;
  }
#endif
  return waited;
}

// A thread that has ended since is not counted; one that started since counts from its start.
double ProcessorWaits::ms() const {
  std::int64_t ns = 0;
  for (const auto& [id, waited] : waitedNs()) {
    const auto before = from_.find(id);
    ns += waited - (before != from_.end() ? before->second : 0);
  }
  return double(ns) / 1e6;
}

}  // namespace testing_support
