// Stand-ins for names of other runtime parts that are not built yet; each goes
// when the real one lands.
#pragma once
#include <atomic>
#include "runtime/core/types.h"

#include "runtime/core/thread_flags.h"
#include "runtime/core/events.h"
