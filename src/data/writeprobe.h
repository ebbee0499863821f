#pragma once
// Whether the data file can be written where it is. Tried for real (opening
// the file for writing, creating and removing a file in its folder) rather
// than read from permission bits, so ACLs, read-only mounts and shared
// folders answer truthfully.
#include <QString>

// Empty when the data file (if it exists) and its folder are writable;
// otherwise a message for the operator naming what is read-only and what to do.
QString DataFileWriteProblem(const QString &dataFile);
