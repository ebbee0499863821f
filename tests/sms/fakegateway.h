#pragma once
// A fake SMS gateway on 127.0.0.1: answers each request with the text set
// for its path, records what it was sent, and can stay silent (time-out) or
// answer with an HTTP error.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>

struct GatewayRequest {
  QByteArray path;
  QByteArray body;
  QByteArray contentType;
};

class FakeGateway : public QObject {
 public:
  enum class Mode { Answer, Silent, HttpError };

  FakeGateway() {
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket *s = server_.nextPendingConnection()) {
        connect(s, &QTcpSocket::readyRead, this, [this, s] { onData(s); });
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
      }
    });
  }
  QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }

  // Answers requests whose path starts with prefix.
  void answer(const QByteArray &prefix, const QByteArray &body, const QByteArray &charset = "utf-8") {
    answers_[prefix] = {body, charset};
  }
  Mode mode = Mode::Answer;
  QList<GatewayRequest> requests;
  // Runs when a request has arrived, before it is answered.
  std::function<void(const GatewayRequest &)> onRequest;
  int count(const QByteArray &prefix) const {
    int n = 0;
    for (const GatewayRequest &r : requests) n += r.path.startsWith(prefix) ? 1 : 0;
    return n;
  }

 private:
  void onData(QTcpSocket *s) {
    QByteArray &buf = buffers_[s];
    buf += s->readAll();
    const int headerEnd = buf.indexOf("\r\n\r\n");
    if (headerEnd < 0) return;
    const QByteArray head = buf.left(headerEnd);
    int length = 0;
    QByteArray type;
    for (const QByteArray &line : head.split('\n')) {
      const QByteArray l = line.trimmed();
      if (l.toLower().startsWith("content-length:")) length = l.mid(15).trimmed().toInt();
      if (l.toLower().startsWith("content-type:")) type = l.mid(13).trimmed();
    }
    if (buf.size() < headerEnd + 4 + length) return;
    GatewayRequest r;
    r.path = head.split(' ').value(1);
    r.body = buf.mid(headerEnd + 4, length);
    r.contentType = type;
    buffers_.remove(s);
    requests.append(r);
    if (onRequest) onRequest(r);
    if (mode == Mode::Silent) return;
    QByteArray status = "200 OK", body = "not found";
    QByteArray charset = "utf-8";
    if (mode == Mode::HttpError) {
      status = "500 Internal Server Error";
    } else {
      for (auto it = answers_.cbegin(); it != answers_.cend(); ++it)
        if (r.path.startsWith(it.key())) {
          body = it.value().first;
          charset = it.value().second;
        }
    }
    s->write("HTTP/1.1 " + status + "\r\nContent-Type: text/html; charset=" + charset +
             "\r\nConnection: close\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    s->disconnectFromHost();
  }

  QTcpServer server_;
  QHash<QByteArray, QPair<QByteArray, QByteArray>> answers_;
  QHash<QTcpSocket *, QByteArray> buffers_;
};
