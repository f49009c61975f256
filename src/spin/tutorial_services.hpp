#pragma once

namespace slots {

struct SpinServices;

// The machine's first-time tutorials and its rating request: the guide character on the machine's
// scene, the win-line and free-cash tutorials on the global overlay, and the rating popup once a day.
// The machine sets the tutorials' flags itself; these only show them.
void fillTutorialServices(SpinServices& services);

}  // namespace slots
