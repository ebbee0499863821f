#pragma once
// A fake SMS gateway on 127.0.0.1: answers each request with the text set
// for its path, records what it was sent, and can stay silent (time-out) or
// answer with an HTTP error. It runs on the test's thread, or on a thread of
// its own after runOnOwnThread() so that it answers while the test's thread
// waits (for a stopping worker).
#include <QByteArray>
#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <atomic>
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
    server_->listen(QHostAddress::LocalHost, 0);
    port_ = server_->serverPort();
    connect(server_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket *s = server_->nextPendingConnection()) {
        connect(s, &QTcpSocket::readyRead, this, [this, s] { onData(s); });
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
      }
    });
  }
  ~FakeGateway() override {
    if (!thread_) return;
    // Sockets and server end on their own thread, then come back here.
    QThread *home = QCoreApplication::instance()->thread();
    QMetaObject::invokeMethod(
        this,
        [this, home] {
          server_->close();
          qDeleteAll(server_->findChildren<QTcpSocket *>());
          moveToThread(home);
        },
        Qt::BlockingQueuedConnection);
    thread_->quit();
    thread_->wait();
    delete thread_;
  }
  void runOnOwnThread() {
    thread_ = new QThread;
    moveToThread(thread_);
    thread_->start();
  }
  QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }

  // Answers requests whose path starts with prefix.
  void answer(const QByteArray &prefix, const QByteArray &body, const QByteArray &charset = "utf-8") {
    answers_[prefix] = {body, charset};
  }
  std::atomic<Mode> mode{Mode::Answer};
  QList<GatewayRequest> requests;  // read it on the gateway's thread, else through snapshot()
  QList<GatewayRequest> snapshot() const {
    QMutexLocker lock(&mutex_);
    return requests;
  }
  // Runs when a request has arrived, before it is answered.
  std::function<void(const GatewayRequest &)> onRequest;
  int count(const QByteArray &prefix) const {
    QMutexLocker lock(&mutex_);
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
    {
      QMutexLocker lock(&mutex_);
      requests.append(r);
    }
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

  QTcpServer *server_ = new QTcpServer(this);
  quint16 port_ = 0;
  QThread *thread_ = nullptr;
  mutable QMutex mutex_;
  QHash<QByteArray, QPair<QByteArray, QByteArray>> answers_;
  QHash<QTcpSocket *, QByteArray> buffers_;
};
