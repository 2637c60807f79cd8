// The description index's format: the kept file written, read and checked.
#include <cstring>

#include "indexes/DescriptionIndex.h"
#include "indexes/KeptLayout.h"

namespace varnel {

namespace {

// A run of texts whose ends are checked: each end at or after the one before, the last the
// characters' size.
bool EndsHold(const std::uint64_t* ends, std::uint64_t count, std::uint64_t size) {
    // With count zero, last stays 0, so an empty run holds only over no characters.
    std::uint64_t last = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        if (ends[i] < last) return false;
        last = ends[i];
    }
    // Ends are where each text stops: {3, 3, 7} over 7 characters holds, with the second text
    // empty, while {3, 2, 7}, or {3, 5} over 7, fail.
    return last == size;
}

}  // namespace

std::string DescriptionIndex::Serialize(const Items& items, const std::string& key) {
    ByteWriter out;
    // Parse passes its own key to ReadKeptHead and gives no items when the head is not taken.
    WriteKeptHead(out, kKeptMagic, kKeptFormat, key);
    // The arrays start on a multiple of 8 bytes, so that a mapped file reads them in place: the
    // 8-byte arrays first, then the 4-byte ones, then the bytes.
    PadKept(out, 8);
    // valueEnds holds running ends, so the last item's end is the count of all value entries: ends
    // {2, 2, 5} give 5.
    const std::uint64_t entries = items.count == 0 ? 0 : items.valueEnds[items.count - 1];
    // Empty arrays write nothing, so their pointers are never read.
    auto raw = [&](const void* data, std::size_t size) {
        if (size > 0) out.Raw(data, size);
    };
    // Eight counts and the plainOrder flag, each 8 bytes, in the order Parse reads them back.
    for (std::uint64_t n : {std::uint64_t{items.count}, std::uint64_t{items.texts.count}, items.texts.Size(),
                            std::uint64_t{items.pictures.count}, items.pictures.Size(),
                            std::uint64_t{items.values.count}, items.values.Size(), entries,
                            std::uint64_t{items.plainOrder ? 1u : 0u}})
        out.U64(n);
    // The arrays follow in the order Parse expects. After the padded head, each 8-byte array has a
    // size that is a multiple of 8, so all keep 8-byte alignment, and the 4-byte arrays that
    // follow keep 4.
    raw(items.ids, items.count * sizeof(long long));
    raw(items.order, items.count * sizeof(long long));
    raw(items.valueEnds, items.count * sizeof(std::uint64_t));
    raw(items.texts.ends, items.texts.count * sizeof(std::uint64_t));
    raw(items.pictures.ends, items.pictures.count * sizeof(std::uint64_t));
    raw(items.values.ends, items.values.count * sizeof(std::uint64_t));
    raw(items.text, items.count * sizeof(std::uint32_t));
    raw(items.picture, items.count * sizeof(std::uint32_t));
    raw(items.value, static_cast<std::size_t>(entries) * sizeof(std::uint32_t));
    raw(items.kind, items.count);
    raw(items.texts.chars, static_cast<std::size_t>(items.texts.Size()));
    raw(items.pictures.chars, static_cast<std::size_t>(items.pictures.Size()));
    raw(items.values.chars, static_cast<std::size_t>(items.values.Size()));
    return std::move(out.bytes());
}

std::optional<DescriptionIndex::Items> DescriptionIndex::Parse(std::string_view bytes, const std::string& key,
                                                               std::shared_ptr<const void> holder) {
    ByteReader in(bytes);
    // A head not taken, or a pad not skipped, gives no items.
    if (!ReadKeptHead(in, kKeptMagic, kKeptFormat, key) || !SkipKeptPad(in, bytes, 8)) return std::nullopt;
    const std::uint64_t count = in.U64();
    const std::uint64_t texts = in.U64(), textChars = in.U64();
    const std::uint64_t pictures = in.U64(), pictureChars = in.U64();
    const std::uint64_t values = in.U64(), valueChars = in.U64();
    const std::uint64_t entries = in.U64();
    const std::uint64_t plainOrder = in.U64();
    // Each array is a view into bytes, sized by the counts read above.
    const std::string_view ids = in.Raw(count, sizeof(long long));
    const std::string_view order = in.Raw(count, sizeof(long long));
    const std::string_view valueEnds = in.Raw(count, sizeof(std::uint64_t));
    const std::string_view textEnds = in.Raw(texts, sizeof(std::uint64_t));
    const std::string_view pictureEnds = in.Raw(pictures, sizeof(std::uint64_t));
    const std::string_view valueTextEnds = in.Raw(values, sizeof(std::uint64_t));
    const std::string_view text = in.Raw(count, sizeof(std::uint32_t));
    const std::string_view picture = in.Raw(count, sizeof(std::uint32_t));
    const std::string_view value = in.Raw(entries, sizeof(std::uint32_t));
    const std::string_view kind = in.Raw(count, 1);
    const std::string_view textText = in.Raw(textChars, 1);
    const std::string_view pictureText = in.Raw(pictureChars, 1);
    const std::string_view valueText = in.Raw(valueChars, 1);
    // Bytes left over reject the file, as does a flag other than 0 or 1.
    if (!in.AtEnd() || plainOrder > 1) return std::nullopt;
    // The numbers index 32-bit arrays; the 8-byte arrays stand on a multiple of 8.
    if (texts > kNoPicture || pictures >= kNoPicture || values > kNoPicture) return std::nullopt;
    // Only ids is checked: every array between it and text has a size that is a multiple of 8, so
    // the rest follow on the alignment ids has.
    if (reinterpret_cast<std::uintptr_t>(ids.data()) % alignof(long long) != 0) return std::nullopt;

    // The Items point straight into bytes, so they stay valid only while holder keeps them.
    Items t;
    t.count = static_cast<std::size_t>(count);
    t.ids = reinterpret_cast<const long long*>(ids.data());
    t.order = reinterpret_cast<const long long*>(order.data());
    t.valueEnds = reinterpret_cast<const std::uint64_t*>(valueEnds.data());
    t.text = reinterpret_cast<const std::uint32_t*>(text.data());
    t.picture = reinterpret_cast<const std::uint32_t*>(picture.data());
    t.value = reinterpret_cast<const std::uint32_t*>(value.data());
    t.kind = reinterpret_cast<const std::uint8_t*>(kind.data());
    t.texts = {static_cast<std::size_t>(texts), reinterpret_cast<const std::uint64_t*>(textEnds.data()),
               textText.data()};
    t.pictures = {static_cast<std::size_t>(pictures), reinterpret_cast<const std::uint64_t*>(pictureEnds.data()),
                  pictureText.data()};
    t.values = {static_cast<std::size_t>(values), reinterpret_cast<const std::uint64_t*>(valueTextEnds.data()),
                valueText.data()};
    t.plainOrder = plainOrder == 1;

    // Every text inside its characters, in order; every number of an item inside what it
    // numbers; ids rising; each item's values inside the values, in order.
    if (!EndsHold(t.texts.ends, texts, textChars) || !EndsHold(t.pictures.ends, pictures, pictureChars) ||
        !EndsHold(t.values.ends, values, valueChars) || !EndsHold(t.valueEnds, count, entries))
        return std::nullopt;
    for (std::size_t i = 0; i < t.count; ++i) {
        // Strictly rising ids also reject a repeated id.
        if (i > 0 && t.ids[i] <= t.ids[i - 1]) return std::nullopt;
        // kNoPicture is the only picture number allowed at or past pictures.
        if (t.text[i] >= texts || (t.picture[i] >= pictures && t.picture[i] != kNoPicture)) return std::nullopt;
        // kind may carry only the product and keyworded bits.
        if (t.kind[i] & ~(kProduct | kKeyworded)) return std::nullopt;
    }
    // A value number at or past the values' count would read outside their ends.
    for (std::uint64_t k = 0; k < entries; ++k)
        if (t.value[k] >= values) return std::nullopt;
    // storage keeps holder alive as long as the Items, since every pointer above points into
    // bytes.
    t.storage = std::move(holder);
    return t;
}

}  // namespace varnel
