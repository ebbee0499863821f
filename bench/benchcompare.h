#pragma once
// What the benchmarks share: bare statements through SQLite's C API (the
// yardstick the program's code is measured against) and interleaved timing
// of a program run and a bare run, reported as medians of several pairs.
#include <sqlite3.h>
#include <QByteArray>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace bench {

inline constexpr int kPairs = 7;

// Stops the benchmark when a statement of its own (filling the data) failed.
inline void check(bool ok, QSqlQuery &q) {
  if (!ok) qFatal("bench: %s", qPrintable(q.lastError().text()));
}

// The number of receipts the first argument asks for, or `fallback`.
inline int receiptCount(int argc, char **argv, int fallback) {
  const int receipts = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : fallback;
  if (receipts < 1) qFatal("bench: the receipt count must be a positive number");
  return receipts;
}

[[noreturn]] inline void fail(sqlite3 *db, const char *what) {
  std::fprintf(stderr, "bench: %s: %s\n", what, sqlite3_errmsg(db));
  std::exit(1);
}

// A prepared bare statement.
class Bare {
 public:
  Bare(sqlite3 *db, const char *sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &st_, nullptr) != SQLITE_OK) fail(db, sql);
  }
  Bare(sqlite3 *db, const QString &sql) : Bare(db, sql.toUtf8().constData()) {}
  ~Bare() { sqlite3_finalize(st_); }
  Bare(const Bare &) = delete;
  Bare &operator=(const Bare &) = delete;
  Bare &text(int i, const QString &t) {
    const QByteArray b = t.toUtf8();
    sqlite3_bind_text(st_, i, b.constData(), b.size(), SQLITE_TRANSIENT);
    return *this;
  }
  Bare &num(int i, double v) {
    sqlite3_bind_double(st_, i, v);
    return *this;
  }
  Bare &integer(int i, qint64 v) {
    sqlite3_bind_int64(st_, i, v);
    return *this;
  }
  // Binds the values the program would bind (texts, integers, doubles).
  Bare &values(const QVariantList &binds) {
    for (int i = 0; i < binds.size(); ++i) {
      const QVariant &v = binds[i];
      if (v.typeId() == QMetaType::Double)
        num(i + 1, v.toDouble());
      else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
        integer(i + 1, v.toLongLong());
      else
        text(i + 1, v.toString());
    }
    return *this;
  }
  // Steps through every row, touching each column; returns the row count.
  int run() {
    int rows = 0;
    int rc;
    while ((rc = sqlite3_step(st_)) == SQLITE_ROW) {
      ++rows;
      for (int c = 0, n = sqlite3_column_count(st_); c < n; ++c) sqlite3_column_text(st_, c);
    }
    if (rc != SQLITE_DONE) fail(db_, "step");
    sqlite3_reset(st_);
    return rows;
  }
  // Steps through every row reading the first column as a whole number
  // (a list's keys); returns the row count.
  int runKeys() {
    int rows = 0;
    int rc;
    while ((rc = sqlite3_step(st_)) == SQLITE_ROW) {
      ++rows;
      sqlite3_column_int64(st_, 0);
    }
    if (rc != SQLITE_DONE) fail(db_, "step");
    sqlite3_reset(st_);
    return rows;
  }
  sqlite3_stmt *statement() const { return st_; }
  qint64 firstInt() {
    const qint64 v = sqlite3_step(st_) == SQLITE_ROW ? sqlite3_column_int64(st_, 0) : 0;
    sqlite3_reset(st_);
    return v;
  }

 private:
  sqlite3 *db_;
  sqlite3_stmt *st_ = nullptr;
};

inline void exec(sqlite3 *db, const char *sql) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail(db, sql);
}

inline double msOf(const std::function<void()> &run) {
  QElapsedTimer t;
  t.start();
  run();
  return t.nsecsElapsed() / 1e6;
}

inline double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Alternates program and bare runs; prints the medians and the median ratio
// (a goal of 0 prints none). `setup`, when given, runs untimed before every
// program run (to put a window back where the timed step starts).
inline void compare(const char *what, const std::function<void()> &program, const std::function<void()> &bare,
                    double goal, int pairs = kPairs, const std::function<void()> &setup = {}) {
  std::vector<double> p, b, r;
  if (setup) setup();
  program();  // first run warms caches on both sides
  bare();
  for (int i = 0; i < pairs; ++i) {
    if (setup) setup();
    const double tp = msOf(program);
    const double tb = msOf(bare);
    p.push_back(tp);
    b.push_back(tb);
    r.push_back(tp / std::max(tb, 1e-6));
  }
  std::printf("%-34s program %9.3f ms  bare %9.3f ms  ratio %6.2fx", what, median(p), median(b), median(r));
  if (goal > 0) std::printf("  (goal <= %.1fx)", goal);
  std::printf("\n");
  std::fflush(stdout);
}

}  // namespace bench
