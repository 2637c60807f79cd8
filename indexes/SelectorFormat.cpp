// The selector index's format: the kept file written, read and checked.
#include <cstring>

#include "indexes/KeptLayout.h"
#include "indexes/SelectorIndex.h"
#include "toolbox/Text.h"

namespace varnel {

namespace {

// No category comes near these; a kept file that claims more is damaged.
constexpr std::uint32_t kMaxTypes = 1000;

// The list of `T` that `raw` holds (its bytes aligned for `T`).
template <class T>
std::span<const T> ListOf(std::string_view raw) {
    return {reinterpret_cast<const T*>(raw.data()), raw.size() / sizeof(T)};
}

}  // namespace

std::string SelectorIndex::Serialize(const std::string& key) const {
    ByteWriter out;
    WriteKeptHead(out, kKeptMagic, kKeptFormat, key);
    // The lists of items and places stand aligned in the file, so that an index read from it
    // looks into it as it stands.
    PadKept(out, sizeof(std::int64_t));
    out.U64(items_.size());
    out.Raw(items_.data(), items_.size() * sizeof(std::int64_t));
    out.U32(static_cast<std::uint32_t>(types_.size()));
    for (const TypeEntry& t : types_) {
        out.I64(t.typeId);
        out.U32(static_cast<std::uint32_t>(t.values.size()));
        for (const ValueEntry& v : t.values) {
            out.Text(v.text);
            PadKept(out, sizeof(std::uint32_t));
            out.U64(v.places.size());
            out.Raw(v.places.data(), v.places.size() * sizeof(std::uint32_t));
        }
    }
    out.U32(pictured_ ? 1 : 0);
    if (pictured_) {
        out.U32(static_cast<std::uint32_t>(pictures_.size()));
        for (std::string_view picture : pictures_) out.Text(picture);
        PadKept(out, sizeof(std::uint32_t));
        out.Raw(pictureOf_.data(), pictureOf_.size() * sizeof(std::uint32_t));
    }
    return std::move(out.bytes());
}

std::optional<SelectorIndex> SelectorIndex::Parse(std::string_view bytes, const std::string& key,
                                                  std::shared_ptr<const void> owner) {
    // The lists are looked at where they stand: the bytes must begin aligned for them.
    if (reinterpret_cast<std::uintptr_t>(bytes.data()) % alignof(std::int64_t) != 0) return std::nullopt;
    ByteReader in(bytes);
    if (!ReadKeptHead(in, kKeptMagic, kKeptFormat, key)) return std::nullopt;
    SelectorIndex index;
    if (!SkipKeptPad(in, bytes, sizeof(std::int64_t))) return std::nullopt;
    const std::uint64_t itemCount = in.U64();
    const std::string_view items = in.Raw(itemCount, sizeof(std::int64_t));
    if (!in.ok() || itemCount > UINT32_MAX) return std::nullopt;
    index.items_ = ListOf<std::int64_t>(items);

    const std::uint32_t typeCount = in.U32();
    if (!in.ok() || typeCount > kMaxTypes) return std::nullopt;
    for (std::uint32_t t = 0; t < typeCount; ++t) {
        TypeEntry type;
        type.typeId = in.I64();
        if (index.Type(type.typeId)) return std::nullopt;
        const std::uint32_t valueCount = in.U32();
        // Every value takes at least its text's length, one character and its place count.
        if (!in.ok() || valueCount > bytes.size() / 13) return std::nullopt;
        type.values.reserve(valueCount);
        for (std::uint32_t v = 0; v < valueCount; ++v) {
            ValueEntry value;
            value.text = in.Text();
            value.folded = LCase(value.text);
            if (!SkipKeptPad(in, bytes, sizeof(std::uint32_t))) return std::nullopt;
            const std::uint64_t placeCount = in.U64();
            const std::string_view places = in.Raw(placeCount, sizeof(std::uint32_t));
            if (!in.ok() || value.text.empty() || placeCount == 0 || placeCount > itemCount) return std::nullopt;
            // Values sorted and told apart, places sorted, each once and inside the category.
            if (!type.values.empty() && !(type.values.back().folded < value.folded)) return std::nullopt;
            value.places = ListOf<std::uint32_t>(places);
            for (std::size_t p = 0; p < value.places.size(); ++p)
                if ((p > 0 && value.places[p] <= value.places[p - 1]) || value.places[p] >= itemCount)
                    return std::nullopt;
            type.values.push_back(std::move(value));
        }
        index.types_.push_back(std::move(type));
    }

    // The items' pictures: each a place among the pictures, or none.
    const std::uint32_t pictured = in.U32();
    if (!in.ok() || pictured > 1) return std::nullopt;
    if (pictured == 1) {
        const std::uint32_t pictureCount = in.U32();
        // Every picture is some item's, and takes at least its length.
        if (!in.ok() || pictureCount > itemCount || pictureCount > in.Left() / 4) return std::nullopt;
        index.pictures_.reserve(pictureCount);
        for (std::uint32_t p = 0; p < pictureCount; ++p) index.pictures_.push_back(in.Text());
        if (!SkipKeptPad(in, bytes, sizeof(std::uint32_t))) return std::nullopt;
        const std::string_view pictureOf = in.Raw(itemCount, sizeof(std::uint32_t));
        if (!in.ok()) return std::nullopt;
        index.pictureOf_ = ListOf<std::uint32_t>(pictureOf);
        for (std::uint32_t p : index.pictureOf_)
            if (p >= pictureCount && p != SelectorItems::kNoPicture) return std::nullopt;
        index.pictured_ = true;
    }
    if (!in.AtEnd()) return std::nullopt;
    index.storage_ = std::move(owner);
    return index;
}

}  // namespace varnel
