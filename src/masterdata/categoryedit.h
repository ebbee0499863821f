#pragma once
// What the category dialog remembers and how it saves: a new sibling, a new
// child, or a change of name and code. The dialog only passes its two texts.
#include <QString>

struct CategorySaveResult {
  QString message;         // "" when the save succeeded
  bool focusCode = false;  // the code field is at fault, not the name
  bool Ok() const { return message.isEmpty(); }
};

class CategoryEdit {
 public:
  enum Mode { NewSibling = 0, NewChild = 1, Change = 2 };

  int EditMode = NewSibling;
  qint64 NodeId = -1;
  qint64 ParentId = -1;
  QString TableName;
  QString KeyField;
  QString OldName;
  QString OldCode;
  bool Saved = false;
  bool Cancelled = false;

  // On show: a change starts from the texts the caller filled in.
  void Start(const QString &name, const QString &code);
  // Differs from what was shown or last saved, and was not cancelled.
  bool IsChanged(const QString &name, const QString &code) const;
  // Saves the texts of the two fields. After a new category was saved the
  // name field is to be cleared (ClearNameAfterSave()).
  CategorySaveResult Save(const QString &name, const QString &code);
  bool ClearNameAfterSave() const { return EditMode != Change; }
  // Key of the last category inserted, 0 before.
  qint64 LastInsertedId() const { return lastInserted_; }

 private:
  qint64 lastInserted_ = 0;
};
