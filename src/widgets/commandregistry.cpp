/*
 * Keeps two function-local static tables keyed by menu caption: one holds actions and the other
 * holds MDI child factories. Registering a caption again replaces the earlier entry. Looking up an
 * unknown caption returns an empty std::function, which callers can test before calling it.
 */
#include "widgets/commandregistry.h"

#include <QHash>

namespace {
QHash<QString, CommandAction> &actions() {
  static QHash<QString, CommandAction> a;
  return a;
}
QHash<QString, ChildFactory> &children() {
  static QHash<QString, ChildFactory> c;
  return c;
}
}  // namespace

void RegisterAction(const QString &menuCaption, CommandAction action) { actions().insert(menuCaption, action); }
void RegisterChild(const QString &menuCaption, ChildFactory factory) { children().insert(menuCaption, factory); }
CommandAction FindAction(const QString &menuCaption) { return actions().value(menuCaption); }
ChildFactory FindChild(const QString &menuCaption) { return children().value(menuCaption); }
