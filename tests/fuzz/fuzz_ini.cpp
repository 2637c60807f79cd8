// The settings reader and writer. Input: one byte choosing a key, the value
// up to the first NUL, then the file's text. Properties: a value with a line
// break is refused and changes nothing; an accepted value reads back, from
// the written text, as the reader reads that value alone; no other key of
// the file changes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ini/IniFile.h"
#include "toolbox/Text.h"
#include "tests/fuzz/FuzzCheck.h"

using varnel::IniFile;

namespace {

struct Key {
    std::string_view section, key;
};
constexpr Key kKeys[] = {{"Location", "CDLoc"}, {"Location", "HDLoc"}, {"Settings", "ReleaseDate"},
                         {"User_Info", "First"}, {"Settings", "NoBackground"}, {"location", "hdloc"},
                         {"Options", "SystemDB"}, {"A", "B"}};
constexpr std::size_t kKeyCount = sizeof kKeys / sizeof kKeys[0];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const Key& chosen = kKeys[data[0] % kKeyCount];
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t nul = rest.find('\0');
    const std::string_view value = rest.substr(0, nul);
    const std::string_view text = nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);

    const IniFile before = IniFile::Parse(text);
    IniFile after = IniFile::Parse(text);
    const bool set = after.Set(chosen.section, chosen.key, value);
    FUZZ_CHECK(set == !varnel::HoldsLineBreak(value));
    const IniFile reread = IniFile::Parse(after.Text());
    if (!set) {
        FUZZ_CHECK(after.Text() == before.Text());
        return 0;
    }
    // The reader's view of the value on its own line.
    const std::optional<std::string> expected =
        IniFile::Parse("[" + std::string(chosen.section) + "]\n" + std::string(chosen.key) + "=" + std::string(value))
            .Get(chosen.section, chosen.key);
    FUZZ_CHECK(reread.Get(chosen.section, chosen.key) == expected);
    for (const Key& other : kKeys) {
        const bool same = varnel::EqualsNoCase(other.section, chosen.section) && varnel::EqualsNoCase(other.key, chosen.key);
        if (!same) FUZZ_CHECK(reread.Get(other.section, other.key) == before.Get(other.section, other.key));
    }
    return 0;
}
