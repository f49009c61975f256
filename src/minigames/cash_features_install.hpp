#pragma once

namespace slots {

struct SpinServices;

// Connects the cash features to the rest of the game: the cash switch and collect flow for the
// layers below, the cash card, the cash-out screens, the gift box's coin prize. Start-up calls it
// once, before the reward service comes up.
void installCashFeatures();

// The cash collect flow, the cash switch and the super box as a spin calls them.
void fillCashServices(SpinServices& services);

}  // namespace slots
