#pragma once
// A database connection of its own, under a unique name, for the length of
// one job (a backup, a load, a check); closed and unregistered with the
// object, which must outlive every query made on it.
#include <QSqlDatabase>
#include <QString>
#include <QUuid>

class ScopedConnection {
 public:
  explicit ScopedConnection(const QString &driver)
      : name_(QStringLiteral("scoped-") + QUuid::createUuid().toString(QUuid::WithoutBraces)) {
    db_ = QSqlDatabase::addDatabase(driver, name_);
  }
  ~ScopedConnection() {
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
  }
  ScopedConnection(const ScopedConnection &) = delete;
  ScopedConnection &operator=(const ScopedConnection &) = delete;
  QSqlDatabase &db() { return db_; }

 private:
  QString name_;
  QSqlDatabase db_;
};
