#pragma once
// TForm_SS_Sale "单据录入": holds the detail and the no-detail entry frames,
// shows the one the stored switch selects, and copies stored receipts into
// a new one for the receipt query.
#include <QWidget>

class QMenu;
class QAction;
class QToolButton;
class TFrame_SS_Sale_ShowDetail1;
class TFrame_SS_Sale_HideDetail1;
class EntryFrameBase;

class TForm_SS_Sale : public QWidget {
  Q_OBJECT
 public:
  explicit TForm_SS_Sale(QWidget *parent = nullptr);

  TFrame_SS_Sale_ShowDetail1 *DetailFrame() const { return detail_; }
  TFrame_SS_Sale_HideDetail1 *NoDetailFrame() const { return noDetail_; }
  EntryFrameBase *ShownFrame() const;
  bool NoDetailShown() const;

  // SpeedButton1: show the other frame and store the choice.
  void SwitchMode();
  // "复制单据": copy CurrentSession().receiptToCopy.saleId into the frame of its kind.
  void CopyFromQuery();

  QWidget *Panel1 = nullptr;
  QToolButton *SpeedButton1 = nullptr;
  QMenu *PopupMenu1 = nullptr;
  QAction *N1 = nullptr;

 protected:
  void resizeEvent(QResizeEvent *e) override;
  void closeEvent(QCloseEvent *e) override;
  void showEvent(QShowEvent *e) override;

 private:
  void showFrame(bool noDetail, bool testNumber);
  void placeFrames();

  TFrame_SS_Sale_ShowDetail1 *detail_ = nullptr;
  TFrame_SS_Sale_HideDetail1 *noDetail_ = nullptr;
  bool firstShow_ = true;
};
