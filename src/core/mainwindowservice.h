#pragma once
// What the areas may ask of the main window without knowing its class. The
// main window registers itself while it exists; without one the accessor
// gives null and callers say the function is not available.
#include <QString>

class MainWindowService {
 public:
  // Opens receipt entry when it is not open yet and copies
  // CurrentSession().receiptToCopy into it.
  virtual void CopyReceiptToEntry(bool entryOpen) = 0;
  virtual void SetStatusText(int panel, const QString &text) = 0;  // safe from any thread

 protected:
  ~MainWindowService() = default;
};

MainWindowService *CurrentMainWindowService();
void SetMainWindowService(MainWindowService *service);
