#pragma once
// ReceiptEntryWindow "单据录入": holds the detail and the no-detail entry frames,
// shows the one the stored switch selects, and copies stored receipts into
// a new one for the receipt query.
#include <QWidget>

class QMenu;
class QAction;
class QToolButton;
class DetailEntryFrame;
class SingleLineEntryFrame;
class EntryFrameBase;

class ReceiptEntryWindow : public QWidget {
  Q_OBJECT
 public:
  explicit ReceiptEntryWindow(QWidget *parent = nullptr);

  DetailEntryFrame *DetailFrame() const { return detail_; }
  SingleLineEntryFrame *NoDetailFrame() const { return noDetail_; }
  EntryFrameBase *ShownFrame() const;
  bool NoDetailShown() const;

  // The mode button: show the other frame and store the choice.
  void SwitchMode();
  // "复制单据": copy CurrentSession().receiptToCopy.saleId into the frame of its kind.
  void CopyFromQuery();

 protected:
  void resizeEvent(QResizeEvent *e) override;
  void closeEvent(QCloseEvent *e) override;
  void showEvent(QShowEvent *e) override;

 private:
  void showFrame(bool noDetail, bool testNumber);
  void placeFrames();

  QWidget *modeBar_ = nullptr;
  QToolButton *switchModeButton_ = nullptr;
  QMenu *copyMenu_ = nullptr;
  QAction *copyReceiptAction_ = nullptr;
  DetailEntryFrame *detail_ = nullptr;
  SingleLineEntryFrame *noDetail_ = nullptr;
  bool firstShow_ = true;
};
