#pragma once
// The kept indexes: what the program works out once from a catalogue file and
// keeps beside it, in the install folder's "indexes" folder, to spare the
// work at the next opening of the same version of the file. There are three,
// each in three parts: its format (write, read, check), its build (from the
// catalogue's rows, and kept), and its query (what the windows ask of it).
//
//   description  DescriptionIndex.h   every item's joined texts, picture, order, kind and
//                                     keyword values, for the description search; one file
//                                     per catalogue version
//   selector     SelectorIndex.h      one selector category's items and, per attribute
//                                     value, the places of the items that carry it, with the
//                                     items' pictures; one file per category and version
//   cells        PictureCells.h       one keyword group's grid cells and its items in the
//                                     order of the group regrouped by picture; one file per
//                                     group (with or without its group rows) and version
//
// Every kept file is laid out alike (toolbox/KeptFile.h writes and maps it):
//
//   magic      the index's own word, in ASCII, without a length
//   u32        the format's number: a reader refuses another, so a changed layout
//              takes a new number and old files are built anew
//   text       the whole key (u32 length, bytes): the format, the catalogue file and
//              the identity of its version, and the part (category, group) it is of;
//              a reader compares it whole with the key it expects
//   body       the index's own fields, little-endian; a list that is read where it
//              stands (mapped, not copied) begins on a multiple of its item size, zero
//              bytes padding up to it
//   u64        the checksum of everything before it (KeptChecksum)
//
// A kept file is untrusted input: its reader checks every count, size, offset,
// order and number against what is left and what it numbers, and a file with
// one fault is no file (the index is built again and kept anew). A file is
// written whole, once, by whoever built the index; one built from a catalogue
// file that changed meanwhile is not kept.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "toolbox/KeptFile.h"

namespace varnel {

// The head of a kept file: the magic, the format's number and the whole key.
void WriteKeptHead(ByteWriter& out, std::string_view magic, std::uint32_t format, std::string_view key);
// Reads the head; false when it is not that of `magic` in `format` under `key`.
bool ReadKeptHead(ByteReader& in, std::string_view magic, std::uint32_t format, std::string_view key);

// Zero bytes up to the next multiple of `align` of what `out` holds.
void PadKept(ByteWriter& out, std::size_t align);
// Skips the zero bytes PadKept wrote (`whole`: all the bytes `in` reads); false when they are
// not there.
bool SkipKeptPad(ByteReader& in, std::string_view whole, std::size_t align);

}  // namespace varnel
