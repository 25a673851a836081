// Runtime files and operating-system services: the file table and its Linux layer,
// OPEN, CLOSE and the file queries, sound, input devices, printing and the desktop,
// and bounded reads of media files for the loaders.
// The public face of runtime/io.
#pragma once
#include "runtime/io/file_table.h"
#include "runtime/io/file_os.h"
#include "runtime/io/file_open.h"
#include "runtime/io/number_parse.h"
#include "runtime/io/file_print.h"
#include "runtime/io/get_put.h"
#include "runtime/io/os_services.h"
#include "runtime/io/connections.h"
#include "runtime/io/sound/sound.h"
#include "runtime/io/devices.h"
#include "runtime/io/printing.h"
#include "runtime/io/media_file.h"
