/*
 * The owner is built on the first call, so start-up code can bind work to it at once.
 */
#include "platform/core/owner.hpp"

namespace slots {

Owner& processOwner() {
    static Owner owner;
    return owner;
}

}  // namespace slots
