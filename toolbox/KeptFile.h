#pragma once
// Files the program keeps beside a catalogue file to spare work at the next
// opening (an index built from its rows): one file per version of the
// catalogue file, named after the file and its identity, written whole
// through the atomic writer and read back as untrusted input. A kept file
// whose catalogue file changed (another inode, size or modification time) is
// never found again: its name no longer matches, and the next writing for the
// same catalogue file removes it.
//
// The format is little-endian binary: a reader checks every size and offset
// against what is left and drops the whole file on the first fault.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace varnel {

// What tells one version of a file from another.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;  // modification time in nanoseconds
    // "device:inode|size|ns".
    std::string Text() const;
};

// The identity of the file at `path` as it is now; none when it cannot be read.
std::optional<FileIdentity> IdentityOf(const std::string& path);

// A 64-bit FNV-1a hash, for file names only (never for trust: a kept file
// carries its whole key and is compared on it).
std::uint64_t HashText(std::string_view text);

// Where the kept file of `kind` (a short plain word), catalogue file
// `catalogPath` in version `identity` and part `part` (any text telling the
// files of one version apart) stands inside `folder`.
std::string KeptFilePath(const std::string& folder, std::string_view kind, const std::string& catalogPath,
                         const FileIdentity& identity, std::string_view part);

// Writes `bytes` as the kept file `path` (the folder made when missing, mode
// 0600) followed by their checksum, and removes the kept files of `kind` of
// other versions of the same catalogue file. False when it could not be
// written (the caller goes on without it). `sync` waits for the disk before
// the file takes its name: a reader that does not verify the checksum never
// meets a file a crash left torn.
bool WriteKeptFile(const std::string& path, std::string_view kind, std::string bytes, bool sync = true);

// A kept file mapped into memory, read only, for files too large to copy:
// `data` and `size` are its bytes without the checksum.
class KeptMapping {
public:
    KeptMapping(const char* data, std::size_t size, std::size_t mapped) : data_(data), size_(size), mapped_(mapped) {}
    ~KeptMapping();
    KeptMapping(const KeptMapping&) = delete;
    KeptMapping& operator=(const KeptMapping&) = delete;
    std::string_view bytes() const { return {data_, size_}; }

private:
    const char* data_;
    std::size_t size_;
    std::size_t mapped_;
};

// Maps the kept file `path` read only, never copying it: its bytes without
// the checksum. `verify` checks the checksum too (a pass over every byte: a
// file damaged on the disk). None when it is missing, unreadable, not a
// regular file, larger than `maxBytes` or, verified, damaged. The mapping
// stays valid when the file is replaced or removed meanwhile.
std::shared_ptr<const KeptMapping> MapKeptFile(const std::string& path, std::uint64_t maxBytes, bool verify);

// The kept file of one part of one version of a catalogue file: where it
// stands and the whole key it carries ("<format>|<catalogue path>|<identity>|
// <key>"), compared in full by its reader.
class KeptPlace {
public:
    // The place in `folder` of the kept file of `kind` (a short plain word)
    // in format `format` for the catalogue file `catalogPath` as it is now
    // and the part `key`; none without a folder or when the file's identity
    // cannot be read (the caller then goes without a kept file).
    static std::optional<KeptPlace> For(const std::string& folder, std::string_view kind, std::uint32_t format,
                                        const std::string& catalogPath, const std::string& key);

    const std::string& path() const { return path_; }
    const std::string& key() const { return key_; }
    // The catalogue file is still in the version the place was made for.
    bool StillCurrent() const;
    // The kept bytes, mapped and their checksum verified (as MapKeptFile maps them).
    std::shared_ptr<const KeptMapping> Map(std::uint64_t maxBytes) const;
    // Keeps `bytes` (as WriteKeptFile writes them), unless the catalogue file
    // changed since the place was made: what was built from it is of no version.
    bool Write(std::string bytes) const;

private:
    std::string kind_, catalogPath_, path_, key_;
    FileIdentity identity_;
};

// What the kept file of `place` holds when `parse(bytes, key)` accepts it;
// else (no file, a damaged one, a refused one) `build()`, kept through
// `serialize(value, key)` for the next time. Without a place: `build()`.
// `kept` (when given) says whether the answer came from the kept file.
template <class T, class Parse, class Build, class Serialize>
T KeepOrBuild(const std::optional<KeptPlace>& place, std::uint64_t maxBytes, Parse&& parse, Build&& build,
              Serialize&& serialize, bool* kept = nullptr) {
    if (kept) *kept = false;
    if (!place) return build();
    if (const std::shared_ptr<const KeptMapping> mapped = place->Map(maxBytes)) {
        if (std::optional<T> found = parse(mapped->bytes(), place->key())) {
            if (kept) *kept = true;
            return std::move(*found);
        }
    }
    T built = build();
    place->Write(serialize(static_cast<const T&>(built), place->key()));
    return built;
}

// The checksum of the kept files: 64 bits over the bytes, several lanes at a time.
std::uint64_t KeptChecksum(std::string_view bytes);

// Appends values in the kept files' format.
class ByteWriter {
public:
    void U32(std::uint32_t v);
    void U64(std::uint64_t v);
    void I64(std::int64_t v) { U64(static_cast<std::uint64_t>(v)); }
    // A length (u32) and the bytes.
    void Text(std::string_view text);
    void Raw(const void* data, std::size_t size) { bytes_.append(static_cast<const char*>(data), size); }
    std::string& bytes() { return bytes_; }

private:
    std::string bytes_;
};

// Reads values in the kept files' format. A read past the end (or a length
// larger than what is left) sets the fault and gives zero or empty; once
// faulty it stays so.
class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}
    std::uint32_t U32();
    std::uint64_t U64();
    std::int64_t I64() { return static_cast<std::int64_t>(U64()); }
    std::string_view Text();
    // `count` items of `itemSize` bytes; empty (and faulty) when they are not all there.
    std::string_view Raw(std::uint64_t count, std::size_t itemSize);
    bool ok() const { return ok_; }
    bool AtEnd() const { return ok_ && bytes_.empty(); }
    std::size_t Left() const { return bytes_.size(); }
    void Fail() { ok_ = false; }

private:
    std::string_view bytes_;
    bool ok_ = true;
};

}  // namespace varnel
