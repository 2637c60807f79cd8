/*
 * Writes and checks the parts every kept file shares: the head (magic, format number, whole key)
 * and the zero padding before an aligned list. A reader must call ReadKeptHead and SkipKeptPad at
 * the same points where the writer called WriteKeptHead and PadKept, so that both sides land on
 * the same offsets.
 */
#include "indexes/KeptLayout.h"

#include <algorithm>

namespace varnel {

void WriteKeptHead(ByteWriter& out, std::string_view magic, std::uint32_t format, std::string_view key) {
    out.Raw(magic.data(), magic.size());
    out.U32(format);
    out.Text(key);
}

bool ReadKeptHead(ByteReader& in, std::string_view magic, std::uint32_t format, std::string_view key) {
    return in.Raw(magic.size(), 1) == magic && in.U32() == format && in.Text() == key && in.ok();
}

void PadKept(ByteWriter& out, std::size_t align) {
    static constexpr char kZeros[16] = {};
    // For 13 bytes held and align 8, (8 - 5) % 8 gives 3 zero bytes; for 16 bytes, (8 - 0) % 8
    // gives none.
    out.Raw(kZeros, (align - out.bytes().size() % align) % align);
}

bool SkipKeptPad(ByteReader& in, std::string_view whole, std::size_t align) {
    // The position reached in the file is the number of bytes already read, since `whole` is
    // everything `in` reads.
    const std::size_t at = whole.size() - in.Left();
    const std::string_view pad = in.Raw((align - at % align) % align, 1);
    return in.ok() && std::all_of(pad.begin(), pad.end(), [](char c) { return c == 0; });
}

}  // namespace varnel
