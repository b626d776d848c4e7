#include "platform/audio/system_sound.h"

#include <QFileInfo>
#include <QObject>
#include <QTimer>
#include <algorithm>
#include <list>
#include <vector>

#include "platform/audio/audio_thread.h"
#include "platform/audio/decoder.h"
#include "platform/audio/output_stream.h"
#include "platform/files.h"
#include "platform/qt_support.h"

namespace platform::audio {

namespace {

// The stream asks the device for this latency: a sound started on a silent stream is heard at once, and
// one that cuts another follows at most this much of it.
constexpr int kBufferMs = 15;
// The sound is written this far ahead of the device, so that a bell plays whole on a machine whose
// processors are all busy (a projector's slides, a video), where the sound's thread may wait tens of ms
// for one. A longer sound is topped up every kFeedMs.
constexpr int kAheadMs = 2000;
constexpr int kFeedMs = 50;

// Decoded sounds kept for their next play: the last few, within this much memory. The sound that
// plays is kept whatever its size.
constexpr std::size_t kKeptSounds = 8;
constexpr std::size_t kKeptBytes = 128 * 1024 * 1024;

// A decoded sound in the stream's format, followed by silence that carries its end through the
// stream's buffer.
using Sound = std::shared_ptr<const std::vector<float>>;

std::size_t bytesOf(const Sound& sound) {
  return sound->size() * sizeof(float);
}

// A sound file as it stands on the disk: a kept sound is played again only while its file is the same.
struct FileState {
  QString path;
  qint64 size = -1;
  qint64 modified = 0;  // ms since the epoch
  bool operator==(const FileState&) const = default;
};

FileState fileState(const std::string& path) {
  const QFileInfo info(qs(resolvePath(path)));
  return {info.absoluteFilePath(), info.isFile() ? info.size() : -1, info.lastModified().toMSecsSinceEpoch()};
}

// The sounds decoded last, the most recent first.
class KeptSounds {
 public:
  Sound find(const FileState& file) {
    const auto it = std::find_if(kept_.begin(), kept_.end(), [&](const auto& k) { return k.first == file; });
    if (it == kept_.end()) return nullptr;
    kept_.splice(kept_.begin(), kept_, it);
    return kept_.front().second;
  }

  void keep(const FileState& file, Sound sound) {
    kept_.emplace_front(file, std::move(sound));
    std::size_t bytes = bytesOf(kept_.front().second);
    std::size_t count = 1;
    for (auto it = std::next(kept_.begin()); it != kept_.end();) {
      bytes += bytesOf(it->second);
      if (bytes > kKeptBytes || ++count > kKeptSounds)
        it = kept_.erase(it);
      else
        ++it;
    }
  }

 private:
  std::list<std::pair<FileState, Sound>> kept_;
};

}  // namespace

// The sound thread's work: the stream and the sounds. Each of its calls runs in that thread.
class SystemSound::Worker : public QObject {
 public:
  explicit Worker(std::shared_ptr<std::atomic<unsigned>> latest) : latest_(std::move(latest)) {
    feeder_.setTimerType(Qt::PreciseTimer);
    connect(&feeder_, &QTimer::timeout, this, [this] { feed(); });
  }

  // Cuts the sound that plays, then plays the file unless a later play was asked for meanwhile.
  void play(unsigned request, const std::string& path) {
    silence();
    const auto superseded = [this, request] { return latest_->load() != request; };
    if (path.empty() || superseded() || !stream_.prepare()) return;
    const FileState file = fileState(path);
    if (file.size < 0) return;
    Sound sound = kept_.find(file);
    if (!sound) {
      std::optional<std::vector<float>> samples =
          decodeSoundFile(path, stream_.rate(), stream_.channels(), superseded);
      if (!samples) return;
      samples->resize(samples->size() +
                      std::size_t(2 * kBufferMs * stream_.rate() / 1000 * stream_.channels()));
      sound = std::make_shared<const std::vector<float>>(std::move(*samples));
      kept_.keep(file, sound);
    }
    if (superseded() || !stream_.open()) return;
    sound_ = std::move(sound);
    written_ = 0;
    feed();
    if (sound_) feeder_.start(kFeedMs);
  }

 private:
  // What the stream still holds of the sound is dropped.
  void silence() {
    if (sound_ || written_ > 0) stream_.cut();
    sound_.reset();
    written_ = 0;
    feeder_.stop();
  }

  // The whole sound is in the stream: the device plays it out.
  void finished() {
    sound_.reset();
    feeder_.stop();
  }

  void feed() {
    if (!sound_) return;
    if (!stream_.usable()) {
      silence();
      return;
    }
    const std::size_t channels = std::size_t(stream_.channels());
    const std::size_t frames = sound_->size() / channels;
    written_ += stream_.write(sound_->data() + written_ * channels, frames - written_);
    if (written_ >= frames) finished();
  }

  std::shared_ptr<std::atomic<unsigned>> latest_;
  OutputStream stream_{kBufferMs, kAheadMs};
  QTimer feeder_{this};
  Sound sound_;
  std::size_t written_ = 0;  // frames
  KeptSounds kept_;
};

SystemSound::SystemSound() = default;

// The thread closes its stream and then ends; plays still waiting are dropped.
SystemSound::~SystemSound() {
  ++*latest_;
}

void SystemSound::play(const std::string& path) {
  if (path.empty() && !worker_) return;
  if (!thread_) {
    thread_ = std::make_unique<AudioThread>(QStringLiteral("sound"));
    worker_ = new Worker(latest_);
    thread_->adopt(worker_);
  }
  const unsigned request = ++*latest_;
  thread_->post([w = worker_, request, path] { w->play(request, path); });
}

}  // namespace platform::audio
