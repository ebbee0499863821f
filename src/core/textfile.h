#pragma once
// Reads a small text file written by hand: UTF-8 (with or without a byte
// order mark), or GBK when the bytes are not valid UTF-8.
#include <QString>

// False with a reason in *error (file missing, unreadable, too large).
bool ReadTextFile(const QString &path, QString *text, QString *error);
