// The contract between the generated statements and the frames that hold them:
// the locals that generated code uses without declaring them. Included by
// runtime.h, so every translation unit of a built program sees it.
#pragma once
#include "runtime/base/base.h"

// Every frame with statements (the main module in the shell, each SUB and
// FUNCTION that the compiler writes) opens with these locals, which the
// statements use as scratch (a string, a number, a file number) and, for the
// string temporaries of a statement, as the mark that vxs_cleanup returns to;
// and the count of the frame's level.
#define ZELV_STATEMENT_LOCALS                                                                                          \
  frame_depth_count frame_level;                                                                                       \
  uint32 vxs_tmp_base = vxs_tmp_list_nexti;                                                                            \
  ZELV_SEGMENT_LOCALS
// The same for a routine whose frame holds nothing outside the stack, whose depth
// the stack it uses bounds instead of the count.
#define ZELV_STACK_FRAME_LOCALS                                                                                        \
  frame_stack_check();                                                                                                 \
  uint32 vxs_tmp_base = vxs_tmp_list_nexti;                                                                            \
  ZELV_SEGMENT_LOCALS
// A segment of a large main module (vxmain_segN) has the same scratch locals, but
// the mark of its string temporaries is the main module's, which it is passed.
#define ZELV_SEGMENT_LOCALS                                                                                            \
  vxs *tvxs;                                                                                                           \
  ptrszint tmp_long;                                                                                                   \
  int32 tmp_fileno;                                                                                                    \
  (void)tvxs, (void)tmp_long, (void)tmp_fileno, (void)vxs_tmp_base
// The COMMON hand-over of CHAIN (chain_common_save and chain_common_restore, with
// the hand-over file's number as FF): the records' tag and sizes, and the same
// scratch string and number.
#define ZELV_CHAIN_LOCALS                                                                                              \
  int32 int32val = 0;                                                                                                  \
  int64 int64val = 0, int64val2 = 0, bytes = 0, bytei = 0;                                                             \
  vxs *tvxs = NULL;                                                                                                    \
  ptrszint tmp_long = 0;                                                                                               \
  (void)int32val, (void)int64val, (void)int64val2, (void)bytes, (void)bytei, (void)tvxs, (void)tmp_long
