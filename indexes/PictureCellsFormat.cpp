// The format of a keyword group's kept cells: written, read and checked.
#include "indexes/PictureCellsFormat.h"

#include "indexes/KeptLayout.h"

namespace varnel {

namespace {

// What a kept file says of its group.
constexpr std::uint32_t kWholeGroup = 0;  // regrouped whole (an order that is no whole number)
constexpr std::uint32_t kCells = 1;

}  // namespace

std::string SerializeCells(const std::optional<FoundGroup>& found, const std::string& key) {
    ByteWriter out;
    WriteKeptHead(out, kCellsMagic, kCellsFormat, key);
    out.U32(found ? kCells : kWholeGroup);
    // A group regrouped whole is written as the head and the kind alone; ParseCells accepts
    // kWholeGroup only when nothing follows it.
    if (!found) return std::move(out.bytes());
    // Then the group's item count, the cell count, and 12 bytes per cell: its item as I64 and its
    // size as U32.
    out.U64(found->cells.items);
    out.U64(found->cells.cells.size());
    for (const PictureCell& c : found->cells.cells) {
        out.I64(c.item);
        out.U32(c.size);
    }
    out.U64(found->runs.size());
    for (const FoundGroup::Run& run : found->runs) {
        // The flag is 1 with a picture and 0 without; a run without a picture writes empty text,
        // which ParseCells requires of such a run.
        out.U32(run.picture ? 1 : 0);
        out.Text(run.picture.value_or(std::string_view()));
        out.U64(run.count);
    }
    // Every item's id in the regrouped order, 8 bytes each; FindGroup gives one id per item, so
    // ParseCells reads exactly `cells.items` of them.
    out.Raw(found->ids.data(), found->ids.size() * sizeof(std::int64_t));
    return std::move(out.bytes());
}

std::optional<std::optional<KeptGroup>> ParseCells(std::string_view bytes, const std::string& key,
                                                   std::shared_ptr<const void> owner) {
    ByteReader in(bytes);
    if (!ReadKeptHead(in, kCellsMagic, kCellsFormat, key)) return std::nullopt;
    const std::uint32_t what = in.U32();
    // The outer none means the file is not trusted and the cells are found again; the inner none
    // means the group is regrouped whole.
    if (what == kWholeGroup && in.AtEnd()) return std::optional<KeptGroup>();
    if (what != kCells) return std::nullopt;
    KeptGroup found;
    KeywordGroupCells& cells = found.cells;
    cells.items = in.U64();
    const std::uint64_t count = in.U64();
    // Each cell takes 12 bytes and shows at least one item of the group.
    if (!in.ok() || count > cells.items || count > in.Left() / 12) return std::nullopt;
    cells.cells.reserve(static_cast<std::size_t>(count));
    std::uint64_t shown = 0;
    for (std::uint64_t c = 0; c < count; ++c) {
        PictureCell cell;
        cell.item = in.I64();
        cell.size = in.U32();
        shown += cell.size;
        // Cell sizes may sum to less than the items (with group rows left out), but never to more.
        if (cell.size == 0 || shown > cells.items) return std::nullopt;
        cells.cells.push_back(cell);
    }

    // The runs (each at least 16 bytes and one item) cover the items exactly; then every item's id.
    auto pictures = std::make_shared<KeywordGroupPictures>();
    const std::uint64_t runs = in.U64();
    if (!in.ok() || runs > cells.items || runs > in.Left() / 16) return std::nullopt;
    pictures->runs.reserve(static_cast<std::size_t>(runs));
    std::uint64_t covered = 0;
    for (std::uint64_t r = 0; r < runs; ++r) {
        KeywordGroupPictures::Run run;
        const std::uint32_t hasPicture = in.U32();
        run.picture = in.Text();
        run.count = in.U64();
        run.hasPicture = hasPicture == 1;
        // A run's first index is the sum of the counts before it: runs of 3 and 2 start at 0 and
        // 3.
        run.first = covered;
        // Comparing with `items - covered` keeps `covered` from overflowing.
        if (!in.ok() || hasPicture > 1 || (!run.hasPicture && !run.picture.empty()) || run.count == 0 ||
            run.count > cells.items - covered)
            return std::nullopt;
        covered += run.count;
        pictures->runs.push_back(run);
    }
    if (covered != cells.items) return std::nullopt;
    pictures->ids = in.Raw(cells.items, sizeof(std::int64_t));
    if (!in.AtEnd()) return std::nullopt;
    // The runs' pictures and the ids are views into `bytes`, so the owner must outlive them.
    pictures->bytes = std::move(owner);
    found.pictures = std::move(pictures);
    return std::optional<KeptGroup>(std::move(found));
}

std::optional<KeptPlace> CellsPlace(const db::Database& catalog, const std::string& folder,
                                    const std::string& groupId, bool skipGroupRows) {
    // The suffix keeps the with-group-rows and without-group-rows cells of one group in separate
    // places.
    return KeptPlace::For(folder, kCellsKind, kCellsFormat, catalog.isOpen() ? catalog.path() : std::string(),
                          groupId + (skipGroupRows ? "|without group rows" : "|all"));
}

}  // namespace varnel
