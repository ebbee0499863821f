#pragma once
// Small helpers shared by the room and customer list tests.
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

#include "data/database.h"
#include "masterdata/categorystore.h"
#include "masterdata/masterrecord.h"
#include "masterdata/ui/masterlistview.h"

// Types any text as key presses (QTest::keyClicks takes Latin-1 only).
inline void Type(QWidget *widget, const QString &text) {
  for (const QChar ch : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(widget, &release);
  }
}

inline void Retype(QLineEdit *edit, const QString &text) {
  edit->selectAll();
  edit->del();
  Type(edit, text);
}

// The operator leaves the field.
inline void Leave(QWidget *widget) {
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(widget, &out);
}

inline qint64 AddRecord(const MasterKind &kind, QStringList values, qint64 typeId = 0) {
  MasterRecordEdit edit(kind);
  qint64 key = 0;
  const MasterSaveResult r = edit.Save(true, values, typeId, &key);
  if (!r.Ok()) qFatal("cannot add record: %s", qPrintable(r.message));
  return key;
}

inline qint64 AddCategory(const QString &table, const QString &keyField, const QString &name, qint64 parent = -1) {
  qint64 key = 0;
  InsertCategory(table, CategoryValues(name, parent), QString(), keyField, parent, &key);
  return key;
}

// The codes of the list rows, in list order.
inline QStringList Codes(MasterListView *view) {
  QStringList codes;
  for (int r = 0; r < view->Model()->rowCount(); ++r) codes << view->Model()->Row(r).cells.first();
  return codes;
}

inline int RowOfCode(MasterListView *view, const QString &code) { return Codes(view).indexOf(code); }

inline void ClickTreeNode(QTreeWidget *tree, const QString &name) {
  const QList<QTreeWidgetItem *> found = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
  QTreeWidgetItem *item = found.value(0);
  if (!item) qFatal("no tree node %s", qPrintable(name));
  tree->clearSelection();
  tree->setCurrentItem(item);
  item->setSelected(true);
  emit tree->itemClicked(item, 0);
}

// Acts on the modal dialog of type T as soon as it runs (windows that load
// their list while being shown let pending timers run before they turn
// modal, so this waits for it); never leaves it open.
template <typename T>
void OnModal(std::function<void(T *)> act, int triesLeft = 200) {
  QTimer::singleShot(triesLeft == 200 ? 0 : 10, [act, triesLeft] {
    auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
    if (!dialog) {
      if (triesLeft > 0) return OnModal<T>(act, triesLeft - 1);
      qFatal("the expected dialog did not open");
    }
    act(dialog);
    if (dialog->isVisible()) dialog->done(0);
  });
}

inline QVariant Stored(const QString &sql, const QVariantList &binds = {}) { return QueryValue(sql, binds); }
