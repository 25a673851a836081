// GET and PUT of variables' bytes, FIELD buffers, BSAVE and BLOAD.
#pragma once
#include "runtime/base/types.h"

struct vxs;

// The bytes that one GET or PUT moves. Generated code allocates exactly 12 bytes.
struct __attribute__((packed)) byte_element_struct {
  uint64 address;
  int32 length;
};
static_assert(sizeof(byte_element_struct) == 12, "generated code allocates 12-byte records");

byte_element_struct *byte_element(uint64 address, int32 length, byte_element_struct *record);
byte_element_struct *byte_element_alloc(uint64 address, int32 length);

void sub_get(int32 file_number, int64 position, byte_element_struct *element, int32 passed);
void sub_put(int32 file_number, int64 position, byte_element_struct *element, int32 passed);
void sub_get2(int32 file_number, int64 position, vxs *destination, int32 passed);
void sub_put2(int32 file_number, int64 position, byte_element_struct *element, int32 passed);

void sub_bsave(vxs *name, int32 offset, int32 length);
void sub_bload(vxs *name, int32 offset, int32 passed);
void file_bsave_bytes(const uint8 *name, int64 name_length, int32 offset, int32 length);
void file_bload_bytes(const uint8 *name, int64 name_length, int32 offset, int32 passed);

// A FIELD tie of a string to a slice of a RANDOM file's record buffer.
struct field_binding {
  int32 binding_file_number;
  uint64 binding_serial;
  int64 binding_width;
  int64 binding_offset;
};

void field_new(int32 file_number);
void field_add(vxs *s, int64 width);
void field_refresh(int32 file_number);
void field_update(vxs *s);
void field_free(vxs *s);
void field_get(int32 file_number, int64 record, int32 passed);
void field_put(int32 file_number, int64 record, int32 passed);
