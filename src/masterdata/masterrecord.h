#pragma once
// What the room and customer dialogs remember and how they save: the values
// as last loaded or saved, the close check, and the save of a new record or
// of a change (only the changed columns are written).
#include <QString>
#include <QStringList>

#include "masterdata/masterkind.h"

struct MasterSaveResult {
  QString message;     // "" when the save succeeded
  int focusField = 0;  // index in kind.fields of the field to focus
  bool Ok() const { return message.isEmpty(); }
};

class MasterRecordEdit {
 public:
  explicit MasterRecordEdit(const MasterKind &kind) : kind_(kind) {}

  const MasterKind &Kind() const { return kind_; }

  bool ChangeMode = false;
  qint64 RecordId = 0;
  QStringList OldValues;  // one per kind.fields
  qint64 OldTypeId = 0;
  bool Cancelled = false;

  // A new record: nothing stored yet (the number field counts as 0).
  void StartNew(qint64 defaultTypeId);
  // The row being changed.
  void StartChange(qint64 key, const QStringList &values, qint64 typeId);

  // Differs from what was loaded or saved (the number field compared as a
  // number), and the dialog was not cancelled.
  bool IsChanged(const QStringList &values, qint64 typeId) const;

  // Saves `values` (one per kind.fields) as a new record when `asNew`, else
  // as a change of RecordId. The number field is set to "0" first when it is
  // not a number or negative; an empty code of a new record is drawn from
  // the numbering rule. On success `values` holds what was stored and
  // *savedKey the record's key.
  MasterSaveResult Save(bool asNew, QStringList &values, qint64 typeId, qint64 *savedKey = nullptr);

  // The number field's text as stored: "0" for a non-number or a negative.
  static QString CleanNumber(const QString &text);

 private:
  MasterSaveResult SaveNew(QStringList &values, qint64 typeId, qint64 *savedKey);
  MasterSaveResult SaveChange(QStringList &values, qint64 typeId);
  bool CodeTaken(const QString &code, bool *failed) const;
  bool SameNumber(const QString &a, const QString &b) const;

  const MasterKind &kind_;
};
