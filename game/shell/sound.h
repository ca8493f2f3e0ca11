// The game's one sound switch rule: off = music and effects at 0.0, on = both at 5.0.
#pragma once

// Flips Sound_int and sets both volumes to match.
void switchSound();
