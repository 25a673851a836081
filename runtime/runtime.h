// Everything a built program sees of the runtime: the public headers of its subsystems.
#pragma once
#include "runtime/base/base.h"
#include "runtime/input/input.h"
#include "runtime/machine/machine.h"
#include "runtime/lifecycle/lifecycle.h"
#include "runtime/screen/screen.h"
#include "runtime/io/io.h"
#include "runtime/platform/platform.h"
#include "runtime/generated_locals.h"
