/*
 * A local HTTP test server: each connection's bytes are gathered in answer until a request's
 * header ends, then the path picks a stream, a stored response or a 404. respond builds the status
 * line and headers, cutting the body at a requested range, and hands both to send. send writes one
 * part at a time, pacing the parts when a rate is set, and closes the connection at the end except
 * for streams. The state shared across these steps is pending_ (partial requests by socket) and
 * open_.
 */
#include "support/page_server.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QStringEncoder>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>

namespace testing_support {

PageServer::PageServer() {
  // Port 0 lets the system choose a free port; address reads it back.
  server_.listen(QHostAddress::LocalHost, 0);
  QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
    // Several clients may connect before the signal is handled, so each pending connection is
    // taken in one go.
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
      ++connections_;
      open_.insert(socket);
      QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
      // A socket that closes partway through a request leaves no partial bytes in pending_.
      QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
        pending_.erase(socket);
        open_.erase(socket);
        socket->deleteLater();
      });
    }
  });
}

std::string PageServer::address(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + path;
}

namespace {

// Sends what `more` gives each time the socket has sent all that went before, so that the server
// never holds the test's thread long; when it gives nothing, closes the connection if asked to. With a
// rate, a part waits until its time has come.
void send(QTcpSocket* socket, PageServer::Stream more, bool closeAtEnd, qint64 bytesPerSecond = 0) {
  // The count, clock and feed are shared because the feed runs again from later signals after send
  // has returned.
  auto sent = std::make_shared<qint64>(0);
  auto clock = std::make_shared<QElapsedTimer>();
  clock->start();
  auto feed = std::make_shared<std::function<void()>>();
  *feed = [socket, sent, clock, more = std::move(more), closeAtEnd, bytesPerSecond,
           weak = std::weak_ptr<std::function<void()>>(feed)] {
    // Waiting for the socket to drain keeps at most one part queued at a time.
    if (socket->bytesToWrite() > 0) return;
    if (bytesPerSecond > 0) {
      // The time the bytes sent so far are due at this rate; for example, 100000 bytes at 50000
      // per second are due at 2000 ms.
      const qint64 dueMs = *sent * 1000 / bytesPerSecond;
      if (dueMs > clock->elapsed()) {
        // The timer holds only a weak reference, so it keeps the feed alive no longer than the
        // bytesWritten connection does.
        QTimer::singleShot(int(dueMs - clock->elapsed()), socket, [weak] {
          if (const auto again = weak.lock()) (*again)();
        });
        return;
      }
    }
    QByteArray part = more(*sent);
    // A part is at most a twentieth of a second's worth, and at least one byte; at 50000 per
    // second that is 2500 bytes.
    if (bytesPerSecond > 0) part.truncate(std::max<qsizetype>(1, qsizetype(bytesPerSecond / 20)));
    *sent += part.size();
    if (!part.isEmpty())
      socket->write(part);
    else if (closeAtEnd)
      socket->disconnectFromHost();
  };
  // This connection owns the feed, which lives as long as the socket.
  QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [feed] { (*feed)(); });
  (*feed)();
}

// Where a request asks its answer to start ("Range: bytes=N-"), -1 when it does not.
qint64 rangeStart(const QByteArray& request) {
  for (const QByteArray& line : request.split('\n')) {
    const QByteArray header = line.trimmed().toLower();
    // 13 is the length of "range: bytes="; "Range: bytes=100-" gives 100.
    if (header.startsWith("range: bytes=")) return header.mid(13).split('-').value(0).toLongLong();
  }
  return -1;
}

}  // namespace

void PageServer::answer(QTcpSocket* socket) {
  QByteArray& pending = pending_[socket];
  pending += socket->readAll();
  // Nothing is answered until the blank line that ends the headers has arrived.
  if (!pending.contains("\r\n\r\n")) return;
  const QByteArray request = pending;
  pending_.erase(socket);
  // The request line's second word is the path: "GET /a HTTP/1.1" gives "/a".
  const QByteArray path = request.split(' ').value(1);
  requests_.push_back(path);
  // A path that is streamed is answered with the stream even if a stored response exists for it.
  if (const auto streamed = streams_.find(path); streamed != streams_.end()) {
    send(socket, streamed->second, false);
    return;
  }
  const auto found = responses_.find(path);
  Response response;
  if (found != responses_.end())
    response = found->second;
  else
    response.status = "404 Not Found";
  // The range is read only when the response accepts ranges.
  const qint64 from = response.ranges ? rangeStart(request) : -1;
  if (response.delayMs > 0)
    QTimer::singleShot(response.delayMs, socket,
                       [this, socket, response, from] { respond(socket, response, from); });
  else
    respond(socket, response, from);
}

void PageServer::respond(QTcpSocket* socket, const Response& response, qint64 from) {
  const qint64 size = response.body.size();
  const bool part = response.ranges && from >= 0;
  // With a 1000-byte body, a start of 400 gives 206 with the last 600 bytes; a start of 1000 or
  // more gives 416 with an empty body.
  const QByteArray status = !part         ? response.status
                            : from < size ? QByteArray("206 Partial Content")
                                          : QByteArray("416 Range Not Satisfiable");
  QByteArray head = "HTTP/1.1 " + status + "\r\n";
  if (!response.contentType.isEmpty()) head += "Content-Type: " + response.contentType + "\r\n";
  head += response.headers;
  if (response.ranges) head += "Accept-Ranges: bytes\r\n";
  if (part && from < size)
    head += "Content-Range: bytes " + QByteArray::number(from) + "-" + QByteArray::number(size - 1) + "/" +
            QByteArray::number(size) + "\r\n";
  if (part && from >= size) head += "Content-Range: bytes */" + QByteArray::number(size) + "\r\n";
  const QByteArray body = part ? response.body.mid(from) : response.body;
  head += "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n";
  send(
      socket,
      [head, body](qint64 sent) {
        // The first part is the head; later parts continue the body from where the last part
        // ended, in pieces of at most 256 KiB, and an empty piece ends the connection.
        if (sent == 0) return head;
        return body.mid(sent - head.size(), 256 * 1024);
      },
      true, response.bytesPerSecond);
}

QByteArray Gbk(const char* utf8) {
  QStringEncoder encoder("GB18030");
  return encoder.encode(QString::fromUtf8(utf8));
}

}  // namespace testing_support
