#pragma once
// Where the program keeps its files.
//
// Started from a folder that holds its files beside the executable (the build
// folder, an unpacked copy): that folder, as always. Installed (executable in
// <prefix>/bin, the files it ships in <prefix>/share/hotelreceipt): a data
// folder of the system user, created on first start with the shipped files
// copied in, because the installed folders are not the user's to write.
#include <QString>

struct ProgramFolders {
  QString dataFolder;    // becomes the program directory (appPath)
  QString shippedFiles;  // the installed files; empty when not installed
  bool installed() const { return !shippedFiles.isEmpty(); }
};

// The user's data folder of an installed program: ~/.local/share/hotelreceipt.
QString UserDataFolder();

// Decides the layout from the executable's folder.
ProgramFolders FindProgramFolders(const QString &executableFolder, const QString &userDataFolder = UserDataFolder());

// For an installed program: creates the data folder (owner only) and copies
// the shipped files that are missing there. The sample layouts of Print_bak/
// are always refreshed, as a new version may bring new ones. False with the
// reason when the folder cannot be made or a file not copied.
bool PrepareDataFolder(const ProgramFolders &folders, QString *error);
