#pragma once
// Creates and shows the main window after a successful login.
class QWidget;
QWidget *CreateMainWindow();
