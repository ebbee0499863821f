#pragma once
// The tool bar's pictures, drawn by the program itself.
#include <QIcon>
#include <QString>

// Picture of the command with that caption; a plain symbol for unknown ones.
QIcon ToolIcon(const QString &command);
