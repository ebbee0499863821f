#pragma once
void RegisterReceiptsScreens();
