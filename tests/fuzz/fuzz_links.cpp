// The link parser. Input: an address (decoded or not) and two folders, split
// by NULs. Properties: the decoding never grows the text; a split address is
// the folder's file address followed by its path; the key word and the
// argument are parts of the address.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "contracts/LinkProtocol.h"
#include "tests/fuzz/FuzzCheck.h"

using namespace varnel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    std::string parts[3];
    for (std::string& part : parts) {
        const std::size_t nul = in.find('\0');
        part = std::string(in.substr(0, nul));
        in = nul == std::string_view::npos ? std::string_view() : in.substr(nul + 1);
    }
    const std::string address = PercentDecode(parts[0]);
    FUZZ_CHECK(address.size() <= parts[0].size());

    const FolderAddress split = SplitFolderAddress(address, parts[1], parts[2]);
    if (split.folder != FolderAddress::Folder::None) {
        FUZZ_CHECK(!split.path.empty() && split.path.front() == '/');
        FUZZ_CHECK(address.size() > split.path.size());
        FUZZ_CHECK(address.compare(address.size() - split.path.size(), split.path.size(), split.path) == 0);
        FUZZ_CHECK(address.rfind("file://", 0) == 0);
    } else {
        FUZZ_CHECK(split.path.empty());
    }

    const std::string key = KeyWord(address);
    FUZZ_CHECK(key.empty() || address.find(key) != std::string::npos);
    const std::string argument = GetNavKeyValue(address);
    FUZZ_CHECK(argument.size() <= address.size());
    return 0;
}
