// How long threads of this process have waited for a processor that other programs' threads had: a
// loaded machine, other tests running beside. A time that the program takes is its own once these waits
// are taken from it. Linux tells each thread's wait (its scheduler's run delay); elsewhere it is 0.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

class ProcessorWaits {
 public:
  // Counts from now for the calling thread and for every thread of the process whose name is one of
  // `threadNames`, those that start later included.
  explicit ProcessorWaits(std::vector<std::string> threadNames = {});
  // Milliseconds those threads have waited since.
  double ms() const;
  void restart();

 private:
  std::map<long, std::int64_t> waitedNs() const;
  std::vector<std::string> names_;
  long self_ = 0;
  std::map<long, std::int64_t> from_;  // by thread id
};

}  // namespace testing_support
