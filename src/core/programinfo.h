#pragma once
// Fixed facts about the program: its title, data file and edition.

inline constexpr const char *kAppTitle = "岚禾酒店宾馆收据打印软件24.0";
inline constexpr const char *kDataFileName = "zeldata24.0.sqlite";
inline constexpr const char *kEditionName = "客栈版";
// The launcher entry (.desktop file) and AppStream component of the installed program.
inline constexpr const char *kDesktopId = "cn.lanhe.HotelReceipt";
