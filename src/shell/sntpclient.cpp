/*
 * Builds SNTP client requests, checks a server's answer and turns it into a clock offset, then
 * hands the corrected time to a clock setter. QuerySntp connects a UDP socket, writes the request
 * from its connected handler stamped with the send time, and waits in a local event loop until an
 * answer, a socket error or the timer ends it. ParseSntpAnswer rebuilds the request from that same
 * send time to match the server's originate field. The anonymous helpers convert between Unix
 * milliseconds and the eight-byte big-endian NTP timestamp: 32-bit seconds since 1900, then a
 * 32-bit binary fraction.
 */
#include "shell/sntpclient.h"

#include <QDateTime>
#include <QEventLoop>
#include <QSettings>
#include <QTimer>
#include <QUdpSocket>
#include <QtEndian>
#include <ctime>

#include "core/session.h"

namespace {
// Seconds from 1900-01-01 (NTP era 0) to 1970-01-01.
constexpr qint64 kNtpToUnix = 2208988800LL;

// The fraction is the millisecond remainder scaled to 2^32, so 500 ms gives (500 << 32) / 1000 =
// 0x80000000.
void putTimestamp(uchar *p, qint64 msecs) {
  // The cast to quint32 keeps only the low 32 bits of the seconds.
  const quint64 secs = static_cast<quint64>(msecs / 1000 + kNtpToUnix);
  const quint64 frac = (static_cast<quint64>(msecs % 1000) << 32) / 1000;
  qToBigEndian<quint32>(static_cast<quint32>(secs), p);
  qToBigEndian<quint32>(static_cast<quint32>(frac), p + 4);
}

// Reads all eight bytes as one number, so two timestamps compare bit for bit with no loss from the
// millisecond conversion.
quint64 rawTimestamp(const uchar *p) { return qFromBigEndian<quint64>(p); }

qint64 timestampMs(const uchar *p) {
  const quint64 secs = qFromBigEndian<quint32>(p);
  const quint64 frac = qFromBigEndian<quint32>(p + 4);
  // The fraction is scaled back and rounded down, so 0x80000000 gives (0x80000000 * 1000) >> 32 =
  // 500 ms.
  return (static_cast<qint64>(secs) - kNtpToUnix) * 1000 + static_cast<qint64>((frac * 1000) >> 32);
}
}  // namespace

// Each key replaces the default only when it is usable: a blank host, a port outside 1 to 65535,
// or a missing, non-numeric or non-positive time-out keeps the value SntpServer starts with.
SntpServer SntpServerFromConfig() {
  SntpServer s;
  QSettings ini(AppFile(QStringLiteral("config.ini")), QSettings::IniFormat);
  const QString host = ini.value(QStringLiteral("Other/TimeServer")).toString().trimmed();
  if (!host.isEmpty()) s.host = host;
  bool ok = false;
  // toInt sets ok again on every call, so reusing it for the time-out is sound.
  const int port = ini.value(QStringLiteral("Other/TimeServerPort")).toString().toInt(&ok);
  if (ok && port > 0 && port < 65536) s.port = static_cast<quint16>(port);
  const int timeout = ini.value(QStringLiteral("Other/TimeServerTimeout")).toString().toInt(&ok);
  if (ok && timeout > 0) s.timeoutMs = timeout;
  return s;
}

bool SetSystemClock(qint64 msecsSinceEpoch) {
  timespec ts{};
  ts.tv_sec = static_cast<time_t>(msecsSinceEpoch / 1000);
  ts.tv_nsec = static_cast<long>(msecsSinceEpoch % 1000) * 1000000L;
  return clock_settime(CLOCK_REALTIME, &ts) == 0;
}

QByteArray SntpRequest(qint64 nowMs) {
  QByteArray packet(48, '\0');
  // Packs leap, version and mode into one byte as 0 << 6 | 4 << 3 | 3 = 35.
  packet[0] = static_cast<char>((0 << 6) | (4 << 3) | 3);  // no leap warning, version 4, client
  // Only the transmit timestamp at offset 40 is set; the other 40 bytes stay zero.
  putTimestamp(reinterpret_cast<uchar *>(packet.data()) + 40, nowMs);
  return packet;
}

SntpResult ParseSntpAnswer(const QByteArray &answer, qint64 sentMs, qint64 receivedMs) {
  SntpResult r;
  if (answer.size() < 48) {
    r.error = QStringLiteral("时间服务器的回答过短");
    return r;
  }
  const auto *p = reinterpret_cast<const uchar *>(answer.constData());
  // The fields are read with the same bit layout the request uses; mode 4 marks a server answer.
  const int leap = p[0] >> 6;
  const int version = (p[0] >> 3) & 7;
  const int mode = p[0] & 7;
  const int stratum = p[1];
  if (mode != 4 || version < 1 || version > 4) {
    r.error = QStringLiteral("时间服务器的回答无效");
    return r;
  }
  // Leap value 3 or a stratum of 0 or above 15 means the server has no usable time.
  if (leap == 3 || stratum == 0 || stratum > 15) {
    r.error = QStringLiteral("时间服务器未同步");
    return r;
  }
  // The server copies our transmit time into its originate field; anything
  // else is not the answer to our request.
  const QByteArray request = SntpRequest(sentMs);
  // SntpRequest depends only on its argument, so a request rebuilt from sentMs holds exactly the
  // transmit bytes that were sent.
  if (rawTimestamp(p + 24) != rawTimestamp(reinterpret_cast<const uchar *>(request.constData()) + 40)) {
    r.error = QStringLiteral("时间服务器的回答与请求不符");
    return r;
  }
  // A zero receive or transmit timestamp means the server filled in no time.
  if (rawTimestamp(p + 32) == 0 || rawTimestamp(p + 40) == 0) {
    r.error = QStringLiteral("时间服务器的回答缺少时间");
    return r;
  }
  const qint64 t2 = timestampMs(p + 32);  // server received
  const qint64 t3 = timestampMs(p + 40);  // server sent
  // Example: sent at 1000, server received at 1600 and sent at 1610, answer arrived at 1210:
  // ((1600 - 1000) + (1610 - 1210)) / 2 = 500, so the server is 500 ms ahead. The integer division
  // truncates toward zero.
  r.offsetMs = ((t2 - sentMs) + (t3 - receivedMs)) / 2;
  r.ok = true;
  return r;
}

SntpResult QuerySntp(const SntpServer &server) {
  SntpResult result;
  // Preset so that when only the timer ends the loop, the result reports the time-out.
  result.error = QStringLiteral("连接时间服务器超时");
  QUdpSocket socket;
  QEventLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  qint64 sentMs = 0;
  QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
  // connected fires after the host lookup, so sentMs is taken just before the write and the lookup
  // time stays out of the offset.
  QObject::connect(&socket, &QUdpSocket::connected, &loop, [&] {
    sentMs = QDateTime::currentMSecsSinceEpoch();
    socket.write(SntpRequest(sentMs));
  });
  QObject::connect(&socket, &QUdpSocket::readyRead, &loop, [&] {
    while (socket.hasPendingDatagrams()) {
      // pendingDatagramSize can return -1; it is clamped to 0 here.
      QByteArray answer(static_cast<int>(qMax<qint64>(socket.pendingDatagramSize(), 0)), '\0');
      socket.readDatagram(answer.data(), answer.size());
      // Each datagram replaces the result and draining stops at the first valid one; the loop
      // quits after this handler whatever it read.
      result = ParseSntpAnswer(answer, sentMs, QDateTime::currentMSecsSinceEpoch());
      if (result.ok) break;
    }
    loop.quit();
  });
  // A socket error replaces the preset time-out message with the socket's own text.
  QObject::connect(&socket, &QUdpSocket::errorOccurred, &loop, [&] {
    result.error = socket.errorString();
    loop.quit();
  });
  // The timer starts before connecting, so the host lookup counts against the time-out.
  timer.start(server.timeoutMs);
  socket.connectToHost(server.host, server.port);
  loop.exec();
  socket.abort();
  return result;
}

// The error text is written only when a pointer is given.
bool SyncStandardTime(const SntpServer &server, const ClockSetter &setClock, QString *error) {
  const SntpResult r = QuerySntp(server);
  if (!r.ok) {
    if (error) *error = r.error;
    return false;
  }
  // The offset is added to the time at the moment of setting, not to the receive time; a missing
  // setter fails with the same message as a refused one.
  if (!setClock || !setClock(QDateTime::currentMSecsSinceEpoch() + r.offsetMs)) {
    if (error) *error = QStringLiteral("无法设置系统时间（需要管理员权限）");
    return false;
  }
  return true;
}
