// Work handed from one thread to another. The work waits in a queue of the mailbox's own, under a lock
// that is held only to put work in or take it out; an object of the receiving thread runs it when that
// thread's event loop comes to it, between the thread's other events. No thread waits for another's
// work, and the hand-over is one that the thread sanitizer sees (Qt's own queue of events is not).
#pragma once

#include <QObject>
#include <functional>
#include <memory>

namespace platform::audio {

struct MailboxQueue;

class Mailbox : public QObject {
 public:
  // The mailbox of the calling thread; it may be moved to another thread before work is posted to it.
  Mailbox();
  // Work posted later is dropped, and so is work that has not run yet. Destroyed in its own thread.
  ~Mailbox() override;

  // Where other threads post work to the mailbox. Posting there once the mailbox is gone does nothing.
  class Address {
   public:
    void post(std::function<void()> work) const;

   private:
    friend class Mailbox;
    std::shared_ptr<MailboxQueue> queue_;
  };
  Address address() const;

 protected:
  bool event(QEvent* event) override;

 private:
  std::shared_ptr<MailboxQueue> queue_;
};

}  // namespace platform::audio
