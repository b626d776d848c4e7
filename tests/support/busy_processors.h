// Processors kept busy, as a machine's are that also drives a projector, slides and a video: each by a
// process of its own that counts without end (a thread on Windows), until the object goes.
#pragma once

#include <memory>

namespace testing_support {

class BusyProcessors {
 public:
  explicit BusyProcessors(int count);
  ~BusyProcessors();
  BusyProcessors(const BusyProcessors&) = delete;
  BusyProcessors& operator=(const BusyProcessors&) = delete;

  // The processors the machine has.
  static int available();

 private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

}  // namespace testing_support
