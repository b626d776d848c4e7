// How long the window's thread is held: the longest stretch in which it was neither waiting in its
// event loop for the next event nor waiting for a processor that other threads had (a loaded machine,
// other tests running beside). On Linux the thread is looked at from a thread of the measure's own
// every half millisecond, so that a timer of the window that fires late (a virtual machine whose
// processor the host wakes late) does not count as a hold; elsewhere, as the gap between the beats of
// a short timer of the window.
#pragma once

#include <cstdint>
#include <memory>

namespace testing_support {

class WindowBeat {
 public:
  // Made in the window's thread.
  WindowBeat();
  ~WindowBeat();
  WindowBeat(const WindowBeat&) = delete;
  WindowBeat& operator=(const WindowBeat&) = delete;

  // The longest hold since the measure started or was last reset, in milliseconds.
  std::int64_t longestHeldMs() const;
  void reset();

 private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

}  // namespace testing_support
