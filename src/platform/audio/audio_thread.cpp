#include "platform/audio/audio_thread.h"

#include <QThread>

namespace platform::audio {

namespace {

constexpr unsigned long kLongestEndMs = 3000;

}  // namespace

AudioThread::AudioThread(const QString& name)
    : thread_(new QThread), home_(new Mailbox), address_(home_->address()) {
  home_->moveToThread(thread_);
  QObject::connect(thread_, &QThread::finished, home_, &QObject::deleteLater);
  thread_->setObjectName(name);
  thread_->start(QThread::TimeCriticalPriority);
}

AudioThread::~AudioThread() {
  post([] { QThread::currentThread()->quit(); });
  if (thread_->wait(kLongestEndMs)) {
    delete thread_;
    return;
  }
  // Still in a file or a device call: left running, and its QThread with it, for the process's end.
}

void AudioThread::adopt(QObject* object) {
  object->moveToThread(thread_);
  post([object, home = home_] { object->setParent(home); });
}

void AudioThread::post(std::function<void()> work) {
  address_.post(std::move(work));
}

}  // namespace platform::audio
