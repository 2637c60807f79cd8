/*
 * Cuts navigation keys and folder-relative paths out of the addresses that pages link to. KeyWord
 * builds on GetStrFragFromRight, GetNavKeyValue on TextAfterKey, and SplitFolderAddress on
 * FolderPrefix and Under. PercentDecode is separate and turns %XX escapes back into bytes. Every
 * function works on its arguments alone.
 */
#include "contracts/LinkProtocol.h"

#include "app/Settings.h"
#include "toolbox/Text.h"

namespace varnel {

std::string GetStrFragFromRight(const std::string& text, const std::string& separator,
                                const std::string& mark, const std::string& otherSeparator) {
    // Positions below are 1-based, as the procedure has always counted them.
    const std::size_t found = text.find(mark);
    // p is the 1-based position of the mark, or 0 when the mark is absent; since a separator must
    // stand before p, a missing mark always answers "".
    const std::size_t p = found == std::string::npos ? 0 : found + 1;
    const std::size_t n = Trim(text).size();

    auto scan = [&](const std::string& sep) -> std::size_t {
        if (sep.empty()) return 0;
        for (std::size_t i = n; i >= 1; --i) {
            // The scan runs from the right, so the last separator before the mark wins.
            if (i < p && text.compare(i - 1, sep.size(), sep) == 0) return i;
        }
        return 0;
    };
    std::size_t i = scan(separator);
    if (i == 0) i = scan(otherSeparator);
    if (i == 0) return {};
    // Example KeyWord("a\\bKEY"): the mark is at 1-based position 4 and the backslash at 2, so i
    // is 2, q is 3 and the result is "bKEY", which runs from after the separator through the end
    // of the mark.
    const std::size_t q = text.find(mark, i - 1);
    if (q == std::string::npos) return {};
    const std::size_t last = q + mark.size();  // 0-based end, exclusive
    return text.substr(i, last - i);
}

std::string KeyWord(const std::string& address) { return GetStrFragFromRight(address, "\\", "KEY", "/"); }

std::string TextAfterKey(std::string_view text, std::string_view key) {
    const std::size_t at = text.find(key);
    if (at == std::string_view::npos) return {};
    return Trim(text.substr(at + key.size()));
}

std::string GetNavKeyValue(std::string_view given) {
    std::string address(given);
    // Slashes are dropped before the search, so "/SKEY/12" answers "12".
    ReplaceAll(address, "/", "");
    for (std::string_view key : {"SKEY", "TKEY"}) {
        if (address.find(key) != std::string::npos) return TextAfterKey(address, key);
    }
    // These three count only where something stands before them in the
    // address as given (a product number could begin with their letters).
    for (std::string_view key : {"GKEY", "ZKEY", "OXXKEY"}) {
        // This check uses the address as given, so "/GKEY5" answers "5" while "GKEY5" comes back
        // whole.
        const std::size_t at = given.find(key);
        if (at != std::string_view::npos && at >= 1) return TextAfterKey(address, key);
    }
    return address;
}

std::string PercentDecode(std::string_view text) {
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An escape needs two more characters; an incomplete or non-hex one such as "%4" or "%zz"
        // is copied unchanged.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int hi = hex(text[i + 1]);
            const int lo = hex(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

namespace {

// The decoded file address of a folder: "file://" and the folder path
// without its trailing separator ("" for an unusable folder).
std::string FolderPrefix(const std::string& folder) {
    std::string f = WithoutTrailingSeparator(Trim(folder));
    // A relative or blank folder yields an empty prefix, which Under never matches.
    if (f.empty() || f.front() != '/') return {};
    if (f == "/") f.clear();
    return "file://" + f;
}

// True when `address` lies under the folder whose prefix is given; `rest`
// receives the path from the separator on.
bool Under(const std::string& address, const std::string& prefix, std::string& rest) {
    if (prefix.empty() || address.size() <= prefix.size()) return false;
    // Requiring "/" right after the prefix keeps "/data2/x" from matching the folder "/data". An
    // address equal to the prefix was already rejected above.
    if (address.compare(0, prefix.size(), prefix) != 0 || address[prefix.size()] != '/') return false;
    rest = address.substr(prefix.size());
    return true;
}

}  // namespace

FolderAddress SplitFolderAddress(const std::string& address, const std::string& dataFolder,
                                 const std::string& installFolder) {
    const std::string data = FolderPrefix(dataFolder);
    const std::string install = FolderPrefix(installFolder);
    struct Candidate {
        FolderAddress::Folder folder;
        const std::string* prefix;
    };
    Candidate order[2] = {{FolderAddress::Folder::Data, &data}, {FolderAddress::Folder::Install, &install}};
    if (install.size() > data.size()) std::swap(order[0], order[1]);
    FolderAddress result;
    for (const Candidate& c : order) {
        std::string rest;
        if (Under(address, *c.prefix, rest)) {
            result.folder = c.folder;
            result.path = rest;
            return result;
        }
    }
    // When neither folder holds the address, the result is left as FolderAddress's default.
    return result;
}

}  // namespace varnel
