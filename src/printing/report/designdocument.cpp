/*
 * Keeps the template being edited, the current page, a selection (one current object plus the
 * others in extra_) and a QUndoStack of whole-document snapshots. Every edit calls record() before
 * it writes to report_, so the StepCommand pushed there holds the state from before the change;
 * record() merges back-to-back changes that share a non-empty key into one step. Many edits first
 * build their result on a copy, so that an edit which changes nothing records no step. Loading
 * resets the page, selection, clipboard and history, while saving only clears the modified flag
 * and the merge key.
 */
#include "printing/report/designdocument.h"

#include <QHash>
#include <algorithm>
#include <cmath>

#include "printing/report/reportdata.h"
#include "printing/report/reportxml.h"

namespace report {

namespace {
// Each step keeps whole copies of the template, so the stack drops its oldest steps beyond this
// count.
constexpr int kUndoLimit = 200;
}

DesignDocument::DesignDocument() { history_.setUndoLimit(kUndoLimit); }

bool DesignDocument::load(const QString &path, QString *error) {
  // The file is read into a local template first, so a failed load leaves the open document and
  // its history as they were.
  ReportTemplate loaded;
  if (!LoadTemplateFile(path, &loaded, error)) return false;
  path_ = path;
  report_ = loaded;
  page_ = 0;
  band_ = object_ = -1;
  extra_.clear();
  clipboard_.clear();
  // Steps from the previous template would restore the wrong report, so the history starts empty.
  history_.clear();
  lastKey_.clear();
  modified_ = false;
  return true;
}

// History is kept across a save, and an undo afterwards marks the document modified again.
bool DesignDocument::save(QString *error) {
  if (!SaveTemplateFile(path_, report_, error)) return false;
  modified_ = false;
  lastKey_.clear();
  return true;
}

const ReportPage &DesignDocument::page() const {
  // Returned when page_ is out of range, for example before any template is loaded, so callers can
  // walk its bands without checking.
  static const ReportPage empty;
  return page_ < 0 || page_ >= report_.pages.size() ? empty : report_.pages[page_];
}

bool DesignDocument::setCurrentPage(int index) {
  if (index < 0 || index >= report_.pages.size()) return false;
  if (index == page_) return true;
  page_ = index;
  band_ = object_ = -1;
  extra_.clear();
  // Breaking the merge keeps a drag on one page from merging with a drag on another.
  breakMerge();
  return true;
}

bool DesignDocument::addPage() {
  // At least one page must exist, because the new page copies paper and margins from the current
  // one.
  if (report_.pages.isEmpty()) return false;
  const ReportPage &from = report_.pages[page_];
  ReportPage added;
  added.name = report_.uniqueName(QStringLiteral("Page"));
  added.paperWidth = from.paperWidth;
  added.paperHeight = from.paperHeight;
  added.landscape = from.landscape;
  added.marginLeft = from.marginLeft;
  added.marginTop = from.marginTop;
  added.marginRight = from.marginRight;
  added.marginBottom = from.marginBottom;
  // Recorded before the insert so the step's saved state lacks the new page; the empty key means
  // this step never merges.
  record(QString());
  report_.pages.insert(page_ + 1, added);
  ++page_;
  select(-1);
  return true;
}

bool DesignDocument::deletePage() {
  if (report_.pages.size() < 2) return false;
  record(QString());
  report_.pages.removeAt(page_);
  // Clamping only matters when the last page is removed: deleting index 2 of 3 pages selects index
  // 1, while deleting an earlier page keeps the index, which now holds the following page.
  page_ = qMin(page_, int(report_.pages.size()) - 1);
  select(-1);
  return true;
}

QList<int> DesignDocument::bandOrder() const {
  QList<int> order;
  for (int i = 0; i < page().bands.size(); ++i) order << i;
  // A stable sort keeps bands with the same BandOrder rank in their stored order.
  std::stable_sort(order.begin(), order.end(),
                   [this](int a, int b) { return BandOrder(page().bands[a].kind) < BandOrder(page().bands[b].kind); });
  return order;
}

double DesignDocument::snap(double mm) const {
  // Example with grid 2.5: 6.3 / 2.5 = 2.52, which rounds to 3, giving 7.5.
  const double v = std::round(mm / grid_) * grid_;
  return std::round(v * 1000) / 1000;  // no 12.000000001 in the file
}

ReportBand *DesignDocument::band() {
  // Null when no page is loaded or band_ is -1 or out of range; the pointer points into report_.
  if (report_.pages.isEmpty() || band_ < 0 || band_ >= report_.pages[page_].bands.size()) return nullptr;
  return &report_.pages[page_].bands[band_];
}

ReportObject *DesignDocument::object() {
  ReportBand *b = band();
  if (!b || object_ < 0 || object_ >= b->objects.size()) return nullptr;
  return &b->objects[object_];
}

// Both reuse the non-const lookups, which only read.
const ReportBand *DesignDocument::currentBand() const { return const_cast<DesignDocument *>(this)->band(); }
const ReportObject *DesignDocument::currentObject() const { return const_cast<DesignDocument *>(this)->object(); }

void DesignDocument::select(int band, int object) {
  band_ = band;
  object_ = object;
  extra_.clear();
  // Indexes are checked against the current page: a bad band clears the whole selection, and a
  // good band with a bad object keeps the band selected with no object, as select(2) does.
  if (!this->band())
    band_ = object_ = -1;
  else if (!this->object())
    object_ = -1;
  // Any new selection ends merging, so the next edit starts a new step.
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

// One step of the history. It is pushed just before its change is made, so
// it holds the state before; the state after is taken when it is undone.
class DesignDocument::StepCommand : public QUndoCommand {
 public:
  StepCommand(DesignDocument *doc, State before) : doc_(doc), before_(std::move(before)) {}
  void undo() override {
    // The state after is taken here rather than at push time, because the change and any merged
    // changes happen after the push.
    after_ = doc_->state();
    doc_->restore(before_);
  }
  void redo() override {
    // The push itself: the change is being made by the caller.
    if (pushed_) doc_->restore(after_);
    pushed_ = true;
  }

 private:
  DesignDocument *doc_;
  State before_;
  State after_;
  bool pushed_ = false;
};

void DesignDocument::record(const QString &key) {
  // Changes with the same key in a row stay one step: the first one's
  // command already holds the state before them all.
  if (key.isEmpty() || key != lastKey_ || !history_.canUndo()) history_.push(new StepCommand(this, state()));
  lastKey_ = key;
  modified_ = true;
}

void DesignDocument::restore(const State &s) {
  report_ = s.report;
  page_ = s.page;
  // select() checks the indexes against the restored report and clears extra_, so extra_ has to be
  // set after it.
  select(s.band, s.object);
  extra_ = s.extra;
}

bool DesignDocument::moveSelected(double dx, double dy, const QString &key) {
  // Moves are not snapped; changeSelected only rounds the results to 0.001 mm.
  return changeSelected([dx, dy](const QRectF &r) { return r.translated(dx, dy); }, key);
}

bool DesignDocument::resizeSelected(double dw, double dh, const QString &key) {
  // The top-left corner stays fixed while width and height change.
  return changeSelected(
      [dw, dh](const QRectF &r) { return QRectF(r.left(), r.top(), r.width() + dw, r.height() + dh); }, key);
}

bool DesignDocument::changeSelected(const std::function<QRectF(const QRectF &)> &change, const QString &key) {
  const QList<ObjectRef> refs = selection();
  if (refs.isEmpty()) return false;
  auto exact = [](double v) { return std::round(v * 1000) / 1000; };
  // The whole page is changed on a copy, so no undo step is recorded when nothing moves.
  ReportPage copy = report_.pages[page_];
  bool any = false;
  for (const ObjectRef &ref : refs) {
    ReportObject &o = copy.bands[ref.band].objects[ref.object];
    const QRectF wanted = change(o.rect);
    // Lines may have zero or negative width or height; other objects keep at least min(grid, 0.5):
    // 0.5 mm with a 1 mm grid, 0.2 mm with a 0.2 mm grid.
    const double minSize = o.kind == ObjectKind::Line ? -1e6 : qMin(grid_, 0.5);
    const QRectF r(exact(wanted.left()), exact(wanted.top()), qMax(minSize, exact(wanted.width())),
                   qMax(minSize, exact(wanted.height())));
    if (r != o.rect) any = true;
    o.rect = r;
  }
  // No step is pushed and the modified flag stays as it was when rounding and minimum sizes leave
  // every box unchanged.
  if (!any) return false;
  record(key);
  report_.pages[page_] = copy;
  return true;
}

QList<ObjectRef> DesignDocument::selection() const {
  // The current object comes last; alignSelected aligns the others to it through currentObject().
  QList<ObjectRef> out = extra_;
  if (currentObject()) out << ObjectRef{band_, object_};
  return out;
}

void DesignDocument::toggleSelected(int band, int object) {
  const ObjectRef ref{band, object};
  const ReportPage &p = page();
  // References outside the current page are ignored and leave the merge key as it was.
  if (band < 0 || band >= p.bands.size() || object < 0 || object >= p.bands[band].objects.size()) return;
  lastKey_.clear();
  if (ObjectRef{band_, object_} == ref) {
    // The current object leaves; the one selected before it takes over.
    if (extra_.isEmpty()) {
      object_ = -1;
    } else {
      const ObjectRef last = extra_.takeLast();
      band_ = last.band;
      object_ = last.object;
    }
    return;
  }
  // An object among the extra ones is taken out, and the current object stays current.
  if (extra_.removeAll(ref) > 0) return;
  // Otherwise the current object joins the extra ones and the clicked object becomes current.
  if (currentObject()) extra_ << ObjectRef{band_, object_};
  band_ = band;
  object_ = object;
}

void DesignDocument::setSelection(const QList<ObjectRef> &objects) {
  // Objects are added one by one, so the last in the list ends up as the current object.
  select(-1);
  for (const ObjectRef &ref : objects) toggleSelected(ref.band, ref.object);
}

bool DesignDocument::setSelectedRect(const QRectF &rect, const QString &key, bool toGrid) {
  ReportObject *o = object();
  if (!o) return false;
  // Typed values skip the grid but are still rounded to 0.001 mm.
  auto fit = [this, toGrid](double v) { return toGrid ? snap(v) : std::round(v * 1000) / 1000; };
  // A line may be flat in one direction; other objects keep a minimum size.
  const double minSize = o->kind == ObjectKind::Line ? -1e6 : qMin(grid_, 0.5);
  const QRectF r(fit(rect.left()), fit(rect.top()), qMax(minSize, fit(rect.width())),
                 qMax(minSize, fit(rect.height())));
  // No step is recorded when the snapped box equals the present one.
  if (r == o->rect) return false;
  record(key);
  object()->rect = r;
  return true;
}

bool DesignDocument::editSelected(const std::function<void(ReportObject &)> &change, const QString &key) {
  if (!object()) return false;
  // The change is made on a copy so that the snapshot taken in record() still holds the object as
  // it was.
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
  // A negative band height is stored as 0.
  copy.height = qMax(0.0, copy.height);
  record(key);
  *band() = copy;
  return true;
}

bool DesignDocument::editPage(const std::function<void(ReportPage &)> &change, const QString &key) {
  if (report_.pages.isEmpty()) return false;
  ReportPage copy = report_.pages[page_];
  change(copy);
  record(key);
  report_.pages[page_] = copy;
  return true;
}

bool DesignDocument::addObject(ObjectKind kind) {
  if (report_.pages.isEmpty() || report_.pages[page_].bands.isEmpty()) return false;
  // With no band selected, the object goes into the band stacked first.
  int b = band_ >= 0 ? band_ : bandOrder().first();
  ReportObject o;
  o.kind = kind;
  // Indexed by the ObjectKind value, so the prefix order has to follow the enum order.
  static const char *const prefixes[] = {"Memo", "Line", "Rect", "Picture", "Barcode"};
  o.name = report_.uniqueName(QString::fromLatin1(prefixes[int(kind)]));
  const double height = report_.pages[page_].bands[b].height;
  switch (kind) {
    case ObjectKind::Memo:
      // The height is capped by the band but at least one grid step: a 10 mm band with a 1 mm grid
      // gives 6 mm, and a 0 mm band gives 1 mm.
      o.rect = QRectF(0, 0, 30, qMin(6.0, qMax(grid_, height)));
      o.text = QStringLiteral("文本");
      break;
    case ObjectKind::Line:
      o.rect = QRectF(0, 0, 30, 0);
      break;
    case ObjectKind::Rect:
      o.rect = QRectF(0, 0, 20, qMin(10.0, qMax(grid_, height)));
      break;
    case ObjectKind::Picture:
      o.rect = QRectF(0, 0, 20, qMin(20.0, qMax(grid_, height)));
      break;
    case ObjectKind::Barcode:
      o.rect = QRectF(0, 0, 40, qMin(12.0, qMax(grid_, height)));
      o.text = QStringLiteral("[frxDBDataset1.\"单据编号\"]");
      break;
  }
  record(QString());
  report_.pages[page_].bands[b].objects << o;
  band_ = b;
  object_ = report_.pages[page_].bands[b].objects.size() - 1;
  lastKey_.clear();
  return true;
}

bool DesignDocument::deleteSelected() {
  QList<ObjectRef> refs = selection();
  if (refs.isEmpty()) return false;
  record(QString());
  // Later indexes first, so the earlier ones stay valid.
  std::sort(refs.begin(), refs.end(), [](const ObjectRef &a, const ObjectRef &b) {
    return a.band != b.band ? a.band < b.band : a.object > b.object;
  });
  for (const ObjectRef &ref : refs) report_.pages[page_].bands[ref.band].objects.removeAt(ref.object);
  object_ = -1;
  extra_.clear();
  lastKey_.clear();
  return true;
}

bool DesignDocument::alignSelected(Alignment how) {
  const QList<ObjectRef> refs = selection();
  const bool distribute = how == Alignment::DistributeAcross || how == Alignment::DistributeDown;
  // Aligning needs a reference and one other object; distributing needs two outer objects and at
  // least one between them.
  if (refs.size() < (distribute ? 3 : 2)) return false;
  // Normalized because a line's box may have a negative width or height.
  const QRectF ref = currentObject()->rect.normalized();
  if (!distribute) {
    return changeSelected(
        [how, ref](const QRectF &r) {
          QRectF out = r;
          switch (how) {
            case Alignment::Left:
              out.moveLeft(ref.left());
              break;
            case Alignment::Right:
              // The right edge is lined up using the moved object's own width.
              out.moveLeft(ref.right() - r.width());
              break;
            case Alignment::Top:
              out.moveTop(ref.top());
              break;
            case Alignment::Bottom:
              out.moveTop(ref.bottom() - r.height());
              break;
            case Alignment::SameWidth:
              out.setWidth(ref.width());
              break;
            case Alignment::SameHeight:
              out.setHeight(ref.height());
              break;
            default:
              break;
          }
          return out;
        },
        QString());
  }
  // Equal gaps between the outermost objects, which stay where they are.
  const bool across = how == Alignment::DistributeAcross;
  QList<ObjectRef> order = refs;
  auto rectOf = [this](const ObjectRef &r) { return page().bands[r.band].objects[r.object].rect; };
  std::sort(order.begin(), order.end(), [&](const ObjectRef &a, const ObjectRef &b) {
    return across ? rectOf(a).left() < rectOf(b).left() : rectOf(a).top() < rectOf(b).top();
  });
  double total = 0;
  for (const ObjectRef &r : order) total += across ? rectOf(r).width() : rectOf(r).height();
  const QRectF first = rectOf(order.first()), last = rectOf(order.last());
  const double span = across ? last.right() - first.left() : last.bottom() - first.top();
  // Example across: lefts 0, 10, 40 with widths 5, 5, 10 give span 50, total 20 and gap 15, so the
  // new lefts are 0, 20, 40.
  const double gap = (span - total) / (order.size() - 1);
  // The key stays unique only while a band holds fewer than 100000 objects.
  QHash<int, double> place;  // band * 100000 + object → new left or top
  double at = across ? first.left() : first.top();
  for (const ObjectRef &r : order) {
    place.insert(r.band * 100000 + r.object, at);
    at += (across ? rectOf(r).width() : rectOf(r).height()) + gap;
  }
  ReportPage copy = report_.pages[page_];
  bool any = false;
  for (const ObjectRef &r : order) {
    QRectF &rect = copy.bands[r.band].objects[r.object].rect;
    const QRectF before = rect;
    // New positions are rounded to 0.001 mm, like every other edit.
    const double v = std::round(place.value(r.band * 100000 + r.object) * 1000) / 1000;
    if (across)
      rect.moveLeft(v);
    else
      rect.moveTop(v);
    any = any || rect != before;
  }
  if (!any) return false;
  record(QString());
  report_.pages[page_] = copy;
  return true;
}

bool DesignDocument::copySelected() {
  const QList<ObjectRef> refs = selection();
  if (refs.isEmpty()) return false;
  clipboard_.clear();
  // Objects are copied whole with their band index, so later edits do not change what is pasted.
  for (const ObjectRef &r : refs) clipboard_ << Copied{r.band, page().bands[r.band].objects[r.object]};
  return true;
}

// With a band selected, everything goes into it; otherwise each object returns to the band it was
// copied from.
bool DesignDocument::paste() { return pasteObjects(clipboard_, band_ >= 0); }

bool DesignDocument::duplicateSelected() {
  QList<Copied> copies;
  for (const ObjectRef &r : selection()) copies << Copied{r.band, page().bands[r.band].objects[r.object]};
  // Works on its own list, so the clipboard keeps what was copied before.
  return pasteObjects(copies, false);
}

bool DesignDocument::pasteObjects(const QList<Copied> &objects, bool toCurrentBand) {
  if (objects.isEmpty() || report_.pages.isEmpty() || report_.pages[page_].bands.isEmpty()) return false;
  const int bands = report_.pages[page_].bands.size();
  record(QString());
  QList<ObjectRef> pasted;
  for (const Copied &c : objects) {
    // A band index past this page's band count, as when copied from another page, falls back to
    // the band stacked first.
    const int b = toCurrentBand ? band_ : (c.band < bands ? c.band : bandOrder().first());
    ReportObject o = c.object;
    // Right on top of the original it could not be told apart.
    bool covers = false;
    // The check runs against the target band as it grows, so objects pasted earlier in this loop
    // count too.
    for (const ReportObject &other : report_.pages[page_].bands[b].objects) covers = covers || other.rect == o.rect;
    if (covers) o.rect.translate(grid_, grid_);
    // An object is renamed only when its name is already in use somewhere in the template.
    if (report_.findObject(o.name)) o.name = report_.uniqueName(ObjectKindName(o.kind));
    report_.pages[page_].bands[b].objects << o;
    pasted << ObjectRef{b, int(report_.pages[page_].bands[b].objects.size()) - 1};
  }
  // The pasted objects become the selection, the last one current; this also clears the merge key.
  setSelection(pasted);
  return true;
}

bool DesignDocument::hasBand(BandKind kind) const {
  for (const ReportBand &b : page().bands)
    if (b.kind == kind) return true;
  return false;
}

bool DesignDocument::addBand(BandKind kind) {
  if (report_.pages.isEmpty() || hasBand(kind)) return false;
  ReportBand b;
  b.kind = kind;
  b.name = report_.uniqueName(BandKindName(kind));
  // A master data band starts at 0 mm high, every other kind at 10 mm, and the two data bands get
  // their data set names.
  b.height = kind == BandKind::MasterData ? 0 : 10;
  if (kind == BandKind::MasterData) b.dataSet = QString::fromLatin1(kHeaderDataSet);
  if (kind == BandKind::DetailData) b.dataSet = QString::fromLatin1(kLineDataSet);
  record(QString());
  report_.pages[page_].bands << b;
  select(report_.pages[page_].bands.size() - 1);
  return true;
}

bool DesignDocument::deleteBand() {
  if (!band()) return false;
  record(QString());
  // The band's objects go with it; the selection is cleared because the indexes of later bands
  // shift.
  report_.pages[page_].bands.removeAt(band_);
  select(-1);
  return true;
}

bool DesignDocument::setBandKind(BandKind kind) {
  // Refused when the kind is unchanged or already present on the page, keeping one band of each
  // kind.
  if (!band() || band()->kind == kind || hasBand(kind)) return false;
  record(QString());
  band()->kind = kind;
  // A data set already named on the band is kept.
  if (kind == BandKind::MasterData && band()->dataSet.isEmpty()) band()->dataSet = QString::fromLatin1(kHeaderDataSet);
  if (kind == BandKind::DetailData && band()->dataSet.isEmpty()) band()->dataSet = QString::fromLatin1(kLineDataSet);
  return true;
}

bool DesignDocument::undo() {
  if (!history_.canUndo()) return false;
  history_.undo();
  lastKey_.clear();
  // Undoing marks the document modified even when it returns to the state last saved.
  modified_ = true;
  return true;
}

bool DesignDocument::redo() {
  if (!history_.canRedo()) return false;
  history_.redo();
  lastKey_.clear();
  modified_ = true;
  return true;
}

}  // namespace report
