#pragma once
// Picture lists shared by the list and tree screens, drawn by the program.
#include <QIcon>
#include <QList>
#include <QWidget>

class SharedImageLists : public QWidget {
  Q_OBJECT
 public:
  explicit SharedImageLists(QWidget *parent = nullptr);

  // Tree nodes: 0 normal (closed folder), 1 selected (open folder),
  // 2 leaf item.
  QList<QIcon> treeIcons;
  // 20 x 20 small images of the list screens: 0 record, 1 room, 2 person,
  // 3 category, 4 ticked.
  QList<QIcon> listIcons;
  // 20 x 20 receipt states: 0 not printed, 1 printed.
  QList<QIcon> receiptStateIcons;
};

enum TreeImage { TreeNormal = 0, TreeSelected = 1, TreeLeaf = 2 };
enum BillStateImage { BillNotPrinted = 0, BillPrinted = 1 };

// The program's one instance, created on first use.
SharedImageLists *TheImageLists();
