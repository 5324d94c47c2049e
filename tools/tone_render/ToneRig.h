#pragma once

class HarmosineProcessor;

// Sets the processor to a tone's rig as the tone table gives it (the row's columns, then the
// rig its profile document carries; clean and acoustic parts through the clean road) and
// makes it the current tone.
void applyToneRig (HarmosineProcessor& processor, int tone);
