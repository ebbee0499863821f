// Tour screens of the receipts area.
#include <QDateTime>
#include <QLineEdit>

#include "core/mainwindowservice.h"
#include "core/queryhooks.h"
#include "core/session.h"
#include "data/database.h"
#include "data/messages.h"
#include "printing/receiptprint.h"
#include "receipts/amounts.h"
#include "receipts/receipt.h"
#include "receipts/receiptsave.h"
#include "receipts/ui/detailentryframe.h"
#include "receipts/ui/entrywidgets.h"
#include "receipts/ui/receiptentrywindow.h"
#include "receipts/ui/receiptmodifydialog.h"
#include "receipts/ui/singlelineentryframe.h"
#include "receipts/ui/systemsettingsdialog.h"
#include "support/controlnamed.h"
#include "tour/tourregistry.h"
#include "tour/tourshots.h"
#include "widgets/commandregistry.h"

namespace {
// Fills the header controls, found by object name, with one sample customer; it takes the shared
// base type so both the detail frame and the single-line frame can use it.
void fillSampleHeader(EntryFrameBase *f) {
  ControlNamed<DropBox>(f, "BoxCompany")->setText(QStringLiteral("张三"));
  ControlNamed<QLineEdit>(f, "Edit7")->setText(QStringLiteral("张三"));
  ControlNamed<QLineEdit>(f, "Edit8")->setText(QStringLiteral("13800000000"));
  ControlNamed<QLineEdit>(f, "Edit2")->setText(QStringLiteral("杭州市西湖区"));
  ControlNamed<DropBox>(f, "BoxSKFS")->setText(QStringLiteral("现金"));
  ControlNamed<NameBox>(f, "Edit9")->setText(QStringLiteral("含早餐"));
}

QWidget *detailFrame(bool filled) {
  auto *w = new ReceiptEntryWindow;
  // Switches to the detail frame when the window opened in no-detail mode, so the shot always
  // shows the detail frame.
  if (w->NoDetailShown()) w->SwitchMode();
  if (!filled) return w;
  DetailEntryFrame *f = w->DetailFrame();
  fillSampleHeader(f);
  // Each row lists room, check-in, check-out, quantity, unit and price, in the order of the
  // SetCell calls below.
  const QString lines[2][6] = {
      {QStringLiteral("8101"), QStringLiteral("2017-05-24 14:00"), QStringLiteral("2017-05-27 12:00"),
       QStringLiteral("3"), QStringLiteral("晚"), QStringLiteral("100")},
      {QStringLiteral("8102"), QStringLiteral("2017-05-24 14:00"), QStringLiteral("2017-05-25 12:00"),
       QStringLiteral("1"), QStringLiteral("晚"), QStringLiteral("80")}};
  for (int i = 0; i < 2; ++i) {
    f->SetCell(i, EntryColumn::Room, lines[i][0]);
    f->SetCell(i, EntryColumn::InDate, lines[i][1]);
    f->SetCell(i, EntryColumn::OutDate, lines[i][2]);
    f->SetCell(i, EntryColumn::Qty, lines[i][3]);
    f->SetCell(i, EntryColumn::Unit, lines[i][4]);
    f->SetCell(i, EntryColumn::Price, lines[i][5]);
    // Recalculates each line as though its quantity had just been typed, so the line amounts come
    // from the frame's own calculation.
    f->RecalcLine(i, EntryColumn::Qty);
  }
  ControlNamed<QLineEdit>(f, "Edit6")->setText(QStringLiteral("20"));
  ControlNamed<QLineEdit>(f, "Edit11")->setText(QStringLiteral("100"));
  ControlNamed<QLineEdit>(f, "Edit12")->setText(QStringLiteral("10"));
  // Edit14 takes Edit3's text as it stands after all lines were recalculated.
  ControlNamed<QLineEdit>(f, "Edit14")->setText(ControlNamed<QLineEdit>(f, "Edit3")->text());
  // Rows 0 and 1 hold the sample lines, so selecting row 2 puts the cursor on the first empty
  // line.
  f->SelectCell(2, EntryColumn::Room);
  return w;
}

QWidget *noDetailFrame(bool filled) {
  auto *w = new ReceiptEntryWindow;
  // Mirror of detailFrame: forces the no-detail frame before filling it.
  if (!w->NoDetailShown()) w->SwitchMode();
  if (!filled) return w;
  SingleLineEntryFrame *f = w->NoDetailFrame();
  fillSampleHeader(f);
  ControlNamed<DropBox>(f, "BoxGoods")->setText(QStringLiteral("8101"));
  ControlNamed<DropBox>(f, "BoxInDate")->setText(QStringLiteral("2017-05-24 14:00"));
  ControlNamed<DropBox>(f, "BoxOutDate")->setText(QStringLiteral("2017-05-26 12:00"));
  ControlNamed<QLineEdit>(f, "Edit5")->setText(QStringLiteral("2"));
  ControlNamed<NameBox>(f, "BoxUnit")->setText(QStringLiteral("晚"));
  ControlNamed<QLineEdit>(f, "Edit6")->setText(QStringLiteral("150"));
  ControlNamed<QLineEdit>(f, "Edit13")->setText(QStringLiteral("10"));
  ControlNamed<QLineEdit>(f, "Edit11")->setText(QStringLiteral("100"));
  ControlNamed<QLineEdit>(f, "Edit12")->setText(QStringLiteral("20"));
  // Edit14 takes Edit4's text as it stands once the fields above are set.
  ControlNamed<QLineEdit>(f, "Edit14")->setText(ControlNamed<QLineEdit>(f, "Edit4")->text());
  return w;
}

// The newest stored receipt in the modify window; a sample no-detail
// receipt is stored first when there is none.
QWidget *modifyWindowSample() {
  // With no receipts the max is null and converts to 0, so the sample receipt is stored only then.
  qint64 id = QueryValue(QStringLiteral("select max(saleid) from ss_sale")).toLongLong();
  if (id <= 0) {
    // A one-line receipt of 2 nights at 150, so the line amount, totals and the Chinese amount all
    // come to 300.
    Receipt r;
    r.billType = 1;
    r.billDate = QDate::currentDate();
    r.opName = QStringLiteral("管理员");
    r.companyName = r.linkman = QStringLiteral("张三");
    r.phone = QStringLiteral("13800000000");
    ReceiptLine l;
    l.room = QStringLiteral("8101");
    l.inDate = QStringLiteral("2017-05-24 14:00");
    l.outDate = QStringLiteral("2017-05-26 12:00");
    l.qty = QStringLiteral("2");
    l.unit = QStringLiteral("晚");
    l.price = QStringLiteral("150");
    l.amt = QStringLiteral("300");
    r.lines << l;
    r.roomsTotal = 300;
    r.totalAmt = r.factAmt = QStringLiteral("300");
    r.cnAmt = AmtToCN(300);
    QString message;
    // id changes only when storing succeeds; otherwise the dialog opens with the id queried above.
    if (StoreReceipt(r, false, &message)) id = r.saleId;
  }
  // The layout follows the bill type stored on the row, so a receipt found in the table opens in
  // its own layout.
  const int billType = QueryValue(QStringLiteral("select billtype from ss_sale where saleid=?"), {id}).toInt();
  return new ReceiptModifyDialog(id, ReceiptLayoutOf(billType));
}
}  // namespace

void RegisterReceiptsTourShots() {
  RegisterTourShot(QStringLiteral("21_billconfig_switches"), [] { return new SystemSettingsDialog; });

  RegisterTourShot(QStringLiteral("21_billconfig_rules"), [] {
    auto *form = new SystemSettingsDialog;
    form->showRulesTab();
    return form;
  });

  RegisterTourShot(QStringLiteral("23_entry_detail_empty"), [] { return detailFrame(false); });

  RegisterTourShot(QStringLiteral("23_entry_detail_filled"), [] { return detailFrame(true); });

  RegisterTourShot(QStringLiteral("24_entry_nodetail_empty"), [] { return noDetailFrame(false); });

  RegisterTourShot(QStringLiteral("24_entry_nodetail_filled"), [] { return noDetailFrame(true); });

  RegisterTourShot(QStringLiteral("25_modify_receipt"), modifyWindowSample);
}
