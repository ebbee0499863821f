#include "printing/report/designdocument.h"

#include <algorithm>
#include <cmath>

#include "printing/report/reportxml.h"

namespace report {

namespace {
constexpr int kUndoLimit = 200;
}

bool DesignDocument::load(const QString &path, QString *error) {
  ReportTemplate loaded;
  if (!LoadTemplateFile(path, &loaded, error)) return false;
  path_ = path;
  report_ = loaded;
  band_ = object_ = -1;
  undo_.clear();
  redo_.clear();
  lastKey_.clear();
  modified_ = false;
  return true;
}

bool DesignDocument::save(QString *error) {
  if (!SaveTemplateFile(path_, report_, error)) return false;
  modified_ = false;
  lastKey_.clear();
  return true;
}

const ReportPage &DesignDocument::page() const {
  static const ReportPage empty;
  return report_.pages.isEmpty() ? empty : report_.pages.first();
}

QList<int> DesignDocument::bandOrder() const {
  QList<int> order;
  for (int i = 0; i < page().bands.size(); ++i) order << i;
  std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
    return BandOrder(page().bands[a].kind) < BandOrder(page().bands[b].kind);
  });
  return order;
}

double DesignDocument::snap(double mm) const {
  const double v = std::round(mm / grid_) * grid_;
  return std::round(v * 1000) / 1000;  // no 12.000000001 in the file
}

ReportBand *DesignDocument::band() {
  if (report_.pages.isEmpty() || band_ < 0 || band_ >= report_.pages[0].bands.size()) return nullptr;
  return &report_.pages[0].bands[band_];
}

ReportObject *DesignDocument::object() {
  ReportBand *b = band();
  if (!b || object_ < 0 || object_ >= b->objects.size()) return nullptr;
  return &b->objects[object_];
}

const ReportBand *DesignDocument::currentBand() const { return const_cast<DesignDocument *>(this)->band(); }
const ReportObject *DesignDocument::currentObject() const { return const_cast<DesignDocument *>(this)->object(); }

void DesignDocument::select(int band, int object) {
  band_ = band;
  object_ = object;
  if (!this->band()) band_ = object_ = -1;
  else if (!this->object()) object_ = -1;
  lastKey_.clear();
}

bool DesignDocument::selectByName(const QString &name) {
  const ReportPage &p = page();
  for (int b = 0; b < p.bands.size(); ++b)
    for (int o = 0; o < p.bands[b].objects.size(); ++o)
      if (p.bands[b].objects[o].name.compare(name, Qt::CaseInsensitive) == 0) {
        select(b, o);
        return true;
      }
  return false;
}

void DesignDocument::record(const QString &key) {
  if (key.isEmpty() || key != lastKey_) {
    undo_.append({report_, band_, object_});
    if (undo_.size() > kUndoLimit) undo_.removeFirst();
  }
  redo_.clear();
  lastKey_ = key;
  modified_ = true;
}

bool DesignDocument::moveSelected(double dx, double dy, const QString &key) {
  const ReportObject *o = currentObject();
  if (!o) return false;
  QRectF r = o->rect;
  r.moveTo(r.left() + dx, r.top() + dy);
  return setSelectedRect(r, key, false);
}

bool DesignDocument::resizeSelected(double dw, double dh, const QString &key) {
  const ReportObject *o = currentObject();
  if (!o) return false;
  QRectF r = o->rect;
  r.setWidth(r.width() + dw);
  r.setHeight(r.height() + dh);
  return setSelectedRect(r, key, false);
}

bool DesignDocument::setSelectedRect(const QRectF &rect, const QString &key, bool toGrid) {
  ReportObject *o = object();
  if (!o) return false;
  auto fit = [this, toGrid](double v) { return toGrid ? snap(v) : std::round(v * 1000) / 1000; };
  // A line may be flat in one direction; other objects keep a minimum size.
  const double minSize = o->kind == ObjectKind::Line ? -1e6 : qMin(grid_, 0.5);
  const QRectF r(fit(rect.left()), fit(rect.top()), qMax(minSize, fit(rect.width())), qMax(minSize, fit(rect.height())));
  if (r == o->rect) return false;
  record(key);
  object()->rect = r;
  return true;
}

bool DesignDocument::editSelected(const std::function<void(ReportObject &)> &change, const QString &key) {
  if (!object()) return false;
  ReportObject copy = *object();
  change(copy);
  record(key);
  *object() = copy;
  return true;
}

bool DesignDocument::editBand(const std::function<void(ReportBand &)> &change, const QString &key) {
  if (!band()) return false;
  ReportBand copy = *band();
  change(copy);
  copy.height = qMax(0.0, copy.height);
  record(key);
  *band() = copy;
  return true;
}

bool DesignDocument::editPage(const std::function<void(ReportPage &)> &change, const QString &key) {
  if (report_.pages.isEmpty()) return false;
  ReportPage copy = report_.pages[0];
  change(copy);
  record(key);
  report_.pages[0] = copy;
  return true;
}

bool DesignDocument::addObject(ObjectKind kind) {
  if (report_.pages.isEmpty() || report_.pages[0].bands.isEmpty()) return false;
  int b = band_ >= 0 ? band_ : bandOrder().first();
  ReportObject o;
  o.kind = kind;
  static const char *const prefixes[] = {"Memo", "Line", "Rect", "Picture", "Barcode"};
  o.name = report_.uniqueName(QString::fromLatin1(prefixes[int(kind)]));
  const double height = report_.pages[0].bands[b].height;
  switch (kind) {
    case ObjectKind::Memo: o.rect = QRectF(0, 0, 30, qMin(6.0, qMax(grid_, height))); o.text = QStringLiteral("文本"); break;
    case ObjectKind::Line: o.rect = QRectF(0, 0, 30, 0); break;
    case ObjectKind::Rect: o.rect = QRectF(0, 0, 20, qMin(10.0, qMax(grid_, height))); break;
    case ObjectKind::Picture: o.rect = QRectF(0, 0, 20, qMin(20.0, qMax(grid_, height))); break;
    case ObjectKind::Barcode: o.rect = QRectF(0, 0, 40, qMin(12.0, qMax(grid_, height))); o.text = QStringLiteral("[frxDBDataset1.\"单据编号\"]"); break;
  }
  record(QString());
  report_.pages[0].bands[b].objects << o;
  band_ = b;
  object_ = report_.pages[0].bands[b].objects.size() - 1;
  lastKey_.clear();
  return true;
}

bool DesignDocument::deleteSelected() {
  if (!object()) return false;
  record(QString());
  report_.pages[0].bands[band_].objects.removeAt(object_);
  object_ = -1;
  lastKey_.clear();
  return true;
}

bool DesignDocument::undo() {
  if (undo_.isEmpty()) return false;
  redo_.append({report_, band_, object_});
  const State s = undo_.takeLast();
  report_ = s.report;
  select(s.band, s.object);
  modified_ = true;
  return true;
}

bool DesignDocument::redo() {
  if (redo_.isEmpty()) return false;
  undo_.append({report_, band_, object_});
  const State s = redo_.takeLast();
  report_ = s.report;
  select(s.band, s.object);
  modified_ = true;
  return true;
}

}  // namespace report
