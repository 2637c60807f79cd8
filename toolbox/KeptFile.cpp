/*
 * Keeps data derived from a catalogue file in files named from hashes of the catalogue path, its
 * current identity and a part text; each file holds a payload followed by an 8-byte checksum.
 * KeptPlace::For fixes the name and the full key for one version of the catalogue file. Map reads
 * the file back through MapKeptFile with the checksum verified, and Write stores bytes only while
 * that version is still current. WriteKeptFile writes through the atomic writer, then removes
 * files of the same kind and catalogue file with another identity. ByteWriter and ByteReader
 * encode payloads as raw integers and length-prefixed texts.
 */
#include "toolbox/KeptFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cstdio>
#include <cstring>

#include "toolbox/AtomicFile.h"

namespace varnel {

// Integers and the checksum are stored as raw memory copies, so the format is little-endian only
// because the machine is.
static_assert(std::endian::native == std::endian::little, "kept files are written in the machine's byte order");

namespace {

std::string Hex(std::uint64_t v) {
    char text[17];
    // The result is always 16 lowercase hex digits, zero padded, so every hash field in a name has
    // the fixed width that WriteKeptFile counts on.
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

// "<kind>-<file hash>-": the start of the names of every kept file of `kind` for one catalogue file.
std::string NamePrefix(std::string_view kind, const std::string& catalogPath) {
    return std::string(kind) + "-" + Hex(HashText(catalogPath)) + "-";
}

}  // namespace

std::string FileIdentity::Text() const {
    return std::to_string(device) + ":" + std::to_string(inode) + "|" + std::to_string(size) + "|" +
           std::to_string(modifiedNs);
}

std::optional<FileIdentity> IdentityOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    FileIdentity id;
    id.device = static_cast<std::uint64_t>(st.st_dev);
    id.inode = static_cast<std::uint64_t>(st.st_ino);
    id.size = static_cast<std::uint64_t>(st.st_size);
    id.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return id;
}

std::uint64_t HashText(std::string_view text) {
    // These are the 64-bit FNV-1a offset basis and prime; an empty text hashes to the basis
    // itself.
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string KeptFilePath(const std::string& folder, std::string_view kind, const std::string& catalogPath,
                         const FileIdentity& identity, std::string_view part) {
    // The result is "<folder>/<kind>-<path hash>-<identity hash>-<part hash>.kept", each hash 16
    // hex digits.
    return folder + "/" + NamePrefix(kind, catalogPath) + Hex(HashText(identity.Text())) + "-" +
           Hex(HashText(part)) + ".kept";
}

bool WriteKeptFile(const std::string& path, std::string_view kind, std::string bytes, bool sync) {
    const std::uint64_t sum = KeptChecksum(bytes);
    // The checksum goes after the payload in native byte order; MapKeptFile reads it back from the
    // last 8 bytes.
    bytes.append(reinterpret_cast<const char*>(&sum), sizeof sum);
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return false;
    const std::string folder = path.substr(0, slash);
    const std::string name = path.substr(slash + 1);
    ::mkdir(folder.c_str(), 0700);
    if (WriteFileAtomically(path, bytes, 0600, sync)) return false;

    // The kept files of the other versions of this catalogue file go: the same kind and
    // file hash, another identity hash.
    const std::size_t identityEnd = name.find('-', kind.size() + 1 + 16 + 1);
    // A name not shaped as KeptFilePath makes it leaves nothing to clean up, but the write itself
    // succeeded.
    if (name.compare(0, kind.size() + 1, std::string(kind) + "-") != 0 || identityEnd == std::string::npos) return true;
    const std::string prefix = name.substr(0, kind.size() + 1 + 16 + 1);
    // prefix selects this kind and catalogue file; version adds the identity hash, so the other
    // parts of the same version are left alone.
    const std::string version = name.substr(0, identityEnd + 1);
    if (DIR* dir = ::opendir(folder.c_str())) {
        const int dirFd = ::dirfd(dir);
        while (const dirent* entry = ::readdir(dir)) {
            const std::string_view other = entry->d_name;
            if (other.substr(0, prefix.size()) != prefix || other.substr(0, version.size()) == version) continue;
            struct stat st {};
            if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
            ::unlinkat(dirFd, entry->d_name, 0);
        }
        ::closedir(dir);
    }
    return true;
}

std::optional<KeptPlace> KeptPlace::For(const std::string& folder, std::string_view kind, std::uint32_t format,
                                        const std::string& catalogPath, const std::string& key) {
    if (folder.empty() || catalogPath.empty()) return std::nullopt;
    const std::optional<FileIdentity> identity = IdentityOf(catalogPath);
    if (!identity) return std::nullopt;
    KeptPlace place;
    place.kind_ = std::string(kind);
    place.catalogPath_ = catalogPath;
    place.identity_ = *identity;
    // The key carries the format, so a format change alters both the file name and the key a
    // parser compares. The name's part hash is taken over this whole key.
    place.key_ = std::to_string(format) + "|" + catalogPath + "|" + identity->Text() + "|" + key;
    place.path_ = KeptFilePath(folder, kind, catalogPath, *identity, place.key_);
    return place;
}

bool KeptPlace::StillCurrent() const {
    const std::optional<FileIdentity> now = IdentityOf(catalogPath_);
    return now && now->Text() == identity_.Text();
}

std::shared_ptr<const KeptMapping> KeptPlace::Map(std::uint64_t maxBytes) const {
    return MapKeptFile(path_, maxBytes, true);
}

bool KeptPlace::Write(std::string bytes) const {
    // Read back only through Map, which verifies the checksum: a file a crash left torn is found
    // damaged and built again, so the write does not wait for the disk.
    return StillCurrent() && WriteKeptFile(path_, kind_, std::move(bytes), false);
}

KeptMapping::~KeptMapping() {
    // mapped_ is the full mapped length, checksum included, not the size that bytes() shows.
    if (mapped_) ::munmap(const_cast<char*>(data_), mapped_);
}

std::shared_ptr<const KeptMapping> MapKeptFile(const std::string& path, std::uint64_t maxBytes, bool verify) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return nullptr;
    struct stat st {};
    // Fewer than 8 bytes cannot hold the checksum; the check also keeps a zero-length mmap from
    // being tried.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) > maxBytes ||
        static_cast<std::uint64_t>(st.st_size) < sizeof(std::uint64_t)) {
        ::close(fd);
        return nullptr;
    }
    const auto size = static_cast<std::size_t>(st.st_size);
    void* at = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    ::close(fd);
    if (at == MAP_FAILED) return nullptr;
    // A 1000-byte file gives 992 payload bytes; its last 8 bytes are the checksum.
    auto mapping = std::make_shared<const KeptMapping>(static_cast<const char*>(at), size - sizeof(std::uint64_t), size);
    if (verify) {
        std::uint64_t sum = 0;
        std::memcpy(&sum, static_cast<const char*>(at) + size - sizeof sum, sizeof sum);
        // Returning here drops the only reference, so the destructor unmaps the damaged file.
        if (KeptChecksum(mapping->bytes()) != sum) return nullptr;
    }
    return mapping;
}

std::uint64_t KeptChecksum(std::string_view bytes) {
    // Four independent lanes of multiply-xor over 8-byte words, folded at the end.
    constexpr std::uint64_t kPrime = 0x9E3779B97F4A7C15ull;
    std::uint64_t lane[4] = {1, 2, 3, 4};
    std::size_t i = 0;
    // Only whole 32-byte blocks go through the lanes. For 70 bytes, two blocks go through the
    // lanes and the 6 tail bytes are mixed one at a time below.
    for (; i + 32 <= bytes.size(); i += 32) {
        for (int k = 0; k < 4; ++k) {
            std::uint64_t w;
            std::memcpy(&w, bytes.data() + i + 8 * static_cast<std::size_t>(k), sizeof w);
            lane[k] = (lane[k] ^ w) * kPrime;
            lane[k] ^= lane[k] >> 29;
        }
    }
    // Seeding with the length tells apart inputs that differ only in trailing zero bytes.
    std::uint64_t h = bytes.size();
    for (; i < bytes.size(); ++i) h = (h ^ static_cast<unsigned char>(bytes[i])) * kPrime;
    for (std::uint64_t l : lane) h = (h ^ l) * kPrime;
    return h ^ (h >> 31);
}

// ---------------------------------------------------------------- writer and reader

void ByteWriter::U32(std::uint32_t v) { Raw(&v, sizeof v); }
void ByteWriter::U64(std::uint64_t v) { Raw(&v, sizeof v); }
void ByteWriter::Text(std::string_view text) {
    U32(static_cast<std::uint32_t>(text.size()));
    Raw(text.data(), text.size());
}

std::string_view ByteReader::Raw(std::uint64_t count, std::size_t itemSize) {
    // Comparing count with size/itemSize avoids overflow in count*itemSize: with 10 bytes left and
    // 4-byte items, 2 fit and 3 fail. An itemSize of 0 is refused before the division.
    if (!ok_ || itemSize == 0 || count > bytes_.size() / itemSize) {
        ok_ = false;
        return {};
    }
    const std::string_view part = bytes_.substr(0, static_cast<std::size_t>(count) * itemSize);
    bytes_.remove_prefix(part.size());
    return part;
}

std::uint32_t ByteReader::U32() {
    std::uint32_t v = 0;
    const std::string_view part = Raw(1, sizeof v);
    if (!part.empty()) std::memcpy(&v, part.data(), sizeof v);
    return v;
}

std::uint64_t ByteReader::U64() {
    std::uint64_t v = 0;
    const std::string_view part = Raw(1, sizeof v);
    if (!part.empty()) std::memcpy(&v, part.data(), sizeof v);
    return v;
}

std::string_view ByteReader::Text() {
    const std::uint32_t size = U32();
    if (!ok_) return {};
    if (size == 0) return {};
    return Raw(size, 1);
}

}  // namespace varnel
