#pragma once
// The pictures of category tree nodes: a closed folder, and an open one for
// the selected node (the icon's Selected mode).
#include <QIcon>

QIcon CategoryNodeIcon();
