#pragma once
// The picture across the top of the login and About windows, drawn here: a
// calm blue gradient with the program name.
#include <QPixmap>
#include <QSize>

QPixmap DrawBanner(const QSize &size);
