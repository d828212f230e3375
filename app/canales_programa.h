#pragma once

#include "channels/canal.h"

namespace fe {

// The provider channels that this build of the program has; an entry stays null until its channel
// exists, and its invoices are then passed over like those that no rule takes.
Canales canales_programa();

}  // namespace fe
