#include "ini/IniFile.h"

#include "toolbox/AtomicFile.h"
#include "toolbox/Text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <unordered_map>

namespace varnel {

namespace {

std::string_view TrimWs(std::string_view s) {
    auto ws = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && ws(s.front())) s.remove_prefix(1);
    while (!s.empty() && ws(s.back())) s.remove_suffix(1);
    return s;
}

// "[Name]" -> Name; nothing for other lines.
std::optional<std::string_view> SectionName(std::string_view line) {
    line = TrimWs(line);
    if (line.size() < 2 || line.front() != '[') return std::nullopt;
    const std::size_t close = line.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return TrimWs(line.substr(1, close - 1));
}

// "key=value" -> key; nothing for comments and other lines.
std::optional<std::string_view> KeyName(std::string_view line) {
    const std::string_view t = TrimWs(line);
    if (t.empty() || t.front() == ';' || t.front() == '[') return std::nullopt;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    return TrimWs(line.substr(0, eq));
}

std::string ValueOf(std::string_view line) {
    std::string_view v = TrimWs(line.substr(line.find('=') + 1));
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        v = v.substr(1, v.size() - 2);
    }
    return std::string(v);
}

}  // namespace

IniFile IniFile::Parse(std::string_view text) {
    IniFile ini;
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        text.remove_prefix(kByteOrderMark.size());
        ini.byteOrderMark_ = true;
    }
    const std::size_t firstBreak = text.find('\n');
    ini.crlf_ = firstBreak != std::string_view::npos && firstBreak > 0 && text[firstBreak - 1] == '\r';
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        ini.lines_.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    // A last line without a line end is written with the file's.
    if (ini.crlf_ && !text.empty() && text.back() != '\n' && ini.lines_.back().back() != '\r')
        ini.lines_.back() += '\r';
    return ini;
}

namespace {

class SettingsErrors : public std::error_category {
public:
    const char* name() const noexcept override { return "settings"; }
    std::string message(int) const override {
        static_assert(kMaxSettingsLines == 10000 && kMaxSettingsBytes == 1000000, "the message names the bounds");
        return "it holds more than 10,000 lines or 1 MB, more than a settings file may hold";
    }
};

}  // namespace

std::error_code SettingsTooLarge() {
    static const SettingsErrors category;
    return {1, category};
}

IniFile IniFile::Load(const std::string& path) {
    auto failed = [](std::error_code error) {
        IniFile ini;
        ini.readError_ = error;
        return ini;
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? IniFile{} : failed(std::error_code(errno, std::generic_category()));
    // The reading stops as soon as the text passes the bound: a larger file
    // is refused without being held whole.
    std::string text;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            return failed(std::error_code(error, std::generic_category()));
        }
        text.append(buffer, static_cast<std::size_t>(n));
        if (text.size() > kMaxSettingsBytes) {
            ::close(fd);
            return failed(SettingsTooLarge());
        }
    }
    ::close(fd);
    const std::size_t breaks = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    const std::size_t lines = breaks + (!text.empty() && text.back() != '\n' ? 1 : 0);
    if (lines > kMaxSettingsLines) return failed(SettingsTooLarge());
    return Parse(text);
}

std::optional<std::string> IniFile::Get(std::string_view section, std::string_view key) const {
    // Every section of that name counts; the first value that is not empty
    // wins, else the first (empty) one.
    std::optional<std::string> found;
    bool inSection = false;
    for (const std::string& line : lines_) {
        if (auto name = SectionName(line)) {
            inSection = EqualsNoCase(*name, section);
            continue;
        }
        if (!inSection) continue;
        if (auto k = KeyName(line); k && EqualsNoCase(*k, key)) {
            std::string value = ValueOf(line);
            if (!value.empty()) return value;
            if (!found) found = std::move(value);
        }
    }
    return found;
}

std::vector<IniRepeat> IniFile::Repeats() const {
    // Every section and key is looked up by its folded name, so one pass
    // serves a file of any length.
    std::vector<IniRepeat> sections, keys;
    std::unordered_map<std::string, std::size_t> sectionAt, keyAt;  // folded name -> place in its list
    std::vector<bool> keyHasValue;  // a key's used line holds a value that is not empty
    std::size_t current = 0;        // the section the lines stand in, by its place in `sections`
    std::string currentFolded;      // its folded name and a line break, which never stands in a name
    bool inSection = false;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        if (auto name = SectionName(lines_[i])) {
            currentFolded = FoldedText(*name);
            const auto [at, added] = sectionAt.try_emplace(currentFolded, sections.size());
            if (added) sections.push_back(IniRepeat{std::string(*name), "", {}, 0, ""});
            sections[at->second].lines.push_back(number);
            current = at->second;
            currentFolded += '\n';
            inSection = true;
            continue;
        }
        if (!inSection) continue;
        const auto k = KeyName(lines_[i]);
        if (!k || k->empty()) continue;
        const auto [at, added] = keyAt.try_emplace(currentFolded + FoldedText(*k), keys.size());
        std::string value = ValueOf(lines_[i]);
        if (added) {
            keys.push_back(IniRepeat{sections[current].section, std::string(*k), {}, number, value});
            keyHasValue.push_back(!value.empty());
        } else if (!keyHasValue[at->second] && !value.empty()) {
            keys[at->second].usedLine = number;
            keys[at->second].usedValue = std::move(value);
            keyHasValue[at->second] = true;
        }
        keys[at->second].lines.push_back(number);
    }
    std::vector<IniRepeat> repeats;
    for (std::vector<IniRepeat>* list : {&sections, &keys})
        for (IniRepeat& r : *list)
            if (r.lines.size() > 1) repeats.push_back(std::move(r));
    return repeats;
}

bool IniFile::Set(std::string_view section, std::string_view key, std::string_view value) {
    if (HoldsLineBreak(section) || HoldsLineBreak(key) || HoldsLineBreak(value)) return false;
    const std::string newLine = std::string(key) + "=" + std::string(value);
    // A replaced line keeps its own line end; an added one takes the file's.
    const std::string addedEnd = crlf_ ? "\r" : "";
    const auto endOf = [](const std::string& line) { return !line.empty() && line.back() == '\r' ? "\r" : ""; };
    // The key takes the value wherever it stands in a section of that name,
    // so that no other copy of it reads instead.
    std::size_t firstSection = lines_.size();
    bool inSection = false, written = false;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (auto name = SectionName(lines_[i])) {
            inSection = EqualsNoCase(*name, section);
            if (inSection && firstSection == lines_.size()) firstSection = i;
            continue;
        }
        if (!inSection) continue;
        if (auto k = KeyName(lines_[i]); k && EqualsNoCase(*k, key)) {
            lines_[i] = newLine + endOf(lines_[i]);
            written = true;
        }
    }
    if (written) return true;
    if (firstSection == lines_.size()) {
        if (!lines_.empty() && !TrimWs(lines_.back()).empty()) lines_.push_back(addedEnd);
        lines_.push_back("[" + std::string(section) + "]" + addedEnd);
        lines_.push_back(newLine + addedEnd);
        return true;
    }
    // A new key goes at the end of the first section's keys: before the next
    // section, and before any blank lines that separate it from that section.
    std::size_t lastKey = firstSection;
    for (std::size_t i = firstSection + 1; i < lines_.size() && !SectionName(lines_[i]); ++i)
        if (!TrimWs(lines_[i]).empty()) lastKey = i;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(lastKey + 1), newLine + addedEnd);
    return true;
}

std::string IniFile::Text() const {
    // The mark goes back where it was: the text after it must read the same
    // again (a second mark would otherwise become the first).
    std::string out = byteOrderMark_ ? "\xEF\xBB\xBF" : "";
    for (const std::string& line : lines_) {
        out += line;
        out += '\n';
    }
    return out;
}

bool IniFile::Save(const std::string& path) const { return !Write(path); }

std::error_code IniFile::Write(const std::string& path) const {
    // A file that could not be read is never replaced by what little was.
    if (readError_) return readError_;
    std::error_code ec;
    const std::filesystem::path target(path);
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    return WriteFileAtomically(path, Text(), 0600);
}

bool HoldsLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

std::string GetProfileString(const std::string& file, std::string_view section, std::string_view key,
                             std::string_view defaultValue) {
    if (auto v = IniFile::Load(file).Get(section, key)) return *v;
    return std::string(defaultValue);
}

int ProfileInt(const std::optional<std::string>& v, int defaultValue) {
    if (!v) return defaultValue;
    long value = 0;
    for (char c : *v) {
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
        if (value > SHRT_MAX) return SHRT_MAX;
    }
    return static_cast<int>(value);
}

bool WriteProfileString(const std::string& file, std::string_view section, std::string_view key,
                        std::string_view value) {
    IniFile ini = IniFile::Load(file);
    return ini.Set(section, key, value) && ini.Save(file);
}

}  // namespace varnel
