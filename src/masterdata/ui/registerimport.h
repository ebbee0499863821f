#pragma once
// The 数据导入 command and its tour shots.
void RegisterImportScreens();
