// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up check of the session bus: a bus that answers passes, and one
// that takes the connection but never answers fails within the timeout.
#include "platform/session_bus.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

class SessionBusTest : public QObject {
  Q_OBJECT

 private slots:
  void aRunningBusAnswers();
  void aBusThatNeverAnswersFailsInTime();
  void noBusFails_data();
  void noBusFails();
};

void SessionBusTest::aRunningBusAnswers() {
  QProcess daemon;
  daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                               QStringLiteral("--print-address=1")});
  QVERIFY2(daemon.waitForStarted(30000), "dbus-daemon did not start");
  QByteArray address;
  while (!address.contains('\n') && daemon.waitForReadyRead(30000)) address += daemon.readAllStandardOutput();
  QVERIFY2(address.contains('\n'), "dbus-daemon printed no address");
  // Generous: a loaded machine may be slow, and only the answer matters here.
  const bool answers = platform::BusAnswers(address.trimmed().toStdString(), std::chrono::seconds(20));
  daemon.terminate();
  daemon.waitForFinished(30000);
  QVERIFY(answers);
}

void SessionBusTest::aBusThatNeverAnswersFailsInTime() {
  // A listening socket whose connections are never accepted: the kernel
  // takes them, nobody answers, as with a stopped bus daemon.
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QByteArray path = dir.filePath(QStringLiteral("bus")).toLocal8Bit();
  sockaddr_un where{};
  where.sun_family = AF_UNIX;
  QVERIFY(static_cast<std::size_t>(path.size()) < sizeof where.sun_path);
  std::copy(path.begin(), path.end(), where.sun_path);
  const int silent = socket(AF_UNIX, SOCK_STREAM, 0);
  QVERIFY(silent >= 0);
  QVERIFY(bind(silent, reinterpret_cast<const sockaddr*>(&where), sizeof where) == 0);
  QVERIFY(listen(silent, 8) == 0);
  QElapsedTimer timer;
  timer.start();
  const bool answers =
      platform::BusAnswers("unix:path=" + path.toStdString(), std::chrono::milliseconds(300));
  close(silent);
  QVERIFY(!answers);
  // Far below libdbus's 25-second default, which a missed timeout would take.
  QVERIFY2(timer.elapsed() < 20000, qPrintable(QStringLiteral("took %1 ms").arg(timer.elapsed())));
}

void SessionBusTest::noBusFails_data() {
  QTest::addColumn<QString>("address");
  QTest::newRow("no socket there") << QStringLiteral("unix:path=/nonexistent/dosologia-test-bus");
  QTest::newRow("address of an unknown kind") << QStringLiteral("disabled:");
  QTest::newRow("not an address") << QStringLiteral("no address at all");
}

void SessionBusTest::noBusFails() {
  QFETCH(QString, address);
  QVERIFY(!platform::BusAnswers(address.toStdString(), std::chrono::milliseconds(300)));
}

QTEST_GUILESS_MAIN(SessionBusTest)
#include "session_bus_test.moc"
