#pragma once
// The report designer: edits one template file and saves it back to the
// same file. Opened modally from the print style list.
#include <QDialog>

#include "printing/report/designdocument.h"

class DesignCanvas;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabBar;

class ReportDesignerDialog : public QDialog {
  Q_OBJECT
 public:
  explicit ReportDesignerDialog(QWidget *parent = nullptr);

  // Loads the template; false with a message in *error for a missing or
  // damaged file (the designer then must not be shown).
  bool openFile(const QString &path, QString *error);
  report::DesignDocument &document() { return doc_; }
  DesignCanvas *canvas() const { return canvas_; }
  // Saves to the file; a failure is shown, never reported as success.
  bool saveFile();
  // Selects an object by name as a click on it would.
  bool selectObject(const QString &name);
  // Inserts "[<item>]" at the text cursor of the memo text, a field by its
  // plain name (the template gets the whole expression).
  void insertField(const QString &item);

 public slots:
  void reject() override;  // asks to save unsaved changes

 private:
  void buildPanel(QWidget *panel);
  void refreshPanel();
  void documentChanged();
  void previewSample();
  void chooseBackground();
  template <typename F>
  void editObject(const QString &key, F change);

  report::DesignDocument doc_;
  DesignCanvas *canvas_ = nullptr;
  bool loading_ = false;
  QPushButton *undo_ = nullptr, *redo_ = nullptr;
  QTabBar *pages_ = nullptr;
  QPushButton *deletePage_ = nullptr;
  QGroupBox *objectBox_ = nullptr, *bandBox_ = nullptr;
  QLineEdit *name_ = nullptr;
  QPlainTextEdit *text_ = nullptr;
  QListWidget *fields_ = nullptr;
  QDoubleSpinBox *left_ = nullptr, *top_ = nullptr, *width_ = nullptr, *height_ = nullptr;
  QFontComboBox *fontFamily_ = nullptr;
  QDoubleSpinBox *fontSize_ = nullptr;
  QComboBox *fit_ = nullptr;
  QDoubleSpinBox *minFontSize_ = nullptr;
  QCheckBox *bold_ = nullptr, *italic_ = nullptr, *underline_ = nullptr, *wrap_ = nullptr, *visible_ = nullptr;
  QComboBox *halign_ = nullptr, *valign_ = nullptr, *formatKind_ = nullptr, *barcodeType_ = nullptr;
  QLineEdit *formatPattern_ = nullptr;
  QCheckBox *frame_[4] = {};
  QDoubleSpinBox *frameWidth_ = nullptr;
  QLabel *bandName_ = nullptr;
  QDoubleSpinBox *bandHeight_ = nullptr;
  QSpinBox *rowsPerPage_ = nullptr;
  QDoubleSpinBox *paperWidth_ = nullptr, *paperHeight_ = nullptr;
  QComboBox *orientation_ = nullptr;
  QDoubleSpinBox *margins_[4] = {};
  QComboBox *grid_ = nullptr;
  QComboBox *newBandKind_ = nullptr, *bandKind_ = nullptr;
  QDoubleSpinBox *background_[4] = {};
};

// Opens the designer modally on a template file. A missing or damaged file
// is reported and the designer is not opened; returns false then.
bool DesignReportFile(const QString &path, QWidget *parent);
