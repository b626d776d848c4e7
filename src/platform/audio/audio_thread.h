// A thread of the audio engine: an event loop of its own, in which its streams are made, fed and
// closed and its files decoded, so that the window's thread never waits for a file or a device.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "platform/audio/mailbox.h"

class QThread;

namespace platform::audio {

class AudioThread {
 public:
  explicit AudioThread(const QString& name);
  // Ends the thread once the work posted before has run, and the objects that belong to it are gone.
  // Waits for that at most a few seconds (a file on a stalled network share); a thread that has not
  // ended by then is left to the end of the process.
  ~AudioThread();
  AudioThread(const AudioThread&) = delete;
  AudioThread& operator=(const AudioThread&) = delete;

  // Runs the work in the thread, after the work posted before. Never waits.
  void post(std::function<void()> work);
  // Moves an object made in the calling thread, without a parent, into the thread: its calls are
  // posted from then on, and it is deleted in the thread as the thread ends.
  void adopt(QObject* object);

 private:
  QThread* thread_;
  Mailbox* home_;  // in the thread; its objects hang from it
  Mailbox::Address address_;
};

}  // namespace platform::audio
