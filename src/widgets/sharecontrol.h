#pragma once
// Picture lists shared by the list and tree screens, drawn by the program.
#include <QIcon>
#include <QList>
#include <QWidget>

class TForm_XT_ShareControl : public QWidget {
  Q_OBJECT
 public:
  explicit TForm_XT_ShareControl(QWidget *parent = nullptr);

  // Tree nodes: 0 normal (closed folder), 1 selected (open folder),
  // 2 leaf item.
  QList<QIcon> ImgTree;
  // 20 x 20 small images of the list screens: 0 record, 1 room, 2 person,
  // 3 category, 4 ticked.
  QList<QIcon> ImgBasicGrid_20;
  // 20 x 20 receipt states: 0 not printed, 1 printed.
  QList<QIcon> ImgBillState1;
};

enum TreeImage { TreeNormal = 0, TreeSelected = 1, TreeLeaf = 2 };
enum BillStateImage { BillNotPrinted = 0, BillPrinted = 1 };

// The program's one instance, created on first use.
TForm_XT_ShareControl *Form_XT_ShareControl();
