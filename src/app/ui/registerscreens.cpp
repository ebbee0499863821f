#include "app/ui/registerscreens.h"

// Each area adds its registration call here.
void RegisterAllScreens() {
}
