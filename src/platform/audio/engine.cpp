#include "platform/audio/engine.h"

#include <QString>
#include <QtGlobal>
#include <mutex>

#include "platform/audio/music.h"

namespace platform::audio {

namespace {

// Qt's audio output warns "Stream error: …" when the device a stream plays on goes away. The engine
// opens the stream again on the default device and goes on there, so the warning is not printed.
QtMessageHandler otherMessages = nullptr;

void leaveOutStreamErrors(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg && (message.startsWith(QLatin1String("\"Stream error: ")) ||
                               message.startsWith(QLatin1String("Stream error: "))))
    return;
  if (otherMessages) otherMessages(type, context, message);
}

}  // namespace

Engine::Engine() : music_(std::make_shared<MusicThread>()) {
  static std::once_flag installed;
  std::call_once(installed, [] { otherMessages = qInstallMessageHandler(leaveOutStreamErrors); });
}

Engine::~Engine() = default;

std::unique_ptr<MediaBackend> Engine::createMediaBackend() {
  return createMusicPlayer(music_);
}

}  // namespace platform::audio
