#pragma once

namespace slots {

// Reports the player's country and language to analytics, once the analytics services are ready.
class LocationHelper {
  public:
    static void detectCountry();
};

}  // namespace slots
