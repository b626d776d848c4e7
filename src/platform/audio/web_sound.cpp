#include "platform/audio/web_sound.h"

#include <QAbstractEventDispatcher>
#include <QByteArray>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>

#include "platform/audio/decoder.h"
#include "platform/qt_support.h"

namespace platform::audio {

// What the download's thread hands to the music, and the music's wish that it stop.
struct WebSoundState {
  explicit WebSoundState(int channels) : channels(std::size_t(channels)) {}
  const std::size_t channels;
  std::mutex lock;
  std::vector<float> samples;  // decoded; from `taken` on not yet read
  std::size_t taken = 0;
  bool done = false;  // nothing more will come
  bool gaveSound = false;
  std::string failure;
  std::atomic<bool> abandoned{false};

  void fail(const std::string& why) {
    std::lock_guard hold(lock);
    if (failure.empty()) failure = why;
  }
};

namespace {

// The sound decoded ahead of the music.
constexpr int kAheadMs = 2000;
constexpr std::size_t kPieceFrames = 2048;
// A download of a known length up to this size is kept whole, so that the decoder may go anywhere in
// it (a file whose index stands at its end). A longer one, or an endless stream, is read as it comes:
// this much of it ahead of the decoder and this much behind.
constexpr std::int64_t kKeptWhole = 64 << 20;
constexpr std::int64_t kAheadBytes = 4 << 20;
constexpr std::int64_t kBehindBytes = 1 << 20;
// The download's thread looks this often whether it is still wanted.
constexpr int kLookMs = 10;
constexpr int kMostRedirects = 8;

bool isHttp(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return url.isValid() && !url.host().isEmpty() &&
         (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// Runs the events of the calling thread (the download's) until more come; at least every kLookMs, by
// the thread's own timer.
void runEvents() {
  QThread::currentThread()->eventDispatcher()->processEvents(QEventLoop::WaitForMoreEvents);
}

std::string failureOf(const QNetworkReply& reply) {
  switch (reply.error()) {
    case QNetworkReply::SslHandshakeFailedError:
      return "its secure connection is not trusted";
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError:
      return "sent on too often";
    case QNetworkReply::ProtocolUnknownError:  // the address is one: a redirect led elsewhere
      return "sent on to an address that is not a web address";
    default:
      return "no answer";
  }
}

// The bytes of an address as the decoder asks for them, downloaded in the calling thread.
class Download : public ByteSource {
 public:
  Download(QNetworkAccessManager& network, const QUrl& url, WebSoundState& state) : state_(state) {
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMostRedirects);
    // The bytes as the server holds them: their length is the file's.
    request.setRawHeader("Accept-Encoding", "identity");
    reply_ = network.get(request);
    QNetworkReply* reply = reply_;
    QObject::connect(reply, &QNetworkReply::redirected, reply, [this, reply](const QUrl& to) {
      if (isHttp(to))
        emit reply->redirectAllowed();
      else
        fail("sent on to an address that is not a web address");
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [this] { headCame(); });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [this] { pull(); });
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply] {
      finished_ = true;
      if (failed_) return;
      if (reply->error() != QNetworkReply::NoError && !head_) {
        fail(failureOf(*reply));
      } else if (!head_) {
        headCame();
        if (!head_ && !failed_) fail("no answer");
      }
    });
  }

  ~Download() override {
    if (!reply_) return;
    reply_->disconnect();
    reply_->abort();
    delete reply_;
  }

  // Waits for the head of the answer; false when it brings no file.
  bool answered() {
    QElapsedTimer waited;
    waited.start();
    while (!head_ && !failed_ && !state_.abandoned) {
      if (waited.elapsed() > kWebPatienceMs) {
        fail("no answer");
        break;
      }
      runEvents();
    }
    return head_ && !failed_ && !state_.abandoned;
  }

  std::int64_t read(void* into, std::int64_t count) override {
    waitUntil([&] { return end() > position_; });
    const std::int64_t n = std::min(count, end() - position_);
    if (n <= 0) return failed_ || state_.abandoned ? -1 : 0;
    std::memcpy(into, data_.constData() + (position_ - base_), std::size_t(n));
    position_ += n;
    dropBehind();
    return n;
  }

  bool seek(std::int64_t position) override {
    if (position < base_ || (size_ >= 0 && position > size_)) return false;
    if (position > end()) waitUntil([&] { return end() >= position; });
    if (position > end()) return false;
    position_ = position;
    dropBehind();
    return true;
  }

  std::int64_t position() const override { return position_; }
  // Told only once the whole file is there: until then a look at the end of the file (for its tags or
  // its length) would wait for all of it before the first sound, and the library does without.
  std::int64_t size() const override { return base_ == 0 && exhausted() && !failed_ ? end() : -1; }
  bool seekable() const override { return true; }
  bool abandoned() const override { return state_.abandoned || failed_; }

 private:
  // Of a known length, small enough to be kept whole.
  bool whole() const { return size_ >= 0 && size_ <= kKeptWhole; }
  std::int64_t end() const { return base_ + data_.size(); }
  // Nothing more will come.
  bool exhausted() const { return failed_ || (finished_ && (!reply_ || reply_->bytesAvailable() == 0)); }

  void headCame() {
    if (head_ || failed_ || !reply_) return;
    const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) return;
    const int code = status.toInt();
    if (code / 100 == 3 && reply_->hasRawHeader("Location")) return;  // a redirect: judged as it is followed
    if (code / 100 != 2) {
      fail("the server answered " + std::to_string(code));
      return;
    }
    const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() >= 0) size_ = length.toLongLong();
    head_ = true;
  }

  // Takes what the network has brought, as far as the bytes kept allow.
  void pull() {
    if (!reply_ || failed_) return;
    headCame();
    if (!head_) return;
    const std::int64_t room = whole() ? kKeptWhole - end() : kAheadBytes - (end() - position_);
    if (room <= 0) return;
    const QByteArray part = reply_->read(room);
    if (part.isEmpty()) return;
    data_.append(part);
    lastBytes_.restart();
  }

  void dropBehind() {
    if (whole()) return;
    const std::int64_t behind = position_ - base_ - kBehindBytes;
    if (behind < kAheadBytes) return;
    data_.remove(0, qsizetype(behind));
    base_ += behind;
  }

  // Runs the thread's events until `ready` holds or nothing more will come: the download has ended,
  // failed or been abandoned, or brought nothing for kWebPatienceMs.
  void waitUntil(const std::function<bool()>& ready) {
    lastBytes_.restart();
    for (pull(); !ready() && !exhausted() && !state_.abandoned; pull()) {
      if (lastBytes_.elapsed() > kWebPatienceMs) {
        fail("no answer");
        return;
      }
      runEvents();
    }
  }

  void fail(const std::string& why) {
    if (failed_) return;
    failed_ = true;
    state_.fail(why);
    if (reply_) reply_->abort();
  }

  WebSoundState& state_;
  QPointer<QNetworkReply> reply_;
  bool head_ = false;
  bool finished_ = false;
  bool failed_ = false;
  std::int64_t size_ = -1;  // as the head tells
  QByteArray data_;         // the bytes from base_ on
  std::int64_t base_ = 0;
  std::int64_t position_ = 0;
  QElapsedTimer lastBytes_;
};

// The download's thread: fetches the address and decodes it, a little ahead of the music.
class Fetch : public QThread {
 public:
  Fetch(std::string address, int rate, int channels, std::shared_ptr<WebSoundState> state)
      : address_(std::move(address)), rate_(rate), channels_(channels), state_(std::move(state)) {
    setObjectName(QStringLiteral("web sound"));
  }

  void run() override {
    if (state_->abandoned) return finish("");
    QTimer look;  // wakes the thread's waits, so that they see when the sound is no longer wanted
    look.start(kLookMs);
    QNetworkAccessManager network;
    auto download = std::make_unique<Download>(network, QUrl(qs(address_)), *state_);
    if (!download->answered()) return finish("no answer");
    std::string failure;
    std::unique_ptr<SoundDecoder> decoder =
        SoundDecoder::open(std::move(download), rate_, channels_, &failure);
    if (!decoder) return finish(failure);
    const std::size_t ahead = std::size_t(rate_) * kAheadMs / 1000 * std::size_t(channels_);
    std::vector<float> piece;
    while (!state_->abandoned) {
      if (waiting() >= ahead) {
        runEvents();
        continue;
      }
      piece.clear();
      if (decoder->read(piece, kPieceFrames) == 0) break;
      std::lock_guard hold(state_->lock);
      state_->samples.insert(state_->samples.end(), piece.begin(), piece.end());
      state_->gaveSound = true;
    }
    finish("holds no sound");
  }

 private:
  std::size_t waiting() {
    std::lock_guard hold(state_->lock);
    return state_->samples.size() - state_->taken;
  }

  // Nothing more comes; a source that gave no sound at all tells why (the download's own reason first).
  void finish(const std::string& failure) {
    std::lock_guard hold(state_->lock);
    state_->done = true;
    if (!state_->gaveSound && state_->failure.empty()) state_->failure = failure;
  }

  const std::string address_;
  const int rate_, channels_;
  const std::shared_ptr<WebSoundState> state_;
};

// The downloads that may still run, each with what it hands over.
struct Running {
  std::shared_ptr<WebSoundState> state;
  std::unique_ptr<Fetch> thread;
};

std::mutex& runningLock() {
  static std::mutex lock;
  return lock;
}

std::vector<Running>& running() {
  static std::vector<Running> all;
  return all;
}

}  // namespace

WebSound::WebSound(const std::string& address, int rate, int channels)
    : state_(std::make_shared<WebSoundState>(channels)) {
  std::lock_guard hold(runningLock());
  auto& all = running();
  // The threads of the downloads that have ended are let go.
  all.erase(std::remove_if(all.begin(), all.end(), [](const Running& r) { return r.thread->isFinished(); }),
            all.end());
  all.push_back({state_, std::make_unique<Fetch>(address, rate, channels, state_)});
  all.back().thread->start();
}

WebSound::~WebSound() {
  state_->abandoned = true;
}

std::size_t WebSound::read(std::vector<float>& out, std::size_t frames) {
  std::lock_guard hold(state_->lock);
  std::vector<float>& samples = state_->samples;
  const std::size_t n = std::min(frames * state_->channels, samples.size() - state_->taken);
  out.insert(out.end(), samples.begin() + std::ptrdiff_t(state_->taken),
             samples.begin() + std::ptrdiff_t(state_->taken + n));
  state_->taken += n;
  // What was read goes once it is most of what is held.
  if (state_->taken > samples.size() / 2) {
    samples.erase(samples.begin(), samples.begin() + std::ptrdiff_t(state_->taken));
    state_->taken = 0;
  }
  return n / state_->channels;
}

bool WebSound::ended() const {
  std::lock_guard hold(state_->lock);
  return state_->done && state_->taken == state_->samples.size();
}

std::string WebSound::failure() const {
  std::lock_guard hold(state_->lock);
  return state_->failure;
}

void WebSound::endAll(int ms) {
  QElapsedTimer clock;
  clock.start();
  std::lock_guard hold(runningLock());
  for (Running& r : running()) r.state->abandoned = true;
  for (Running& r : running()) {
    if (r.thread->wait(std::max<qint64>(0, ms - clock.elapsed()))) continue;
    (void)r.thread.release();  // still in a call of the system's: left to the end of the process
  }
  running().clear();
}

}  // namespace platform::audio
