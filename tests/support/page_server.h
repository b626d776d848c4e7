// A small HTTP server on 127.0.0.1 for the tests of the real backend's web pages: each request is
// answered with the response stored for its path (404 for any other), then the connection closes;
// or, for a streamed response, with what a hostile server sends for as long as the client reads. A
// stored response may be sent in parts (a request's "Range: bytes=N-"), late, and slowly, as a far
// server sends it.
#pragma once

#include <QByteArray>
#include <QTcpServer>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

class QTcpSocket;

namespace testing_support {

class PageServer {
 public:
  struct Response {
    QByteArray status = "200 OK";
    QByteArray contentType;  // no Content-Type header when empty
    QByteArray body;
    QByteArray headers = {};    // header lines sent as they are, each ended with CR LF
    bool ranges = false;        // sends the part of the body from where a request asks (206)
    int delayMs = 0;            // answers each request this long after it came
    qint64 bytesPerSecond = 0;  // sends no faster than this (0: as fast as the client takes it)
  };

  PageServer();
  // The address of a path on this server ("http://127.0.0.1:PORT/path").
  std::string address(const std::string& path) const;
  void serve(const QByteArray& path, Response response) { responses_[path] = std::move(response); }
  // The path is answered with the raw bytes that `more` gives, each time the client has taken what
  // went before (`sent` bytes so far); once it gives nothing, nothing more is sent and the connection
  // stays open.
  using Stream = std::function<QByteArray(qint64 sent)>;
  void stream(const QByteArray& path, Stream more) { streams_[path] = std::move(more); }
  // The paths asked for so far, in their order, and the connections made (a request or not).
  const std::vector<QByteArray>& requests() const { return requests_; }
  int connections() const { return connections_; }
  // The connections still open.
  int openConnections() const { return int(open_.size()); }

 private:
  void answer(QTcpSocket* socket);
  void respond(QTcpSocket* socket, const Response& response, qint64 from);

  std::map<QByteArray, Response> responses_;
  std::map<QByteArray, Stream> streams_;
  std::map<QTcpSocket*, QByteArray> pending_;
  std::vector<QByteArray> requests_;
  int connections_ = 0;
  std::set<QTcpSocket*> open_;
  // Last, so that it goes first: its connections tell of their end to what is above.
  QTcpServer server_;
};

// The text in GB18030 (GBK for every GBK character), as a Chinese page of the older kind is written.
QByteArray Gbk(const char* utf8);

}  // namespace testing_support
