/*
 * Implements the template model's lookups and the conversions between band or object kinds and the
 * names stored in template files. Kind names come from two tables indexed by the enum value, so
 * each table must list its names in enum declaration order.
 */
#include "printing/report/reportmodel.h"

#include <QStringList>

namespace report {

namespace {
const char *const kBandNames[] = {"ReportTitle", "PageHeader", "MasterData", "DetailData",
                                  "Child",       "Summary",    "PageFooter"};
const char *const kObjectNames[] = {"Memo", "Line", "Rect", "Picture", "Barcode"};
}  // namespace

const ReportBand *ReportPage::band(BandKind kind) const {
  for (const ReportBand &b : bands)
    if (b.kind == kind) return &b;
  return nullptr;
}

// Searches page by page, band by band, object by object, and returns the first name match ignoring
// letter case, so with duplicate names the earliest object wins.
ReportObject *ReportTemplate::findObject(const QString &name) {
  for (ReportPage &p : pages)
    for (ReportBand &b : p.bands)
      for (ReportObject &o : b.objects)
        if (o.name.compare(name, Qt::CaseInsensitive) == 0) return &o;
  return nullptr;
}

const ReportObject *ReportTemplate::findObject(const QString &name) const {
  return const_cast<ReportTemplate *>(this)->findObject(name);
}

QStringList ReportTemplate::names() const {
  QStringList out;
  for (const ReportPage &p : pages) {
    out << p.name;
    for (const ReportBand &b : p.bands) {
      out << b.name;
      for (const ReportObject &o : b.objects) out << o.name;
    }
  }
  return out;
}

// Tries prefix1, prefix2, … and returns the first not used by any page, band or object, compared
// without case; e.g. with Memo1 and memo2 in use, prefix Memo gives Memo3.
QString ReportTemplate::uniqueName(const QString &prefix) const {
  const QStringList used = names();
  for (int i = 1;; ++i) {
    const QString candidate = prefix + QString::number(i);
    if (!used.contains(candidate, Qt::CaseInsensitive)) return candidate;
  }
}

QString BandKindName(BandKind kind) { return QString::fromLatin1(kBandNames[int(kind)]); }

// Matching is exact and case-sensitive; the bound 7 equals the number of BandKind values and of
// kBandNames entries.
bool BandKindFromName(const QString &name, BandKind *kind) {
  for (int i = 0; i < 7; ++i)
    if (name == QLatin1String(kBandNames[i])) {
      *kind = BandKind(i);
      return true;
    }
  return false;
}

QString ObjectKindName(ObjectKind kind) { return QString::fromLatin1(kObjectNames[int(kind)]); }

bool ObjectKindFromName(const QString &name, ObjectKind *kind) {
  for (int i = 0; i < 5; ++i)
    if (name == QLatin1String(kObjectNames[i])) {
      *kind = ObjectKind(i);
      return true;
    }
  return false;
}

// The stacking order is the enum declaration order itself, so reordering BandKind changes the
// order of bands.
int BandOrder(BandKind kind) { return int(kind); }

}  // namespace report
