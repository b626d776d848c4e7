#include "platform/audio/web_sound.h"

#include <QAbstractEventDispatcher>
#include <QByteArray>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <limits>
#include <list>
#include <mutex>

#include "platform/audio/decoder.h"
#include "platform/qt_support.h"

namespace platform::audio {

namespace {

// One pass through the track, as decoded for the music.
struct Pass {
  explicit Pass(unsigned number = 0) : id(number) {}
  unsigned id;
  std::vector<float> samples;  // decoded; from `taken` on not yet read
  std::size_t taken = 0;
  bool done = false;  // nothing more will come
  bool gaveSound = false;
  std::string failure;  // why it gave no sound
  std::size_t waiting() const { return samples.size() - taken; }
};

}  // namespace

// What the download's thread hands to the music, and the music's wishes.
struct WebSoundState {
  explicit WebSoundState(int channels) : channels(std::size_t(channels)) {}
  const std::size_t channels;
  std::mutex lock;
  Pass current{1};  // the pass the music reads
  Pass next;        // the pass after it, once it is being decoded ahead (id not 0)
  unsigned lastId = 1;
  // The music asked for a pass that was not decoded ahead: from the start anew, and what is being
  // decoded (perhaps waiting for the network) is not wanted any more.
  std::atomic<bool> restart{false};
  std::atomic<bool> abandoned{false};

  // The pass of that number, if the music still wants it.
  Pass* pass(unsigned id) {
    if (current.id == id) return &current;
    if (next.id == id) return &next;
    return nullptr;
  }
};

namespace {

// The sound decoded ahead of the music.
constexpr int kAheadMs = 2000;
constexpr std::size_t kPieceFrames = 2048;
// Bytes taken from the network ahead of where the decoder reads, and kept behind it in a file that is
// not kept whole. The network layer holds at most kReplyBuffer more of each answer; beyond that the
// connection's own flow control holds the server back.
constexpr std::int64_t kAheadBytes = 4 << 20;
constexpr std::int64_t kBehindBytes = 1 << 20;
constexpr qint64 kReplyBuffer = 256 << 10;
// A look this little ahead of what has come, or of what the network layer holds besides, waits for it;
// a look farther away, at a server that sends parts, asks for that part.
constexpr std::int64_t kNearBytes = 64 << 10;
// The parts kept at once, of a file kept whole and of any other, and the answers that may come at once
// (a server takes a few connections).
constexpr std::size_t kMostStretchesKeptWhole = 64;
constexpr std::size_t kMostStretches = 4;
constexpr std::size_t kMostAnswers = 2;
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

// "bytes FIRST-LAST/TOTAL" or "bytes */TOTAL": the first byte (-1 for none) and the total (-1 unknown).
struct ContentRange {
  std::int64_t first = -1, total = -1;
  bool valid = false;
};

ContentRange contentRange(const QByteArray& header) {
  ContentRange range;
  const QByteArray text = header.trimmed();
  if (!text.startsWith("bytes ")) return range;
  const QByteArray spec = text.mid(6).trimmed();
  const qsizetype slash = spec.indexOf('/');
  if (slash < 0) return range;
  const QByteArray span = spec.left(slash), total = spec.mid(slash + 1);
  bool ok = true;
  if (total != "*") {
    range.total = total.toLongLong(&ok);
    if (!ok || range.total < 0) return range;
  }
  if (span != "*") {
    range.first = span.left(span.indexOf('-')).toLongLong(&ok);
    if (!ok || range.first < 0) return range;
  }
  range.valid = true;
  return range;
}

// The bytes of an address as the decoder asks for them, downloaded in the calling thread.
//
// What has come is kept in stretches of the file, each filled by an answer of its own: the first from
// the file's start, and where the server sends parts, one for each place far from the others that the
// decoder looks at. A stretch that reaches the next one is joined to it.
class Download : public ByteSource {
 public:
  // `wanted` tells whether the bytes are still wanted: every wait ends once they are not.
  Download(QNetworkAccessManager& network, QUrl url, std::function<bool()> wanted)
      : network_(network), url_(std::move(url)), wanted_(std::move(wanted)) {
    ask(stretchAt(0));
  }

  ~Download() override {
    for (Stretch& s : stretches_) drop(s);
    bury();
  }

  // Waits for the head of the first answer; false when it brings no file.
  bool answered() {
    Stretch& first = stretches_.front();
    waitFor(first, [&] { return first.head || first.complete; });
    return head_ && !failed_ && wanted_();
  }

  // Why the file gave nothing, where the download knows.
  std::string failure() const { return failed_ ? failure_ : refused_; }
  bool failed() const { return failed_; }

  std::int64_t read(void* into, std::int64_t count) override {
    bury();
    if (failed_ || !wanted_()) return -1;
    if (size_ >= 0 && position_ >= size_) return 0;
    Stretch* s = reaching(position_);
    if (!s) {
      if (!ranges_ && position_ != 0) return -1;
      s = &stretchAt(position_);
      ask(*s);
    }
    s->readAt = position_;
    s->used = ++uses_;
    waitFor(*s, [&] { return s->end() > position_; });
    const std::int64_t n = std::min(count, s->end() - position_);
    if (n <= 0 || position_ < s->start) return failed_ || !wanted_() ? -1 : 0;
    std::memcpy(into, s->bytes.constData() + (position_ - s->start), std::size_t(n));
    position_ += n;
    s->readAt = position_;
    dropBehind(*s);
    return n;
  }

  // Moves at once; the bytes there are waited for or asked for as they are read. A place behind what is
  // kept, at a server that sends no parts, cannot be had again: only the start, by fetching it anew.
  bool seek(std::int64_t position) override {
    if (position < 0 || (size_ >= 0 && position > size_)) return false;
    if (!ranges_ && position != 0 && !reaching(position) && position < keptFrom()) {
      refused_ = "plays only once downloaded whole (its server sends no parts), and is larger than 64 MB";
      return false;
    }
    position_ = position;
    return true;
  }

  std::int64_t position() const override { return position_; }
  // As the head tells; where it does not, known once the file has come to its end.
  std::int64_t size() const override {
    if (size_ >= 0) return size_;
    const Stretch& first = stretches_.front();
    return first.start == 0 && first.complete && !failed_ ? first.end() : -1;
  }
  // The decoder may look anywhere in a file whose server sends parts; in any other it reads the bytes
  // in their order, so that it never waits for a place that only the whole download would bring.
  bool seekable() const override { return ranges_; }
  bool abandoned() const override { return failed_ || !wanted_(); }

 private:
  struct Stretch {
    std::int64_t start = 0;
    QByteArray bytes;
    QNetworkReply* reply = nullptr;  // the answer that brings the bytes after them
    std::int64_t asked = 0;          // where that answer was asked to start
    bool head = false;               // its head has come and was taken
    bool complete = false;           // the file ends here, or nothing more can come
    bool broughtAny = false;         // the answer brought bytes
    std::int64_t readAt = 0;         // where the decoder last read in it
    unsigned used = 0;               // when it was last used
    QElapsedTimer quiet;             // since its answer last brought anything
    std::int64_t end() const { return start + bytes.size(); }
  };

  // Of a known length, or so far, small enough to be kept whole.
  bool whole() const {
    if (size_ >= 0) return size_ <= kWebKeptWhole;
    std::int64_t kept = 0;
    for (const Stretch& s : stretches_) kept += s.bytes.size();
    return kept <= kWebKeptWhole;
  }

  std::int64_t keptFrom() const {
    std::int64_t from = std::numeric_limits<std::int64_t>::max();
    for (const Stretch& s : stretches_) from = std::min(from, s.start);
    return from;
  }

  // The stretch that holds the position, or whose answer will bring it soon.
  Stretch* reaching(std::int64_t position) {
    for (Stretch& s : stretches_)
      if (s.start <= position && position < s.end()) return &s;
    for (Stretch& s : stretches_) {
      const bool more = !s.complete && (s.reply || ranges_);
      if (s.start <= position && position == s.end() && (s.complete || more)) return &s;
      // Ahead of what has come: a server that sends no parts is read up to there.
      const std::int64_t near = kNearBytes + (s.reply ? s.reply->bytesAvailable() : 0);
      if (more && s.end() < position && (position - s.end() <= near || !ranges_)) return &s;
    }
    return nullptr;
  }

  // A new stretch that starts at the position: the parts are let go that were used longest ago.
  Stretch& stretchAt(std::int64_t position) {
    if (!ranges_) {
      // Only the start is fetched anew from a server that sends no parts: nothing else can follow it.
      for (Stretch& s : stretches_) drop(s);
      stretches_.clear();
    }
    // A file kept whole keeps all that has come of it, unless the decoder looked at a great many places.
    while (stretches_.size() >= (whole() ? kMostStretchesKeptWhole : kMostStretches)) {
      const auto oldest =
          std::min_element(stretches_.begin(), stretches_.end(),
                           [](const Stretch& a, const Stretch& b) { return a.used < b.used; });
      drop(*oldest);
      stretches_.erase(oldest);
    }
    Stretch& s = stretches_.emplace_back();
    s.start = s.readAt = position;
    s.used = ++uses_;
    s.complete = size_ >= 0 && position >= size_;
    return s;
  }

  // Asks for the bytes from the end of the stretch on: all of them, or from a server that sends
  // parts, those from there.
  void ask(Stretch& s) {
    std::size_t answers = 0;
    for (const Stretch& other : stretches_) answers += other.reply ? 1 : 0;
    while (answers >= kMostAnswers) {
      Stretch* oldest = nullptr;
      for (Stretch& other : stretches_)
        if (other.reply && (!oldest || other.used < oldest->used)) oldest = &other;
      drop(*oldest);
      --answers;
    }
    QNetworkRequest request(url_);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMostRedirects);
    // One connection for each answer, whose own flow control holds the server back.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // The bytes as the server holds them: their length is the file's.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setRawHeader("Range", "bytes=" + QByteArray::number(qint64(s.end())) + "-");
    QNetworkReply* reply = network_.get(request);
    reply->setReadBufferSize(kReplyBuffer);
    s.reply = reply;
    s.asked = s.end();
    s.head = false;
    s.broughtAny = false;
    s.quiet.start();
    QObject::connect(reply, &QNetworkReply::redirected, reply, [this, reply](const QUrl& to) {
      if (isHttp(to))
        emit reply->redirectAllowed();
      else
        fail("sent on to an address that is not a web address");
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [this, reply] {
      if (Stretch* s = of(reply)) headCame(*s);
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [this, reply] {
      if (Stretch* s = of(reply)) pull(*s);
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply] {
      if (Stretch* s = of(reply)) answerEnded(*s);
    });
  }

  Stretch* of(const QNetworkReply* reply) {
    for (Stretch& s : stretches_)
      if (s.reply == reply) return &s;
    return nullptr;
  }

  // The head of the stretch's answer, once it has come. A redirect is judged as it is followed: its
  // head is never taken, and it is an answer of its own only if the answer ends with it.
  void headCame(Stretch& s, bool ended = false) {
    if (s.head || failed_ || !s.reply) return;
    QNetworkReply& reply = *s.reply;
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) return;
    const int code = status.toInt();
    if (code / 100 == 3 && !ended) return;
    const bool first = !head_;
    const ContentRange range = contentRange(reply.rawHeader("Content-Range"));
    if (code == 416) {
      // Nothing from there on: the file ends before (an empty file, asked for from its start).
      if (range.valid && range.total >= 0 && size_ < 0) size_ = range.total;
      s.head = head_ = true;
      s.complete = true;
      drop(s);
      return;
    }
    if (code == 206) {
      if (!range.valid || range.first != s.asked) {
        fail("sent a part of the file other than the one asked for");
        return;
      }
      if (first) ranges_ = true;
      if (range.total >= 0 && size_ < 0) size_ = range.total;
    } else if (code == 200) {
      if (s.asked != 0) {
        // The whole file where a part was asked for: from now on, nothing but the file in its order.
        ranges_ = false;
        drop(s);
        s.complete = true;
        return;
      }
      if (first) {
        ranges_ = reply.rawHeader("Accept-Ranges").toLower().contains("bytes");
        const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() >= 0) size_ = length.toLongLong();
      }
    } else {
      fail("the server answered " + std::to_string(code));
      return;
    }
    s.head = head_ = true;
  }

  // Takes what the answer has brought, as far as the stretch may hold: kAheadBytes beyond where the
  // decoder reads in it, and no further than the next stretch, to which it is then joined.
  void pull(Stretch& s) {
    if (!s.reply || failed_) return;
    headCame(s);
    if (!s.head || !s.reply) return;
    const Stretch* after = following(s);
    std::int64_t room = std::max(s.readAt, s.start) + kAheadBytes - s.end();
    if (after) room = std::min(room, after->start - s.end());
    if (room > 0) {
      const QByteArray part = s.reply->read(room);
      if (!part.isEmpty()) {
        s.bytes.append(part);
        s.broughtAny = true;
        s.quiet.restart();
        dropBehind(s);
      }
    }
    if (after && s.end() >= after->start) {
      join(s);
      return;
    }
    if (s.reply && s.reply->isFinished() && s.reply->bytesAvailable() == 0) answerEnded(s);
  }

  // The answer has ended. Its bytes are all that a server that sends no parts gives; a server that does
  // is asked for the rest once more when the decoder reads there, unless this answer brought nothing.
  void answerEnded(Stretch& s) {
    if (!s.reply || failed_) return;
    if (s.reply->bytesAvailable() > 0) {
      pull(s);
      return;
    }
    if (!s.head) {
      // A redirect that was not followed tells why; any other answer, by its head.
      const QNetworkReply::NetworkError error = s.reply->error();
      if (error == QNetworkReply::ProtocolUnknownError || error == QNetworkReply::InsecureRedirectError ||
          error == QNetworkReply::TooManyRedirectsError)
        fail(failureOf(*s.reply));
      else
        headCame(s, true);
      if (!s.head && !failed_) fail(error != QNetworkReply::NoError ? failureOf(*s.reply) : "no answer");
      if (failed_ || !s.reply) return;
    }
    const bool more = ranges_ && s.broughtAny && size_ >= 0 && s.end() < size_;
    drop(s);
    s.complete = !more;
  }

  const Stretch* following(const Stretch& s) const {
    const Stretch* next = nullptr;
    for (const Stretch& other : stretches_)
      if (other.start > s.start && (!next || other.start < next->start)) next = &other;
    return next;
  }

  // The stretch has reached the next one: they are one from now on, brought on by the next one's answer.
  void join(Stretch& s) {
    const auto next = std::find_if(stretches_.begin(), stretches_.end(),
                                   [&](const Stretch& o) { return &o == following(s); });
    drop(s);
    s.bytes.truncate(qsizetype(next->start - s.start));
    s.bytes.append(next->bytes);
    s.reply = std::exchange(next->reply, nullptr);
    s.asked = next->asked;
    s.head = next->head;
    s.broughtAny = next->broughtAny;
    s.complete = next->complete;
    s.quiet = next->quiet;
    s.used = std::max(s.used, next->used);
    s.readAt = std::max(s.readAt, next->readAt);
    stretches_.erase(next);
  }

  // What the decoder has left behind, in a file that is not kept whole.
  void dropBehind(Stretch& s) {
    if (whole()) return;
    const std::int64_t behind = std::min(s.readAt, s.end()) - s.start - kBehindBytes;
    if (behind < kAheadBytes) return;
    s.bytes.remove(0, qsizetype(behind));
    s.start += behind;
  }

  // Runs the thread's events until `ready` holds or nothing more will come to the stretch: its answer
  // has ended, failed or been abandoned, or brought nothing for kWebPatienceMs.
  void waitFor(Stretch& s, const std::function<bool()>& ready) {
    if (!ready() && !s.reply && !s.complete && ranges_ && !failed_) ask(s);
    s.quiet.restart();
    for (pull(s); !ready() && s.reply && !failed_ && wanted_(); pull(s)) {
      if (s.quiet.elapsed() > kWebPatienceMs) {
        fail("no answer");
        return;
      }
      runEvents();
      bury();
      if (!ready() && !s.reply && !s.complete && ranges_ && !failed_) ask(s);
    }
  }

  void fail(const std::string& why) {
    if (failed_) return;
    failed_ = true;
    failure_ = why;
    for (Stretch& s : stretches_) drop(s);
  }

  // Lets the answer go: it tells nothing more and is deleted outside its own signals.
  void drop(Stretch& s) {
    if (!s.reply) return;
    s.reply->disconnect();
    s.reply->abort();
    dropped_.push_back(s.reply);
    s.reply = nullptr;
  }

  void bury() {
    for (QNetworkReply* reply : dropped_) delete reply;
    dropped_.clear();
  }

  QNetworkAccessManager& network_;
  const QUrl url_;
  const std::function<bool()> wanted_;
  std::list<Stretch> stretches_;
  std::vector<QNetworkReply*> dropped_;
  bool head_ = false;    // the first answer's head has come
  bool ranges_ = false;  // the server sends parts
  bool failed_ = false;
  std::string failure_, refused_;
  std::int64_t size_ = -1;  // as the head tells
  std::int64_t position_ = 0;
  unsigned uses_ = 0;
};

// The download's thread: fetches the address and decodes it, a little ahead of the music; once a pass
// is decoded to its end, the next one.
class Fetch : public QThread {
 public:
  Fetch(std::string address, int rate, int channels, std::shared_ptr<WebSoundState> state)
      : address_(std::move(address)), rate_(rate), channels_(channels), state_(std::move(state)) {
    setObjectName(QStringLiteral("web sound"));
  }

  void run() override {
    QTimer look;  // wakes the thread's waits, so that they see when the sound is no longer wanted
    look.start(kLookMs);
    QNetworkAccessManager network;
    network_ = &network;
    const std::size_t ahead = std::size_t(rate_) * kAheadMs / 1000 * std::size_t(channels_);
    unsigned decoding = state_->abandoned ? 0 : startPass(1, false);  // the pass the decoder gives
    std::vector<float> piece;
    while (!state_->abandoned) {
      enum { Decode, Restart, Prepare, Wait } what = Wait;
      unsigned id = 0;
      {
        std::lock_guard hold(state_->lock);
        if (state_->restart.exchange(false)) {
          // A pass asked for before the one before was decoded to its end: from the start anew.
          what = Restart;
          id = state_->current.id;
        } else if (const Pass* pass = decoding ? state_->pass(decoding) : nullptr) {
          what = pass->waiting() < ahead ? Decode : Wait;
        } else {
          decoding = 0;
          const Pass& current = state_->current;
          if (current.done && current.gaveSound && !state_->next.id && decoder_ && !bytes_->failed()) {
            // The pass is decoded to its end: the next one is decoded ahead, to follow it at once.
            what = Prepare;
            id = ++state_->lastId;
            state_->next = Pass{id};
          }
        }
      }
      if (what == Restart || what == Prepare) {
        decoding = startPass(id, true);
        continue;
      }
      if (what == Wait) {
        runEvents();
        continue;
      }
      piece.clear();
      const bool more = decoder_->read(piece, kPieceFrames) > 0;
      std::lock_guard hold(state_->lock);
      Pass* pass = state_->pass(decoding);
      if (!pass) {
        decoding = 0;
      } else if (more) {
        pass->samples.insert(pass->samples.end(), piece.begin(), piece.end());
        pass->gaveSound = true;
      } else {
        endPass(*pass, "holds no sound");
        decoding = 0;
      }
    }
    // The answers go before the network they came from.
    decoder_.reset();
    bytes_ = nullptr;
  }

 private:
  // Nothing more comes to the pass; one that gave no sound at all tells why (the download's own reason
  // first).
  void endPass(Pass& pass, const std::string& failure) {
    pass.done = true;
    if (pass.gaveSound || !pass.failure.empty()) return;
    const std::string known = bytes_ ? bytes_->failure() : "";
    pass.failure = known.empty() ? failure : known;
  }

  // Decodes the pass from the track's start: again from what the download keeps or asks for anew, or
  // from a new download where there is none or it failed. The pass's number, or 0 when it gives
  // nothing.
  unsigned startPass(unsigned id, bool again) {
    std::string failure = "no answer";
    bool ready = again && decoder_ && !bytes_->failed() && decoder_->rewind();
    if (!ready) {
      decoder_.reset();
      bytes_ = nullptr;
      auto download = std::make_unique<Download>(*network_, QUrl(qs(address_)), [state = state_.get()] {
        return !state->abandoned && !state->restart;
      });
      Download* bytes = download.get();
      if (bytes->answered()) {
        decoder_ = SoundDecoder::open(std::move(download), rate_, channels_, &failure);
        if (decoder_) bytes_ = bytes;
      } else {
        failure = bytes->failure().empty() ? "no answer" : bytes->failure();
      }
      ready = decoder_ != nullptr;
    }
    std::lock_guard hold(state_->lock);
    Pass* pass = state_->pass(id);
    if (!pass) return 0;
    if (!ready) {
      endPass(*pass, failure);
      return 0;
    }
    return id;
  }

  const std::string address_;
  const int rate_, channels_;
  const std::shared_ptr<WebSoundState> state_;
  QNetworkAccessManager* network_ = nullptr;
  std::unique_ptr<SoundDecoder> decoder_;
  Download* bytes_ = nullptr;  // the decoder's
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
  Pass& pass = state_->current;
  std::vector<float>& samples = pass.samples;
  const std::size_t n = std::min(frames * state_->channels, pass.waiting());
  out.insert(out.end(), samples.begin() + std::ptrdiff_t(pass.taken),
             samples.begin() + std::ptrdiff_t(pass.taken + n));
  pass.taken += n;
  // What was read goes once it is most of what is held.
  if (pass.taken > samples.size() / 2) {
    samples.erase(samples.begin(), samples.begin() + std::ptrdiff_t(pass.taken));
    pass.taken = 0;
  }
  return n / state_->channels;
}

bool WebSound::ended() const {
  std::lock_guard hold(state_->lock);
  return state_->current.done && state_->current.waiting() == 0;
}

std::string WebSound::failure() const {
  std::lock_guard hold(state_->lock);
  return state_->current.failure;
}

void WebSound::again() {
  std::lock_guard hold(state_->lock);
  if (state_->next.id) {
    state_->current = std::move(state_->next);
    state_->next = Pass{};
    return;
  }
  state_->current = Pass{++state_->lastId};
  state_->restart = true;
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
