#pragma once
// Brings the program's current window to the front: the window waiting for
// an answer (the login or unlock dialog) when there is one, else the main
// window; a minimised window is restored first. Asked for by a second start.
void BringProgramToFront();
