#pragma once

namespace slots {

// Freed memory in the middle of the heap stays with the process until it is handed back: the
// allocator gives back only the top of its heap on its own, so a long session fills its heap with
// holes (a 10,000-spin run held 164 MiB resident against 121 MiB in use). The window hands the
// free pages back after a frame that drew little: soon after a quiet moment someone asked for
// (a scene changed, pictures were let go), and otherwise every few seconds.
void askHeapTrim();
// Called by the window after each frame with the time it took to draw; whether it trimmed.
bool trimHeapIfDue(double drawSeconds);

}  // namespace slots
