#pragma once
// One column of a table as a list of texts, for pick lists. A failing read
// gives an empty list without a message.
#include <QString>
#include <QStringList>
#include <QVariantList>

QStringList ReadNameList(const QString &table, const QString &field, const QString &order,
                         const QString &condition = QString(), const QVariantList &binds = {});
