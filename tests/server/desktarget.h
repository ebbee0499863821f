#pragma once
// The server a desk program of the server tests works on, from its
// arguments <host> <port> <database> <user> (args[1..4]).
#include <QStringList>

#include "data/dbtarget.h"

inline DatabaseTarget DeskTarget(const QStringList &args) {
  DatabaseTarget target;
  target.engine = DatabaseTarget::Engine::Postgres;
  target.host = args[1];
  target.port = args[2].toInt();
  target.name = args[3];
  target.user = args[4];
  target.sslMode = QStringLiteral("disable");
  return target;
}
