#pragma once
// Qt's own texts (file, print and page-setup dialogs, colour picker, the
// standard buttons, edit-box context menus) in Chinese, from the translations
// Qt installs (Debian: qt6-translations-l10n).
class QCoreApplication;

// Installs the zh_CN catalogue of Qt into app; false when none is found
// (then Qt's texts stay English and nothing else changes).
bool InstallQtChineseTranslations(QCoreApplication &app);
