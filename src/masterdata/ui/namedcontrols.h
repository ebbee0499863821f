#pragma once
// The flat tool buttons of the master-data windows; every one carries its
// objectName.
#include <QToolButton>

inline QToolButton *FlatToolButton(QWidget *parent, const char *name, const QString &text) {
  auto *b = new QToolButton(parent);
  b->setObjectName(QLatin1String(name));
  b->setText(text);
  b->setAutoRaise(true);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  b->setMinimumWidth(64);
  return b;
}
