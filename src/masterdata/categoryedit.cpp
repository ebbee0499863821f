/*
 * Holds the edit state of one category dialog. Start records the shown texts as the baseline
 * (empty for a new category), IsChanged compares against that baseline, and Save inserts or
 * updates through the category store and then moves the baseline to what was saved.
 */
#include "masterdata/categoryedit.h"

#include "masterdata/categorystore.h"

void CategoryEdit::Start(const QString &name, const QString &code) {
  if (EditMode == Change) {
    OldName = name;
    OldCode = code;
  } else {
    OldName.clear();
    OldCode.clear();
  }
  Cancelled = false;
}

bool CategoryEdit::IsChanged(const QString &name, const QString &code) const {
  return !Cancelled && (name != OldName || code != OldCode);
}

CategorySaveResult CategoryEdit::Save(const QString &name, const QString &code) {
  const QString trimmed = name.trimmed();
  if (trimmed.isEmpty()) return {CategoryMsg::EmptyName, false};

  if (EditMode != Change) {
    qint64 key = 0;
    const QString message = InsertCategory(TableName, CategoryValues(name, ParentId), code, KeyField, ParentId, &key);
    if (!message.isEmpty()) return {message, false};
    lastInserted_ = key;
    OldName.clear();
    // After an insert the baseline keeps the code but not the name, which matches a name field the
    // dialog clears.
    OldCode = code;
    Saved = true;
    return {};
  }

  const bool nameChanged = name != OldName;
  const bool codeChanged = code != OldCode;
  if (!nameChanged && !codeChanged) return {};
  bool codeTaken = false;
  const QString message =
      ChangeCategory(TableName, KeyField, NodeId, nameChanged, trimmed, codeChanged, code, &codeTaken);
  // codeTaken becomes focusCode, so the dialog can point the operator at the code field.
  if (!message.isEmpty()) return {message, codeTaken};
  OldName = name;
  OldCode = code;
  Saved = true;
  return {};
}
