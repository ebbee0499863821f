#pragma once
// Installed g_config rows: the column sets of every configurable grid.
#include <QSqlDatabase>
#include <QString>

bool InsertGridSeedRows(QSqlDatabase db, QString *error);
