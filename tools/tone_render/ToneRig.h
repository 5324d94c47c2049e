#pragma once

class HarmosineProcessor;

// Selects a tone as the player selects it (selectTone), so a render does not depend on the
// tone the processor started on; a clean or acoustic part whose rig selectTone leaves on the
// amp road is then put on the clean road.
void applyToneRig (HarmosineProcessor& processor, int tone);
