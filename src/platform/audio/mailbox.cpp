#include "platform/audio/mailbox.h"

#include <QCoreApplication>
#include <QEvent>
#include <deque>
#include <mutex>

namespace platform::audio {

namespace {

const QEvent::Type kWork = static_cast<QEvent::Type>(QEvent::registerEventType());

}  // namespace

struct MailboxQueue {
  std::mutex mutex;
  std::deque<std::function<void()>> work;
  Mailbox* box = nullptr;  // while it takes work
};

Mailbox::Mailbox() : queue_(std::make_shared<MailboxQueue>()) {
  queue_->box = this;
}

Mailbox::~Mailbox() {
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard lock(queue_->mutex);
    queue_->box = nullptr;
    dropped.swap(queue_->work);
  }
}

Mailbox::Address Mailbox::address() const {
  Address address;
  address.queue_ = queue_;
  return address;
}

void Mailbox::Address::post(std::function<void()> work) const {
  // The event that wakes the mailbox is made before the lock is taken and handed over under it: the
  // mailbox takes the lock before its thread deletes the event.
  auto* wake = new QEvent(kWork);
  std::lock_guard lock(queue_->mutex);
  if (!queue_->box) {
    delete wake;
    return;
  }
  queue_->work.push_back(std::move(work));
  QCoreApplication::postEvent(queue_->box, wake);
}

bool Mailbox::event(QEvent* event) {
  // The lock first: a wake-up event was handed over under it.
  std::unique_lock lock(queue_->mutex);
  if (event->type() != kWork) {
    lock.unlock();
    return QObject::event(event);
  }
  if (queue_->work.empty()) return true;
  std::function<void()> work = std::move(queue_->work.front());
  queue_->work.pop_front();
  lock.unlock();
  work();
  return true;
}

}  // namespace platform::audio
