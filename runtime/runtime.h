// Everything a built program sees of the runtime: the public headers of its subsystems.
#pragma once
#include "runtime/core/core.h"
#include "runtime/screen/screen.h"
#include "runtime/io/io.h"
#include "runtime/platform/platform.h"
#include "runtime/generated_locals.h"
