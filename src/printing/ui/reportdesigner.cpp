/*
 * Builds and runs the report designer dialog around one DesignDocument, doc_, which the
 * DesignCanvas shares. Toolbar buttons, shortcuts and the property panel all change the document
 * through its methods. When one reports a change, they call documentChanged, which resizes and
 * repaints the canvas, sets the modified mark and calls refreshPanel to copy the current object,
 * band and page back into the panel. refreshPanel sets loading_ while it writes the widgets, and
 * every panel handler returns early while it is set, so filling the panel never edits the
 * document. DesignReportFile opens a template with openFile and runs the dialog modally; reject
 * asks to save unsaved changes.
 */
#include "printing/ui/reportdesigner.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSpinBox>
#include <QSplitter>
#include <QTabBar>
#include <QVBoxLayout>

#include "core/systemsettings.h"
#include "data/messages.h"
#include "printing/fielddisplay.h"
#include "printing/printfields.h"
#include "printing/report/reportengine.h"
#include "printing/reportfunctions.h"
#include "printing/ui/designcanvas.h"
#include "printing/ui/reportpreview.h"
#include "printing/ui/screenfit.h"

using namespace report;

namespace {

// With keyboard tracking off, valueChanged fires when editing ends or on arrow steps, not on every
// digit typed, so a half-typed number never reaches the document.
QDoubleSpinBox *MmSpin(const char *name, double min, double max, QWidget *parent) {
  auto *s = new QDoubleSpinBox(parent);
  s->setObjectName(QLatin1String(name));
  s->setRange(min, max);
  // Forms are fitted to a hundredth of a millimetre; that is what is stored.
  s->setDecimals(2);
  s->setSingleStep(0.1);
  s->setSuffix(QStringLiteral(" mm"));
  s->setKeyboardTracking(false);
  return s;
}

QCheckBox *Check(const char *name, const QString &caption, QWidget *parent) {
  auto *c = new QCheckBox(caption, parent);
  c->setObjectName(QLatin1String(name));
  return c;
}

// Band kinds in the order of BandKind, as the designer names them.
QStringList BandKindCaptions() {
  return {QStringLiteral("报表标题"), QStringLiteral("页眉"),     QStringLiteral("主数据"), QStringLiteral("明细数据"),
          QStringLiteral("空白行"),   QStringLiteral("报表合计"), QStringLiteral("页脚")};
}

QComboBox *Combo(const char *name, const QStringList &items, QWidget *parent) {
  auto *c = new QComboBox(parent);
  c->setObjectName(QLatin1String(name));
  c->addItems(items);
  return c;
}

}  // namespace

ReportDesignerDialog::ReportDesignerDialog(QWidget *parent) : QDialog(parent) {
  setObjectName("TForm_PR_Designer");
  setWindowTitle(QStringLiteral("报表设计"));
  FitToScreen(this, QSize(1280, 820));

  auto button = [this](const char *name, const QString &caption) {
    auto *b = new QPushButton(caption, this);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    // NoFocus means a click does not take focus from the canvas or from the panel field being
    // edited, so canvas keys keep working after a toolbar click.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
  };
  QPushButton *save = button("btnSave", QStringLiteral("保存(&S)"));
  undo_ = button("btnUndo", QStringLiteral("撤销"));
  redo_ = button("btnRedo", QStringLiteral("重做"));
  QPushButton *addMemo = button("btnAddMemo", QStringLiteral("文本"));
  QPushButton *addLine = button("btnAddLine", QStringLiteral("直线"));
  QPushButton *addRect = button("btnAddRect", QStringLiteral("矩形"));
  QPushButton *addPicture = button("btnAddPicture", QStringLiteral("图片"));
  QPushButton *addBarcode = button("btnAddBarcode", QStringLiteral("条码"));
  QPushButton *remove = button("btnDelete", QStringLiteral("删除"));
  QPushButton *preview = button("btnPreview", QStringLiteral("预览"));
  QPushButton *close = button("btnClose", QStringLiteral("退出(&C)"));
  // Grid steps are in mm, and index 1 selects 1 mm. The index is set before currentTextChanged is
  // connected at the end of the constructor, so this does not call setGrid.
  grid_ = Combo("boxGrid", {"0.5", "1", "2", "5"}, this);
  grid_->setCurrentIndex(1);
  auto *zoom = Combo("boxZoom", {"100%", "150%", "200%"}, this);
  // Index 1 is 150%, the canvas's starting zoom of 1.5; it is also set before the connection, so
  // setZoom is not called here.
  zoom->setCurrentIndex(1);

  // Rows short enough for a 1024 pixel wide screen.
  auto *bar = new QHBoxLayout;
  for (QWidget *w :
       std::initializer_list<QWidget *>{save, undo_, redo_, new QLabel(QStringLiteral("添加："), this), addMemo,
                                        addLine, addRect, addPicture, addBarcode, remove, preview})
    bar->addWidget(w);
  bar->addStretch();
  bar->addWidget(close);

  // Fitting a form: aligning the selection, copies, bands.
  auto *bar2 = new QHBoxLayout;
  struct AlignButton {
    const char *name;
    const char *caption;
    Alignment how;
  };
  const AlignButton aligns[] = {{"btnAlignLeft", "左对齐", Alignment::Left},
                                {"btnAlignRight", "右对齐", Alignment::Right},
                                {"btnAlignTop", "顶对齐", Alignment::Top},
                                {"btnAlignBottom", "底对齐", Alignment::Bottom},
                                {"btnSameWidth", "等宽", Alignment::SameWidth},
                                {"btnSameHeight", "等高", Alignment::SameHeight},
                                {"btnDistributeAcross", "横向均分", Alignment::DistributeAcross},
                                {"btnDistributeDown", "纵向均分", Alignment::DistributeDown}};
  for (const AlignButton &a : aligns) {
    QPushButton *b = button(a.name, QString::fromUtf8(a.caption));
    b->setToolTip(QStringLiteral("以最后选中的对象为准（Shift+单击或拖框多选）"));
    // how is copied out of the array element, so the lambda keeps its own value after aligns goes
    // out of scope when the constructor ends.
    const Alignment how = a.how;
    connect(b, &QPushButton::clicked, this, [this, how] {
      if (doc_.alignSelected(how)) documentChanged();
    });
    bar2->addWidget(b);
  }
  QPushButton *copy = button("btnCopy", QStringLiteral("复制"));
  QPushButton *paste = button("btnPaste", QStringLiteral("粘贴"));
  QPushButton *duplicate = button("btnDuplicate", QStringLiteral("副本"));
  // Copying does not change the document, so nothing is refreshed.
  connect(copy, &QPushButton::clicked, this, [this] { doc_.copySelected(); });
  connect(paste, &QPushButton::clicked, this, [this] {
    if (doc_.paste()) documentChanged();
  });
  connect(duplicate, &QPushButton::clicked, this, [this] {
    if (doc_.duplicateSelected()) documentChanged();
  });
  newBandKind_ = Combo("boxNewBand", BandKindCaptions(), this);
  // The kind offered for a new band starts at DetailData, cast to its combo index.
  newBandKind_->setCurrentIndex(int(BandKind::DetailData));
  QPushButton *addBand = button("btnAddBand", QStringLiteral("添加区域"));
  QPushButton *deleteBand = button("btnDeleteBand", QStringLiteral("删除区域"));
  connect(addBand, &QPushButton::clicked, this, [this] {
    // Any false from addBand is shown as the hint that the page already has a band of that kind.
    if (doc_.addBand(BandKind(newBandKind_->currentIndex())))
      documentChanged();
    else
      ShowHint(QStringLiteral("页面上已有这种区域！"));
  });
  connect(deleteBand, &QPushButton::clicked, this, [this] {
    if (doc_.deleteBand()) documentChanged();
  });
  auto *bar3 = new QHBoxLayout;
  for (QWidget *w : std::initializer_list<QWidget *>{
           new QLabel(QStringLiteral("网格(mm)："), this), grid_, new QLabel(QStringLiteral("缩放："), this), zoom,
           new QLabel(QStringLiteral("区域："), this), newBandKind_, addBand, deleteBand})
    bar3->addWidget(w);
  bar3->addStretch();
  // Copy, paste and duplicate go at the end of the second row, after the align buttons; bar3 is
  // placed above bar2 in the layout.
  for (QWidget *w : {copy, paste, duplicate}) bar2->addWidget(w);
  bar2->addStretch();

  canvas_ = new DesignCanvas(&doc_, this);
  auto *scroll = new QScrollArea(this);
  scroll->setObjectName("scrollCanvas");
  // widgetResizable stays off, so the scroll area never resizes the canvas; documentChanged sets
  // its size from sizeHint instead.
  scroll->setWidget(canvas_);
  scroll->setBackgroundRole(QPalette::Dark);

  // Pages of the template as tabs above the canvas; every page is edited
  // the same way.
  pages_ = new QTabBar(this);
  pages_->setObjectName("tabPages");
  pages_->setFocusPolicy(Qt::NoFocus);
  pages_->setExpanding(false);
  QPushButton *addPage = button("btnAddPage", QStringLiteral("添加页"));
  deletePage_ = button("btnDeletePage", QStringLiteral("删除页"));
  connect(pages_, &QTabBar::currentChanged, this, [this](int index) {
    // The tab changes refreshPanel makes are ignored through loading_, and index is -1 when the
    // bar has no tabs.
    if (loading_ || index < 0) return;
    if (doc_.setCurrentPage(index)) documentChanged();
  });
  connect(addPage, &QPushButton::clicked, this, [this] {
    if (doc_.addPage()) documentChanged();
  });
  connect(deletePage_, &QPushButton::clicked, this, [this] {
    if (doc_.deletePage()) documentChanged();  // undo brings it back
  });
  auto *pageRow = new QHBoxLayout;
  pageRow->addWidget(pages_);
  pageRow->addWidget(addPage);
  pageRow->addWidget(deletePage_);
  pageRow->addStretch();
  auto *canvasSide = new QWidget(this);
  auto *canvasLayout = new QVBoxLayout(canvasSide);
  canvasLayout->setContentsMargins(0, 0, 0, 0);
  canvasLayout->addLayout(pageRow);
  canvasLayout->addWidget(scroll, 1);

  auto *panel = new QWidget(this);
  buildPanel(panel);
  auto *panelScroll = new QScrollArea(this);
  panelScroll->setWidget(panel);
  panelScroll->setWidgetResizable(true);
  panelScroll->setMinimumWidth(330);

  auto *split = new QSplitter(this);
  split->addWidget(canvasSide);
  split->addWidget(panelScroll);
  // Only the canvas side grows when the splitter widens.
  split->setStretchFactor(0, 1);

  auto *layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addLayout(bar3);
  layout->addLayout(bar2);
  layout->addWidget(split, 1);

  connect(save, &QPushButton::clicked, this, &ReportDesignerDialog::saveFile);
  // The usual keys of an editor; text fields keep their own undo and Delete.
  auto shortcut = [this](const QKeySequence &keys, const char *name) {
    auto *s = new QShortcut(keys, this);
    s->setObjectName(QLatin1String(name));
    return s;
  };
  connect(shortcut(QKeySequence::Save, "keySave"), &QShortcut::activated, this, &ReportDesignerDialog::saveFile);
  // These shortcuts click the toolbar buttons, so a key press and a mouse click run the same
  // handler.
  connect(shortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), "keyUndo"), &QShortcut::activated, undo_, &QPushButton::click);
  connect(shortcut(QKeySequence(Qt::CTRL | Qt::Key_Y), "keyRedo"), &QShortcut::activated, redo_, &QPushButton::click);
  connect(shortcut(QKeySequence(Qt::Key_Delete), "keyDelete"), &QShortcut::activated, remove, &QPushButton::click);
  connect(shortcut(QKeySequence(Qt::CTRL | Qt::Key_C), "keyCopy"), &QShortcut::activated, copy, &QPushButton::click);
  connect(shortcut(QKeySequence(Qt::CTRL | Qt::Key_V), "keyPaste"), &QShortcut::activated, paste, &QPushButton::click);
  connect(shortcut(QKeySequence(Qt::CTRL | Qt::Key_D), "keyDuplicate"), &QShortcut::activated, duplicate,
          &QPushButton::click);
  connect(undo_, &QPushButton::clicked, this, [this] {
    if (doc_.undo()) documentChanged();
  });
  connect(redo_, &QPushButton::clicked, this, [this] {
    if (doc_.redo()) documentChanged();
  });
  // Returns one slot per object kind. Focus returns to the canvas after adding, even when
  // addObject refused.
  auto adder = [this](ObjectKind kind) {
    return [this, kind] {
      if (doc_.addObject(kind)) documentChanged();
      canvas_->setFocus();
    };
  };
  connect(addMemo, &QPushButton::clicked, this, adder(ObjectKind::Memo));
  connect(addLine, &QPushButton::clicked, this, adder(ObjectKind::Line));
  connect(addRect, &QPushButton::clicked, this, adder(ObjectKind::Rect));
  connect(addBarcode, &QPushButton::clicked, this, adder(ObjectKind::Barcode));
  connect(addPicture, &QPushButton::clicked, this, [this] {
    const QString file =
        ChooseOpenFile(this, QStringLiteral("选择图片"), QStringLiteral("图片 (*.png *.jpg *.jpeg *.bmp)"));
    if (file.isEmpty()) return;
    QImage image(file);
    if (image.isNull()) {
      ShowHint(QStringLiteral("无法读取图片文件！"));
      return;
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The image is stored as PNG bytes, whatever format the file had.
    image.save(&buffer, "PNG");
    // The bytes go into the selected object only when addObject succeeded; documentChanged runs
    // either way.
    if (doc_.addObject(ObjectKind::Picture)) doc_.editSelected([&](ReportObject &o) { o.picture = png; });
    documentChanged();
  });
  connect(remove, &QPushButton::clicked, this, [this] {
    if (doc_.deleteSelected()) documentChanged();
  });
  connect(preview, &QPushButton::clicked, this, &ReportDesignerDialog::previewSample);
  connect(close, &QPushButton::clicked, this, &ReportDesignerDialog::reject);
  // The chosen text is converted directly, so "0.5" gives a 0.5 mm grid.
  connect(grid_, &QComboBox::currentTextChanged, this, [this](const QString &t) { doc_.setGrid(t.toDouble()); });
  connect(zoom, &QComboBox::currentTextChanged, this,
          [this](const QString &t) { canvas_->setZoom(QString(t).remove('%').toDouble() / 100.0); });
  // Edits made on the canvas get the same full refresh as toolbar edits, while a selection change
  // only refreshes the panel.
  connect(canvas_, &DesignCanvas::changed, this, &ReportDesignerDialog::documentChanged);
  connect(canvas_, &DesignCanvas::selectionChanged, this, &ReportDesignerDialog::refreshPanel);
}

// The widgets are created here but filled only by refreshPanel. Each handler connected below edits
// doc_ and does nothing while loading_ is set.
void ReportDesignerDialog::buildPanel(QWidget *panel) {
  auto *layout = new QVBoxLayout(panel);

  objectBox_ = new QGroupBox(QStringLiteral("对象"), panel);
  objectBox_->setObjectName("grpObject");
  auto *form = new QFormLayout(objectBox_);
  name_ = new QLineEdit(objectBox_);
  name_->setObjectName("editName");
  form->addRow(QStringLiteral("名称："), name_);
  text_ = new QPlainTextEdit(objectBox_);
  text_->setObjectName("editText");
  text_->setFixedHeight(70);
  form->addRow(QStringLiteral("文本："), text_);
  fields_ = new QListWidget(objectBox_);
  fields_->setObjectName("listFields");
  fields_->setFixedHeight(120);
  fields_->setToolTip(QStringLiteral("双击插入到文本中"));
  // The list shows plain names; the memo gets the whole expression. Line
  // fields say they are line fields, where the names repeat.
  auto addField = [this](const QString &shown, const QString &expression) {
    auto *item = new QListWidgetItem(shown, fields_);
    item->setData(Qt::UserRole, expression);
    item->setToolTip(expression);
  };
  // A line field whose alias is Qty is listed as 明细.Qty, and its data holds the line data set name
  // followed by ."Qty", which insertField wraps in brackets.
  for (const QString &f : HeaderFieldAliases()) addField(f, QStringLiteral("%1.\"%2\"").arg(kHeaderDataSet, f));
  for (const QString &f : LineFieldAliases())
    addField(QStringLiteral("明细.%1").arg(f), QStringLiteral("%1.\"%2\"").arg(kLineDataSet, f));
  // These two function expressions refer to header fields inside angle brackets.
  addField(QStringLiteral("实收金额大写"), QStringLiteral("AmtToCN(<%1.\"实收金额\">)").arg(kHeaderDataSet));
  addField(QStringLiteral("元位大写"), QStringLiteral("NumToCN(<%1.\"元\">)").arg(kHeaderDataSet));
  addField(QStringLiteral("页码"), QStringLiteral("Page#"));
  addField(QStringLiteral("日期"), QStringLiteral("Date"));
  form->addRow(QStringLiteral("数据字段："), fields_);
  // Left and top accept values down to -1000 mm, so an object can sit before the band's origin.
  left_ = MmSpin("spinLeft", -1000, 3000, objectBox_);
  top_ = MmSpin("spinTop", -1000, 3000, objectBox_);
  // Width and height boxes allow -3000 to 3000 mm, and rectEdit passes the typed value to
  // setSelectedRect unchanged.
  width_ = MmSpin("spinWidth", -3000, 3000, objectBox_);
  height_ = MmSpin("spinHeight", -3000, 3000, objectBox_);
  auto *pos = new QHBoxLayout;
  pos->addWidget(left_);
  pos->addWidget(top_);
  form->addRow(QStringLiteral("左/上："), pos);
  auto *size = new QHBoxLayout;
  size->addWidget(width_);
  size->addWidget(height_);
  form->addRow(QStringLiteral("宽/高："), size);
  fontFamily_ = new QFontComboBox(objectBox_);
  fontFamily_->setObjectName("boxFontFamily");
  // Editable, so a family name that is not in the list can be typed in.
  fontFamily_->setEditable(true);
  form->addRow(QStringLiteral("字体："), fontFamily_);
  fontSize_ = new QDoubleSpinBox(objectBox_);
  fontSize_->setObjectName("spinFontSize");
  fontSize_->setRange(4, 96);
  fontSize_->setDecimals(1);
  fontSize_->setKeyboardTracking(false);
  bold_ = Check("chkBold", QStringLiteral("粗体"), objectBox_);
  italic_ = Check("chkItalic", QStringLiteral("斜体"), objectBox_);
  underline_ = Check("chkUnderline", QStringLiteral("下划线"), objectBox_);
  auto *fontRow = new QHBoxLayout;
  fontRow->addWidget(fontSize_);
  fontRow->addWidget(bold_);
  fontRow->addWidget(italic_);
  fontRow->addWidget(underline_);
  form->addRow(QStringLiteral("字号："), fontRow);
  halign_ =
      Combo("boxHAlign", {QStringLiteral("左对齐"), QStringLiteral("居中"), QStringLiteral("右对齐")}, objectBox_);
  valign_ =
      Combo("boxVAlign", {QStringLiteral("顶端"), QStringLiteral("垂直居中"), QStringLiteral("底端")}, objectBox_);
  auto *alignRow = new QHBoxLayout;
  alignRow->addWidget(halign_);
  alignRow->addWidget(valign_);
  form->addRow(QStringLiteral("对齐："), alignRow);
  wrap_ = Check("chkWordWrap", QStringLiteral("自动换行"), objectBox_);
  visible_ = Check("chkVisible", QStringLiteral("可见"), objectBox_);
  auto *flags = new QHBoxLayout;
  flags->addWidget(wrap_);
  flags->addWidget(visible_);
  form->addRow(QString(), flags);
  // Text that does not fit: cut off, shrink the font, or grow the band.
  fit_ =
      Combo("boxFit", {QStringLiteral("超出裁剪"), QStringLiteral("缩小字体"), QStringLiteral("自动增高")}, objectBox_);
  // refreshPanel enables this only for a memo whose fit mode is shrink.
  minFontSize_ = new QDoubleSpinBox(objectBox_);
  minFontSize_->setObjectName("spinMinFontSize");
  minFontSize_->setRange(1, 72);
  minFontSize_->setDecimals(1);
  minFontSize_->setSuffix(QStringLiteral(" 磅"));
  minFontSize_->setKeyboardTracking(false);
  minFontSize_->setToolTip(QStringLiteral("缩小字体时的最小字号"));
  auto *fitRow = new QHBoxLayout;
  fitRow->addWidget(fit_);
  fitRow->addWidget(minFontSize_);
  form->addRow(QStringLiteral("文字超出："), fitRow);
  // Checkbox i sets bit 1 << i of frame: left is 1, top 2, right 4 and bottom 8.
  const char *frameNames[] = {"chkFrameLeft", "chkFrameTop", "chkFrameRight", "chkFrameBottom"};
  const QStringList frameCaptions = {QStringLiteral("左"), QStringLiteral("上"), QStringLiteral("右"),
                                     QStringLiteral("下")};
  auto *frameRow = new QHBoxLayout;
  for (int i = 0; i < 4; ++i) {
    frame_[i] = Check(frameNames[i], frameCaptions[i], objectBox_);
    frameRow->addWidget(frame_[i]);
  }
  // Frame width ranges from 0 to 5 mm in steps of 0.05.
  frameWidth_ = MmSpin("spinFrameWidth", 0, 5, objectBox_);
  frameWidth_->setDecimals(2);
  frameWidth_->setSingleStep(0.05);
  frameRow->addWidget(frameWidth_);
  form->addRow(QStringLiteral("边框："), frameRow);
  formatKind_ = Combo("boxFormat", {QStringLiteral("无"), QStringLiteral("数字"), QStringLiteral("日期")}, objectBox_);
  formatPattern_ = new QLineEdit(objectBox_);
  formatPattern_->setObjectName("editFormat");
  formatPattern_->setPlaceholderText(QStringLiteral("0.00 / yyyy-MM-dd"));
  auto *formatRow = new QHBoxLayout;
  formatRow->addWidget(formatKind_);
  formatRow->addWidget(formatPattern_);
  form->addRow(QStringLiteral("显示格式："), formatRow);
  // The barcode type is stored as the shown text, Code128 or QR, not as an index.
  barcodeType_ = Combo("boxBarcode", {"Code128", "QR"}, objectBox_);
  form->addRow(QStringLiteral("条码类型："), barcodeType_);
  layout->addWidget(objectBox_);

  bandBox_ = new QGroupBox(QStringLiteral("区域"), panel);
  bandBox_->setObjectName("grpBand");
  auto *bandForm = new QFormLayout(bandBox_);
  bandName_ = new QLabel(bandBox_);
  bandName_->setObjectName("lblBand");
  bandForm->addRow(QStringLiteral("区域："), bandName_);
  bandKind_ = Combo("boxBandKind", BandKindCaptions(), bandBox_);
  bandForm->addRow(QStringLiteral("类型："), bandKind_);
  bandHeight_ = MmSpin("spinBandHeight", 0, 3000, bandBox_);
  bandForm->addRow(QStringLiteral("高度："), bandHeight_);
  rowsPerPage_ = new QSpinBox(bandBox_);
  rowsPerPage_->setObjectName("spinRowsPerPage");
  // 0 is the minimum, so the special value text 不固定 replaces the number at 0.
  rowsPerPage_->setRange(0, 999);
  rowsPerPage_->setKeyboardTracking(false);
  rowsPerPage_->setSpecialValueText(QStringLiteral("不固定"));
  bandForm->addRow(QStringLiteral("每页行数："), rowsPerPage_);
  layout->addWidget(bandBox_);

  auto *pageBox = new QGroupBox(QStringLiteral("页面设置"), panel);
  pageBox->setObjectName("grpPage");
  auto *pageForm = new QFormLayout(pageBox);
  paperWidth_ = MmSpin("spinPaperWidth", 10, 3000, pageBox);
  paperHeight_ = MmSpin("spinPaperHeight", 10, 3000, pageBox);
  auto *paperRow = new QHBoxLayout;
  paperRow->addWidget(paperWidth_);
  paperRow->addWidget(paperHeight_);
  pageForm->addRow(QStringLiteral("纸张宽/高："), paperRow);
  // Index 1 means landscape, both in pageEdit and in refreshPanel.
  orientation_ = Combo("boxOrientation", {QStringLiteral("纵向"), QStringLiteral("横向")}, pageBox);
  pageForm->addRow(QStringLiteral("方向："), orientation_);
  const char *marginNames[] = {"spinMarginLeft", "spinMarginTop", "spinMarginRight", "spinMarginBottom"};
  const QStringList marginCaptions = {QStringLiteral("左边距："), QStringLiteral("上边距："),
                                      QStringLiteral("右边距："), QStringLiteral("下边距：")};
  for (int i = 0; i < 4; ++i) {
    margins_[i] = MmSpin(marginNames[i], 0, 500, pageBox);
    pageForm->addRow(marginCaptions[i], margins_[i]);
  }
  // The scanned form under the page, to place objects on its boxes.
  auto *backgroundRow = new QHBoxLayout;
  QPushButton *chooseBackground = new QPushButton(QStringLiteral("底图…"), pageBox);
  chooseBackground->setObjectName("btnBackground");
  chooseBackground->setAutoDefault(false);
  QPushButton *clearBackground = new QPushButton(QStringLiteral("清除"), pageBox);
  clearBackground->setObjectName("btnClearBackground");
  clearBackground->setAutoDefault(false);
  backgroundRow->addWidget(chooseBackground);
  backgroundRow->addWidget(clearBackground);
  pageForm->addRow(QStringLiteral("扫描底图："), backgroundRow);
  const char *backgroundNames[] = {"spinBackgroundLeft", "spinBackgroundTop", "spinBackgroundWidth",
                                   "spinBackgroundHeight"};
  const QStringList backgroundCaptions = {QStringLiteral("底图左："), QStringLiteral("底图上："),
                                          QStringLiteral("底图宽："), QStringLiteral("底图高：")};
  for (int i = 0; i < 4; ++i) {
    // Left and top go down to -500 mm, so the scan can start above or left of the paper; width and
    // height start at 0.
    background_[i] = MmSpin(backgroundNames[i], i < 2 ? -500 : 0, 3000, pageBox);
    pageForm->addRow(backgroundCaptions[i], background_[i]);
  }
  connect(chooseBackground, &QPushButton::clicked, this, &ReportDesignerDialog::chooseBackground);
  connect(clearBackground, &QPushButton::clicked, this, [this] {
    // With no image there is nothing to clear, so this returns before editPage and the document is
    // untouched.
    if (doc_.page().background.isEmpty()) return;
    if (doc_.editPage([](ReportPage &p) {
          p.background.clear();
          p.backgroundRect = QRectF();
        }))
      documentChanged();
  });
  layout->addWidget(pageBox);
  layout->addStretch();

  // Object properties.
  connect(name_, &QLineEdit::editingFinished, this, [this] {
    const QString n = name_->text().trimmed();
    const ReportObject *o = doc_.currentObject();
    // When there is no selection or the name is unchanged, nothing happens and no hint is shown.
    if (!o || n == o->name) return;
    // The new name is compared with every name in the report, ignoring case. When it is rejected,
    // the box gets the stored name back.
    if (n.isEmpty() || doc_.report().names().contains(n, Qt::CaseInsensitive)) {
      ShowHint(QStringLiteral("对象名称不能为空或重复！"));
      name_->setText(o->name);
      return;
    }
    editObject(QString(), [n](ReportObject &x) { x.name = n; });
  });
  connect(text_, &QPlainTextEdit::textChanged, this, [this] {
    // The box shows display text, and StoredText converts it back before it is stored. textChanged
    // also fires when refreshPanel sets the text, and editObject then returns because loading_ is
    // set.
    const QString t = StoredText(text_->toPlainText());
    // Text edits pass the key "text"; every other property edit passes an empty key.
    editObject(QStringLiteral("text"), [t](ReportObject &x) { x.text = t; });
  });
  connect(fields_, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem *item) { insertField(item->data(Qt::UserRole).toString()); });
  // A typed value changes only its own side of the box; the others keep
  // their stored values, whatever the boxes show.
  auto rectEdit = [this](int side) {
    return [this, side](double v) {
      if (loading_ || !doc_.currentObject()) return;
      // Starts from the stored rect, not from the boxes. Typing a width of 30 changes only the
      // width: left and top stay as stored, so only the right edge moves.
      QRectF r = doc_.currentObject()->rect;
      if (side == 0)
        r.moveLeft(v);
      else if (side == 1)
        r.moveTop(v);
      else if (side == 2)
        r.setWidth(v);
      else
        r.setHeight(v);
      // When setSelectedRect refuses the rect, refreshPanel puts the stored values back into the
      // boxes.
      if (doc_.setSelectedRect(r, QString(), false))
        documentChanged();
      else
        refreshPanel();
    };
  };
  // All four boxes share the one builder: side 0 is left, 1 top, 2 width and 3 height.
  connect(left_, &QDoubleSpinBox::valueChanged, this, rectEdit(0));
  connect(top_, &QDoubleSpinBox::valueChanged, this, rectEdit(1));
  connect(width_, &QDoubleSpinBox::valueChanged, this, rectEdit(2));
  connect(height_, &QDoubleSpinBox::valueChanged, this, rectEdit(3));
  connect(fontFamily_, &QFontComboBox::currentTextChanged, this,
          [this](const QString &f) { editObject(QString(), [f](ReportObject &x) { x.font.family = f; }); });
  connect(fontSize_, &QDoubleSpinBox::valueChanged, this,
          [this](double v) { editObject(QString(), [v](ReportObject &x) { x.font.pointSize = v; }); });
  connect(bold_, &QCheckBox::toggled, this,
          [this](bool on) { editObject(QString(), [on](ReportObject &x) { x.font.bold = on; }); });
  connect(italic_, &QCheckBox::toggled, this,
          [this](bool on) { editObject(QString(), [on](ReportObject &x) { x.font.italic = on; }); });
  connect(underline_, &QCheckBox::toggled, this,
          [this](bool on) { editObject(QString(), [on](ReportObject &x) { x.font.underline = on; }); });
  connect(wrap_, &QCheckBox::toggled, this,
          [this](bool on) { editObject(QString(), [on](ReportObject &x) { x.wordWrap = on; }); });
  connect(fit_, &QComboBox::currentIndexChanged, this,
          [this](int i) { editObject(QString(), [i](ReportObject &x) { x.fit = TextFit(i); }); });
  connect(minFontSize_, &QDoubleSpinBox::valueChanged, this,
          [this](double v) { editObject(QString(), [v](ReportObject &x) { x.minFontSize = v; }); });
  connect(visible_, &QCheckBox::toggled, this,
          [this](bool on) { editObject(QString(), [on](ReportObject &x) { x.visible = on; }); });
  connect(halign_, &QComboBox::currentIndexChanged, this,
          [this](int i) { editObject(QString(), [i](ReportObject &x) { x.halign = HAlign(i); }); });
  connect(valign_, &QComboBox::currentIndexChanged, this,
          [this](int i) { editObject(QString(), [i](ReportObject &x) { x.valign = VAlign(i); }); });
  for (int i = 0; i < 4; ++i)
    connect(frame_[i], &QCheckBox::toggled, this, [this, i](bool on) {
      // For i = 2, the right side, side is 4: checking the box sets bit 4, unchecking clears it,
      // and the other sides keep their bits.
      const int side = 1 << i;
      editObject(QString(), [side, on](ReportObject &x) { x.frame = on ? (x.frame | side) : (x.frame & ~side); });
    });
  connect(frameWidth_, &QDoubleSpinBox::valueChanged, this,
          [this](double v) { editObject(QString(), [v](ReportObject &x) { x.frameWidth = v; }); });
  connect(formatKind_, &QComboBox::currentIndexChanged, this, [this](int i) {
    editObject(QString(), [i](ReportObject &x) {
      x.format.kind = DisplayFormat::Kind(i);
      // A pattern is filled in only when it is empty: 数字 gets 0.00, 日期 gets yyyy-MM-dd and 无 stays
      // empty. An existing pattern is kept when the kind changes.
      if (x.format.pattern.isEmpty())
        x.format.pattern = i == 1 ? QStringLiteral("0.00") : i == 2 ? QStringLiteral("yyyy-MM-dd") : QString();
    });
  });
  connect(formatPattern_, &QLineEdit::editingFinished, this, [this] {
    const QString p = formatPattern_->text();
    editObject(QString(), [p](ReportObject &x) { x.format.pattern = p; });
  });
  connect(barcodeType_, &QComboBox::currentTextChanged, this,
          [this](const QString &t) { editObject(QString(), [t](ReportObject &x) { x.barcodeType = t; }); });

  // Band and page.
  connect(bandHeight_, &QDoubleSpinBox::valueChanged, this, [this](double v) {
    // These band handlers call editBand directly instead of going through editObject, so they
    // check loading_ themselves.
    if (!loading_ && doc_.editBand([v](ReportBand &b) { b.height = v; })) documentChanged();
  });
  connect(bandKind_, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (loading_) return;
    // When the kind is refused, refreshPanel puts the band's current kind back into the combo.
    if (doc_.setBandKind(BandKind(i)))
      documentChanged();
    else
      refreshPanel();  // a page holds one band of each kind
  });
  for (int i = 0; i < 4; ++i)
    connect(background_[i], &QDoubleSpinBox::valueChanged, this, [this, i](double v) {
      // Without a background image the boxes are disabled, and any value change is ignored.
      if (loading_ || doc_.page().background.isEmpty()) return;
      if (doc_.editPage([i, v](ReportPage &p) {
            QRectF &r = p.backgroundRect;
            if (i == 0)
              r.moveLeft(v);
            else if (i == 1)
              r.moveTop(v);
            else if (i == 2)
              r.setWidth(v);
            else
              r.setHeight(v);
          }))
        documentChanged();
    });
  connect(rowsPerPage_, &QSpinBox::valueChanged, this, [this](int v) {
    if (!loading_ && doc_.editBand([v](ReportBand &b) { b.rowsPerPage = v; })) documentChanged();
  });
  auto pageEdit = [this] {
    if (loading_) return;
    // Reads all seven page widgets together, so changing one box writes every page setting from
    // the panel. documentChanged runs whatever editPage returns.
    doc_.editPage([this](ReportPage &p) {
      p.paperWidth = paperWidth_->value();
      p.paperHeight = paperHeight_->value();
      p.landscape = orientation_->currentIndex() == 1;
      p.marginLeft = margins_[0]->value();
      p.marginTop = margins_[1]->value();
      p.marginRight = margins_[2]->value();
      p.marginBottom = margins_[3]->value();
    });
    documentChanged();
  };
  for (QDoubleSpinBox *s : {paperWidth_, paperHeight_, margins_[0], margins_[1], margins_[2], margins_[3]})
    connect(s, &QDoubleSpinBox::valueChanged, this, pageEdit);
  connect(orientation_, &QComboBox::currentIndexChanged, this, pageEdit);
}

// Lighter than documentChanged: it repaints the canvas and updates undo, redo and the modified
// mark, but does not refresh the panel, so the field being typed in keeps its text and cursor. It
// does nothing while refreshPanel fills the widgets.
template <typename F>
void ReportDesignerDialog::editObject(const QString &key, F change) {
  if (loading_) return;
  if (doc_.editSelected(change, key)) {
    canvas_->update();
    undo_->setEnabled(doc_.canUndo());
    redo_->setEnabled(doc_.canRedo());
    setWindowModified(true);
  }
}

bool ReportDesignerDialog::openFile(const QString &path, QString *error) {
  if (!doc_.load(path, error)) return false;
  setWindowTitle(QStringLiteral("报表设计 - %1[*]").arg(QFileInfo(path).fileName()));
  // Calls setZoom with the zoom the canvas already has, so the canvas applies it again to the
  // loaded document.
  canvas_->setZoom(canvas_->zoom());
  refreshPanel();
  return true;
}

void ReportDesignerDialog::documentChanged() {
  // The scroll area does not resize its widget, so after every change the canvas is resized to its
  // new sizeHint, for example when a band or page grows.
  canvas_->updateGeometry();
  canvas_->resize(canvas_->sizeHint());
  canvas_->update();
  // The mark comes from doc_.isModified instead of being set to true.
  setWindowModified(doc_.isModified());
  refreshPanel();
}

void ReportDesignerDialog::refreshPanel() {
  // Each widget write below fires its change signal, and loading_ keeps those handlers from
  // editing doc_ until it is cleared at the end.
  loading_ = true;
  const ReportObject *o = doc_.currentObject();
  const ReportBand *b = doc_.currentBand();
  objectBox_->setEnabled(o != nullptr);
  bandBox_->setEnabled(b != nullptr);
  if (o) {
    // Written only when different, because setText would move the cursor of a field being typed
    // in.
    if (name_->text() != o->name) name_->setText(o->name);
    // The box shows plain field names; it is left alone while what it
    // holds is what is stored, so typing keeps its cursor.
    if (StoredText(text_->toPlainText()) != o->text) text_->setPlainText(DisplayText(o->text));
    left_->setValue(o->rect.left());
    top_->setValue(o->rect.top());
    width_->setValue(o->rect.width());
    height_->setValue(o->rect.height());
    fontFamily_->setCurrentText(o->font.family);
    fontSize_->setValue(o->font.pointSize);
    bold_->setChecked(o->font.bold);
    italic_->setChecked(o->font.italic);
    underline_->setChecked(o->font.underline);
    wrap_->setChecked(o->wordWrap);
    fit_->setCurrentIndex(int(o->fit));
    minFontSize_->setValue(o->minFontSize);
    // Fit applies only to memos; the minimum font size applies only to a memo set to shrink.
    fit_->setEnabled(o->kind == ObjectKind::Memo);
    minFontSize_->setEnabled(o->kind == ObjectKind::Memo && o->fit == TextFit::Shrink);
    visible_->setChecked(o->visible);
    halign_->setCurrentIndex(int(o->halign));
    valign_->setCurrentIndex(int(o->valign));
    // The masked bit is tested as a bool: 1 checks left and 8 checks bottom.
    for (int i = 0; i < 4; ++i) frame_[i]->setChecked(o->frame & (1 << i));
    frameWidth_->setValue(o->frameWidth);
    formatKind_->setCurrentIndex(int(o->format.kind));
    formatPattern_->setText(o->format.pattern);
    barcodeType_->setCurrentText(o->barcodeType);
    const bool textual = o->kind == ObjectKind::Memo || o->kind == ObjectKind::Barcode;
    text_->setEnabled(textual);
    fields_->setEnabled(textual);
    barcodeType_->setEnabled(o->kind == ObjectKind::Barcode);
  } else {
    // With no object, the other object widgets keep their last values but are disabled along with
    // the group.
    name_->clear();
    text_->clear();
  }
  if (b) {
    bandName_->setText(QStringLiteral("%1（%2）").arg(b->name, BandKindName(b->kind)));
    bandHeight_->setValue(b->height);
    rowsPerPage_->setValue(b->rowsPerPage);
    // Rows per page can be edited only on a detail data band.
    rowsPerPage_->setEnabled(b->kind == BandKind::DetailData);
    bandKind_->setCurrentIndex(int(b->kind));
  } else {
    bandName_->clear();
  }
  const ReportPage &p = doc_.page();
  paperWidth_->setValue(p.paperWidth);
  paperHeight_->setValue(p.paperHeight);
  orientation_->setCurrentIndex(p.landscape ? 1 : 0);
  const double m[4] = {p.marginLeft, p.marginTop, p.marginRight, p.marginBottom};
  for (int i = 0; i < 4; ++i) margins_[i]->setValue(m[i]);
  const double bg[4] = {p.backgroundRect.left(), p.backgroundRect.top(), p.backgroundRect.width(),
                        p.backgroundRect.height()};
  for (int i = 0; i < 4; ++i) {
    background_[i]->setValue(bg[i]);
    background_[i]->setEnabled(!p.background.isEmpty());
  }
  while (pages_->count() > doc_.pageCount()) pages_->removeTab(pages_->count() - 1);
  while (pages_->count() < doc_.pageCount()) pages_->addTab(QString());
  // Tabs are added or removed to match pageCount and then renamed by position, so after page 2 of
  // 3 is deleted the last tab reads 第2页.
  for (int i = 0; i < pages_->count(); ++i) pages_->setTabText(i, QStringLiteral("第%1页").arg(i + 1));
  // setCurrentIndex emits currentChanged, which the tab handler ignores because loading_ is still
  // set.
  pages_->setCurrentIndex(doc_.currentPage());
  // The delete button is disabled on the last remaining page.
  deletePage_->setEnabled(doc_.pageCount() > 1);
  undo_->setEnabled(doc_.canUndo());
  redo_->setEnabled(doc_.canRedo());
  loading_ = false;
}

void ReportDesignerDialog::chooseBackground() {
  const QString file =
      ChooseOpenFile(this, QStringLiteral("选择扫描底图"), QStringLiteral("图片 (*.png *.jpg *.jpeg *.bmp)"));
  if (file.isEmpty()) return;
  const QImage image(file);
  if (image.isNull()) {
    ShowHint(QStringLiteral("无法读取图片文件！"));
    return;
  }
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  // A scan of the whole form covers the paper; move and scale it to fit.
  if (doc_.editPage([&png](ReportPage &p) {
        p.background = png;
        // The scan first covers the whole page, from 0,0 to the page's width and height; the
        // background boxes then move and scale it.
        p.backgroundRect = QRectF(0, 0, p.width(), p.height());
      }))
    documentChanged();
}

bool ReportDesignerDialog::selectObject(const QString &name) {
  // Selecting does not modify the document, so only the panel and the canvas are refreshed.
  const bool found = doc_.selectByName(name);
  refreshPanel();
  canvas_->update();
  return found;
}

void ReportDesignerDialog::insertField(const QString &item) {
  if (!doc_.currentObject()) return;
  // The expression is inserted in brackets and converted with DisplayText to the form the box
  // shows; the box's textChanged handler then stores it.
  text_->insertPlainText(DisplayText(QStringLiteral("[%1]").arg(item)));
  text_->setFocus();
}

bool ReportDesignerDialog::saveFile() {
  QString error;
  if (!doc_.save(&error)) {
    ShowMessage(MsgKind::Error, QStringLiteral("提示"), error);
    return false;
  }
  setWindowModified(false);
  return true;
}

void ReportDesignerDialog::previewSample() {
  ReportEngine engine;
  // Previews the template as it is now in the designer, possibly unsaved, filled with
  // SampleReceipt's header and lines instead of a real receipt.
  engine.setTemplate(doc_.report());
  // The amount unit is read from the current settings each time the lambda runs.
  InstallReceiptFunctions(engine, nullptr, [] { return CurrentSettings().amtunit; });
  DataSet header, lines;
  SampleReceipt(5, &header, &lines);
  engine.setDataSet(header);
  engine.setDataSet(lines);
  engine.prepare();
  ReportPreviewDialog preview(engine.prepared(), this);
  preview.exec();
}

void ReportDesignerDialog::reject() {
  if (doc_.isModified()) {
    // Cancel keeps the dialog open, Yes closes it only after a successful save, and No closes it
    // and drops the changes.
    const MsgAnswer a = AskYesNoCancel(QStringLiteral("当前数据已更改，是否保存？"));
    if (a == MsgAnswer::Cancel) return;
    if (a == MsgAnswer::Yes && !saveFile()) return;
  }
  QDialog::reject();
}

// Returns false only when the file can't be loaded, after showing the error. Otherwise it returns
// true once the modal designer closes, saved or not.
bool DesignReportFile(const QString &path, QWidget *parent) {
  ReportDesignerDialog designer(parent);
  QString error;
  if (!designer.openFile(path, &error)) {
    ShowMessage(MsgKind::Error, QStringLiteral("提示"), error);
    return false;
  }
  designer.exec();
  return true;
}
