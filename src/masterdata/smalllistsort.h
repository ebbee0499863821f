#pragma once
// Sorting of the small master-data lists by a column click: text columns
// compare like the system's CompareText (byte order of the GBK text, ASCII
// letters without case, so Chinese names fall in pinyin order), number
// columns by value. One direction flag serves every column and flips before
// each sort, so the first click on a text column sorts it Z to A.
#include <QString>

// < 0 when a comes before b in ascending order, 0 when equal.
int CompareListText(const QString &a, const QString &b);

class SmallListSort {
 public:
  // A click on a column header; call before sorting.
  void Click(int column, bool rightAligned);
  int Column() const { return column_; }
  // The row comparison result r: a row a is placed before b when r < 0.
  int Compare(const QString &a, const QString &b) const;
  bool Before(const QString &a, const QString &b) const { return Compare(a, b) < 0; }

 private:
  int column_ = -1;
  bool asText_ = true;
  bool flip_ = true;
};
