#pragma once
// The 数据导入 command.
void RegisterImportScreens();
