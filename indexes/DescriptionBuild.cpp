// The description index's build: the items read from the catalogue, or taken from the kept
// file, and kept.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <limits>
#include <thread>
#include <unordered_map>

#include "db/InParts.h"
#include "indexes/DescriptionIndex.h"
#include "toolbox/KeptFile.h"
#include "toolbox/TextHash.h"

namespace varnel {

namespace {

// The item type of a product, compared as the catalogue's item type column compares (ASCII
// letters in any case).
bool IsProductType(std::string_view type) {
    constexpr std::string_view kProductType = "root/var";
    if (type.size() != kProductType.size()) return false;
    for (std::size_t i = 0; i < type.size(); ++i) {
        char c = type[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kProductType[i]) return false;
    }
    return true;
}



// A run of texts held once each, as they are added.
class DistinctStrings {
public:
    // The number of `text`, added when new.
    std::uint32_t Of(std::string_view text) {
        const auto found = numbers_.find(text);
        if (found != numbers_.end()) return found->second;
        const auto n = static_cast<std::uint32_t>(ends_.size());
        chars_.append(text);
        ends_.push_back(chars_.size());
        numbers_.emplace(std::string(text), n);
        return n;
    }
    std::size_t size() const { return ends_.size(); }
    std::string_view operator[](std::size_t i) const {
        const std::uint64_t begin = i == 0 ? 0 : ends_[i - 1];
        return std::string_view(chars_).substr(begin, ends_[i] - begin);
    }
    std::vector<std::uint64_t>& ends() { return ends_; }
    std::string& chars() { return chars_; }

private:
    TextMap<std::uint32_t> numbers_;
    std::vector<std::uint64_t> ends_;
    std::string chars_;
};

// How many items one statement of the reading reads: at a million items the whole item table
// in one statement takes a fifth of the window's statement limit, a run of these a few
// hundredths; the keyword rows (about ten an item) in shorter runs.
constexpr long kItemsPerStatement = 20000;
constexpr std::size_t kKeywordItemsPerStatement = 5000;
// The items and their keyword rows (ten times as many) are read in parts side by side, each
// through a connection of its own: a part for this many items, at most four, and no more than
// half the machine's cores.
constexpr std::size_t kItemsPerKeywordPart = 50000;
constexpr std::size_t kMostKeywordParts = 4;

// The largest catalogue order that a double (the order the regrouping compares) tells apart
// from its neighbours.
constexpr long long kPlainOrderLimit = 1LL << 53;

// The keyword rows of the items at positions [from, to) of the catalogue's items: for each
// whether it has rows, and its values that are not Null, each once, numbered in the part's own
// `distinct`.
struct KeywordPart {
    std::size_t from = 0, to = 0;
    std::vector<std::uint8_t> keyworded;  // one for each item of the part
    std::vector<std::uint64_t> ends;      // one for each item: where its values end in `values`
    std::vector<std::uint32_t> values;
    DistinctStrings distinct;
};

// Reads `part` through `catalog`, in runs of items (a statement each); `ids` are the items' ids,
// rising. Stops early when `stop()` says so (it is asked every few thousand rows).
template <typename Stop>
void ReadKeywords(const db::Database& catalog, const std::vector<long long>& ids, KeywordPart& part, Stop stop) {
    const std::size_t count = part.to - part.from;
    part.keyworded.assign(count, 0);
    part.ends.reserve(count);
    long seen = 0;
    for (std::size_t from = part.from; from < part.to; from += kKeywordItemsPerStatement) {
        const std::size_t to = std::min(part.to, from + kKeywordItemsPerStatement);
        std::size_t at = from;
        catalog.scan(
            "SELECT ITEM_ID, VALUE FROM KEYWORD_VALUES WHERE ITEM_ID >= ?1 AND ITEM_ID <= ?2 ORDER BY ITEM_ID",
            {ids[from], ids[to - 1]}, [&](const db::RowView& row) {
                if (++seen % 4096 == 0 && stop()) return false;
                // Only a whole number is the id of an item.
                if (!row.isInteger(0)) return true;
                const long long id = row.integer(0);
                while (at < to && ids[at] < id) ++at;
                if (at == to || ids[at] != id) return true;
                // The values of the items before it are complete.
                const std::size_t item = at - part.from;
                while (part.ends.size() < item) part.ends.push_back(part.values.size());
                part.keyworded[item] = 1;
                if (row.isNull(1)) return true;
                const std::uint32_t v = part.distinct.Of(row.text(1));
                const std::size_t begin = part.ends.empty() ? 0 : part.ends.back();
                if (std::find(part.values.begin() + static_cast<std::ptrdiff_t>(begin), part.values.end(), v) ==
                    part.values.end())
                    part.values.push_back(v);
                return true;
            });
        if (stop()) return;
    }
    while (part.ends.size() < count) part.ends.push_back(part.values.size());
}

// How many parts side by side read `items` items: a part for kItemsPerKeywordPart items, at most
// kMostKeywordParts, and no more than half the machine's cores.
std::size_t PartsFor(std::size_t items) {
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    return std::clamp<std::size_t>(
        std::min({(items + kItemsPerKeywordPart - 1) / kItemsPerKeywordPart, cores / 2, kMostKeywordParts}), 1,
        kMostKeywordParts);
}

// The items of one run of ids, from after `after` up to `last`, read in runs of ids that each
// begin after the last id read (a statement each, so no one statement grows with the catalogue).
template <typename Stop>
void ReadItemRange(const db::Database& catalog, long long after, long long last,
                   DescriptionIndex::ItemsBuilder& items, std::vector<long long>& ids, Stop stop) {
    long seen = 0;
    for (long run = kItemsPerStatement; run == kItemsPerStatement && !stop();) {
        run = 0;
        catalog.scan(
            "SELECT ITEM_ID, TITLE_1, TITLE_2, THUMBNAIL_DESC, CAT_ORDER, IMAGE, ITEM_TYPE "
            "FROM ITEM_INFO_ROOT_VAR_GROUP WHERE ITEM_ID > ?1 AND ITEM_ID <= ?2 ORDER BY ITEM_ID LIMIT ?3",
            {after, last, kItemsPerStatement}, [&](const db::RowView& row) {
                if (++seen % 4096 == 0 && stop()) return false;
                // Ids that do not rise (not whole numbers) would begin the same run again.
                const long long id = row.integer(0);
                if (id <= after) {
                    run = 0;
                    return false;
                }
                after = id;
                ++run;
                const long long order = row.isInteger(4) ? row.integer(4) : 0;
                const bool plainOrder = row.isInteger(4) && order <= kPlainOrderLimit && order >= -kPlainOrderLimit;
                std::optional<std::string_view> picture;
                if (!row.isNull(5)) picture = row.text(5);
                items.Add(id, {row.text(1), row.text(2), row.text(3)}, order, plainOrder, picture,
                          row.isNull(5) || row.isText(5), row.isText(6) && IsProductType(row.text(6)));
                ids.push_back(id);
                return true;
            });
    }
}

constexpr std::uint64_t kMaxKeptBytes = std::uint64_t{1} << 36;

}  // namespace

// Reads the items through `catalog` row by row, straight into builders: the item table in runs
// of ids, in parts side by side (each a run of ids of its own), then the keyword rows of runs of
// items, in parts side by side. A part that fails throws its failure here.
bool DescriptionIndex::ReadItems(const db::Database& catalog, Items& out, const std::function<bool()>& cancelled,
                                 bool keywords) {
    out = {};
    std::atomic<bool> stopped = false;
    auto stop = [&] {
        if (!stopped && cancelled()) stopped = true;
        return stopped.load();
    };

    // The ids split into runs of equal width, one a part (the whole range in one part when the
    // ids are not all whole numbers).
    const db::Recordset range =
        catalog.openSnapshot("SELECT count(*), min(ITEM_ID), max(ITEM_ID) FROM ITEM_INFO_ROOT_VAR_GROUP");
    const auto expected = static_cast<std::size_t>(std::max<long long>(0, range.row(0)[0].toInt()));
    const db::Value& low = range.row(0)[1];
    const db::Value& high = range.row(0)[2];
    const bool whole = low.isInteger() && high.isInteger();
    const std::size_t itemParts = whole ? PartsFor(expected) : 1;
    std::vector<long long> bounds(itemParts + 1, std::numeric_limits<long long>::max());
    bounds[0] = std::numeric_limits<long long>::min();
    if (whole) {
        const long long first = low.toInt(), last = high.toInt();
        const auto width = static_cast<unsigned long long>(last) - static_cast<unsigned long long>(first);
        for (std::size_t k = 1; k < itemParts; ++k)
            bounds[k] = static_cast<long long>(static_cast<unsigned long long>(first) - 1 +
                                               static_cast<unsigned long long>(
                                                   static_cast<double>(width) * static_cast<double>(k) /
                                                   static_cast<double>(itemParts)));
    }
    std::vector<ItemsBuilder> itemBuilders(itemParts);
    std::vector<std::vector<long long>> partIds(itemParts);
    db::InParts(catalog, itemParts, stopped, [&](std::size_t k, const db::Database& on) {
        itemBuilders[k].Reserve(expected / itemParts + 1);
        ReadItemRange(on, bounds[k], bounds[k + 1], itemBuilders[k], partIds[k], stop);
    });
    if (stop()) return false;
    ItemsBuilder items;
    items.Reserve(expected);
    std::vector<long long> ids;
    ids.reserve(expected);
    for (std::size_t k = 0; k < itemParts; ++k) {
        items.Append(std::move(itemBuilders[k]));
        ids.insert(ids.end(), partIds[k].begin(), partIds[k].end());
    }
    if (!keywords) {
        out = items.Finish(false);
        return true;
    }

    // The keyword rows in parts.
    const std::size_t partCount = PartsFor(ids.size());
    std::vector<KeywordPart> parts(partCount);
    for (std::size_t k = 0; k < partCount; ++k) {
        parts[k].from = ids.size() * k / partCount;
        parts[k].to = ids.size() * (k + 1) / partCount;
    }
    db::InParts(catalog, partCount, stopped,
            [&](std::size_t k, const db::Database& on) { ReadKeywords(on, ids, parts[k], stop); });
    if (stopped || cancelled()) return false;

    // The parts in turn, their values numbered among all the catalogue's values.
    for (KeywordPart& part : parts) {
        std::vector<std::uint32_t> number(part.distinct.size());
        for (std::size_t v = 0; v < number.size(); ++v) number[v] = items.Value(part.distinct[v]);
        for (std::uint32_t& v : part.values) v = number[v];
        items.Keywords(part.from, part.keyworded, part.ends, part.values);
    }
    out = items.Finish();
    return true;
}

// Where `needle` (two characters or more) first stands in `n` characters at `s`, or null.
// Sixteen places are tried at once on the needle's first and last characters; only where
// both agree is the rest compared.

struct DescriptionIndex::ItemsBuilder::Distinct {
    DistinctStrings texts, pictures, values;
};

void DescriptionIndex::ItemsBuilder::Reserve(std::size_t items) {
    ids_.reserve(items);
    order_.reserve(items);
    text_.reserve(items);
    picture_.reserve(items);
    kind_.reserve(items);
}

void DescriptionIndex::ItemsBuilder::Add(long long id, std::initializer_list<std::string_view> parts, long long order,
                                         bool plainOrder, std::optional<std::string_view> picture, bool plainPicture,
                                         bool product) {
    if (!distinct_) distinct_ = std::make_shared<Distinct>();
    scratch_.clear();
    for (std::string_view part : parts) scratch_.append(part);
    // ASCII letters to lower case: a loop the compiler turns into vector code.
    for (char& c : scratch_) {
        const auto u = static_cast<unsigned char>(c);
        c = static_cast<char>(u | (static_cast<unsigned char>(u - 'A') < 26 ? 0x20 : 0));
    }
    ids_.push_back(id);
    order_.push_back(plainOrder ? order : 0);
    text_.push_back(distinct_->texts.Of(scratch_));
    picture_.push_back(picture ? distinct_->pictures.Of(*picture) : kNoPicture);
    kind_.push_back(product ? kProduct : 0);
    plainOrder_ = plainOrder_ && plainOrder && plainPicture;
}

std::uint32_t DescriptionIndex::ItemsBuilder::Value(std::string_view value) {
    if (!distinct_) distinct_ = std::make_shared<Distinct>();
    return distinct_->values.Of(value);
}

void DescriptionIndex::ItemsBuilder::Keywords(std::size_t from, const std::vector<std::uint8_t>& keyworded,
                                              const std::vector<std::uint64_t>& ends,
                                              const std::vector<std::uint32_t>& values) {
    if (from < valueEnds_.size() || from + keyworded.size() > ids_.size() || ends.size() != keyworded.size()) return;
    while (valueEnds_.size() < from) valueEnds_.push_back(value_.size());
    const std::uint64_t base = value_.size();
    value_.insert(value_.end(), values.begin(), values.end());
    for (std::size_t i = 0; i < keyworded.size(); ++i) {
        valueEnds_.push_back(base + ends[i]);
        if (keyworded[i]) kind_[from + i] |= kKeyworded;
    }
}

void DescriptionIndex::ItemsBuilder::Append(ItemsBuilder&& part) {
    if (!part.distinct_) return;
    if (!distinct_) distinct_ = std::make_shared<Distinct>();
    // The part's texts and pictures numbered among those held.
    std::vector<std::uint32_t> text(part.distinct_->texts.size()), picture(part.distinct_->pictures.size());
    for (std::size_t t = 0; t < text.size(); ++t) text[t] = distinct_->texts.Of(part.distinct_->texts[t]);
    for (std::size_t p = 0; p < picture.size(); ++p) picture[p] = distinct_->pictures.Of(part.distinct_->pictures[p]);
    ids_.insert(ids_.end(), part.ids_.begin(), part.ids_.end());
    order_.insert(order_.end(), part.order_.begin(), part.order_.end());
    kind_.insert(kind_.end(), part.kind_.begin(), part.kind_.end());
    for (std::uint32_t t : part.text_) text_.push_back(text[t]);
    for (std::uint32_t p : part.picture_) picture_.push_back(p == kNoPicture ? kNoPicture : picture[p]);
    plainOrder_ = plainOrder_ && part.plainOrder_;
    part = {};
}

DescriptionIndex::Items DescriptionIndex::ItemsBuilder::Finish(bool keywords) {
    if (!distinct_) distinct_ = std::make_shared<Distinct>();
    while (valueEnds_.size() < ids_.size()) valueEnds_.push_back(value_.size());
    struct Owned {
        std::vector<long long> ids, order;
        std::vector<std::uint32_t> text, picture, value;
        std::vector<std::uint8_t> kind;
        std::vector<std::uint64_t> valueEnds;
        std::shared_ptr<Distinct> distinct;
    };
    auto owned = std::make_shared<Owned>(Owned{std::move(ids_), std::move(order_), std::move(text_),
                                               std::move(picture_), std::move(value_), std::move(kind_),
                                               std::move(valueEnds_), std::move(distinct_)});
    auto strings = [](DistinctStrings& s) {
        return Strings{s.ends().size(), s.ends().data(), s.chars().data()};
    };
    Items items;
    items.count = owned->ids.size();
    items.ids = owned->ids.data();
    items.text = owned->text.data();
    items.picture = owned->picture.data();
    items.order = owned->order.data();
    items.kind = owned->kind.data();
    items.valueEnds = owned->valueEnds.data();
    items.value = owned->value.data();
    items.texts = strings(owned->distinct->texts);
    items.pictures = strings(owned->distinct->pictures);
    items.values = strings(owned->distinct->values);
    items.plainOrder = plainOrder_;
    items.keywords = keywords;
    items.storage = owned;
    *this = {};
    return items;
}

std::string DescriptionIndex::FileState(const std::string& path) {
    std::string key = path;
    for (const std::string& file : {path, path + "-wal"}) {
        struct stat st;
        if (::stat(file.c_str(), &st) != 0) continue;
        key += "|" + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + "|" + std::to_string(st.st_size) +
               "|" + std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
    }
    return key;
}

std::optional<DescriptionIndex::Reading> DescriptionIndex::ReadOrKeep(const db::Database& catalog,
                                                                      const std::string& folder,
                                                                      const std::function<bool()>& cancelled) {
    Reading r;
    r.state = FileState(catalog.path());
    const std::optional<FileIdentity> identity = IdentityOf(catalog.path());
    const std::string whole = std::to_string(kKeptFormat) + "|" + r.state;
    std::string path;
    if (!folder.empty() && identity) {
        path = KeptFilePath(folder, kKeptKind, catalog.path(), *identity, whole);
        if (std::shared_ptr<const KeptMapping> mapped = MapKeptFile(path, kMaxKeptBytes, false)) {
            if (std::optional<Items> items = Parse(mapped->bytes(), whole, mapped)) {
                r.items = std::move(*items);
                r.kept = true;
                return r;
            }
        }
    }
    if (!ReadItems(catalog, r.items, cancelled)) return std::nullopt;
    // A file replaced while it was read gives items of no one state: neither kept nor held.
    if (FileState(catalog.path()) != r.state) return std::nullopt;
    if (!path.empty()) WriteKeptFile(path, kKeptKind, Serialize(r.items, whole));
    return r;
}

}  // namespace varnel
