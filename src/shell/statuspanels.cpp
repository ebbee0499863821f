/*
 * Splits a status bar's width among panels in proportion to their shares, with one last panel of
 * fixed width. A second pass lets each panel short of its text borrow from the others. Example:
 * shares {1, 1}, needed {150, 0}, fixedLast 50, available 250 gives 100 and 100; panel 0 then
 * takes 50 from panel 1, ending 150, 50, 50.
 */
#include "shell/statuspanels.h"

#include <algorithm>
#include <numeric>

QVector<int> StatusPanelWidths(const QVector<double> &shares, const QVector<int> &needed, int fixedLast,
                               int available) {
  const int n = int(shares.size());
  QVector<int> widths(n + 1, 0);
  // The last panel gets fixedLast but never more than what is available; a negative available
  // gives it 0.
  widths[n] = std::min(fixedLast, std::max(0, available));
  const int room = std::max(0, available - widths[n]);
  const double shareSum = std::accumulate(shares.begin(), shares.end(), 0.0);
  // int() truncates, so the shared widths can add up to a few pixels less than room; a zero share
  // sum leaves every panel at 0.
  for (int i = 0; i < n; ++i) widths[i] = shareSum > 0 ? int(room * shares[i] / shareSum) : 0;

  // Panels short of their text take what others can spare (what they have
  // beyond their own text), the largest spare first.
  for (int i = 0; i < n; ++i) {
    // needed.value gives 0 for a panel with no entry.
    int missing = std::max(0, needed.value(i) - widths[i]);
    while (missing > 0) {
      int donor = -1, spare = 0;
      for (int j = 0; j < n; ++j) {
        const int s = widths[j] - std::max(needed.value(j), 0);
        if (j != i && s > spare) {
          donor = j;
          spare = s;
        }
      }
      // With no panel able to spare anything, this panel stays short.
      if (donor < 0) break;
      const int take = std::min(missing, spare);
      widths[donor] -= take;
      widths[i] += take;
      missing -= take;
    }
  }
  return widths;
}
