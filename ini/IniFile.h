#pragma once
// The settings-file reader and writer, with the semantics of Windows profile
// files that the program relies on:
//  - section and key names are compared without regard to letter case;
//  - a section written more than once (an administrator's pasted block
//    after the one the setup wrote) is read as one section: its keys come
//    from every place it stands, and a key written more than once takes its
//    first value that is not empty (or the first one when all are empty);
//  - a value is trimmed of blanks and tabs, and one pair of matching quotes
//    around it is removed when it is read;
//  - writing a key replaces its value in place, at every line where the
//    key stands, so that it reads back as written, and keeps every other line
//    (comments, unknown sections and keys, their order); a missing section is
//    appended, a missing key is added at the end of the first section of its
//    name; no write ever adds a second section of a name;
//  - a missing file reads as empty, and writing creates it; a file that
//    exists but cannot be read makes the read fail (ReadError), and such a
//    reading is never written back over the file;
//  - a UTF-8 byte-order mark at the start of the file is read past, and
//    written back;
//  - every line keeps its own line end (CR LF or LF) when the file is
//    written back; a line the program adds takes the line end of the file's
//    first line;
//  - a file of more than kMaxSettingsLines lines or kMaxSettingsBytes bytes
//    is not read (ReadError: SettingsTooLarge()), so that no file can hold
//    the program at its start;
//  - a value, key or section name holding a line break is refused, so that
//    no value can add lines of its own.
// Every write goes to a temporary file that then replaces the settings file,
// so a failed write never leaves a half-written file. The file is made
// readable by its owner only.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace varnel {

// The most lines and bytes a settings file may hold to be read. The setup
// and the program write a few dozen lines.
inline constexpr std::size_t kMaxSettingsLines = 10000;
inline constexpr std::size_t kMaxSettingsBytes = 1000000;
// The read error of a file over those bounds; its message says so.
std::error_code SettingsTooLarge();

// A section, or a key of a section, that a file names more than once, and
// the lines (counted from 1) where it stands.
struct IniRepeat {
    std::string section;     // as first written
    std::string key;         // as first written; empty when the section itself repeats
    std::vector<int> lines;  // two or more, in file order
    // For a key: the line whose value Get answers (the first that is not
    // empty, else the first) and that value; 0 and "" for a section.
    int usedLine = 0;
    std::string usedValue;
};

class IniFile {
public:
    IniFile() = default;
    // Reads the file at `path`; a missing file gives an empty one. When the
    // file exists but cannot be read, the answer is empty and carries the
    // error (ReadError), and Save refuses to write it.
    static IniFile Load(const std::string& path);
    static IniFile Parse(std::string_view text);

    // The value of a key, or nothing when the section or key is missing.
    std::optional<std::string> Get(std::string_view section, std::string_view key) const;

    // The sections written more than once, then the keys written more than
    // once within a section (its places taken together), each in the order
    // of its first line. One pass over the lines.
    std::vector<IniRepeat> Repeats() const;

    // Why Load could not read the file; no error when it was read or missing.
    std::error_code ReadError() const { return readError_; }

    // Sets a key, adding the section or key when missing. A section, key or
    // value holding CR or LF is refused: nothing changes and the answer is
    // false.
    bool Set(std::string_view section, std::string_view key, std::string_view value);

    // The whole text as a write leaves it: each line with its own line end,
    // the last one ended too.
    std::string Text() const;

    // Writes the file atomically. Answers false when it could not be written;
    // the previous file then stays as it was.
    bool Save(const std::string& path) const;
    // The same, answering the error of the step that failed, or no error.
    std::error_code Write(const std::string& path) const;

private:
    // A line read with CR LF keeps its CR at its end here (every reading
    // trims it as a blank), so that it is written back with it.
    std::vector<std::string> lines_;
    std::error_code readError_;
    bool byteOrderMark_ = false;
    bool crlf_ = false;  // the file's first line ends in CR LF
};

// Whether a text holds a CR or LF, which no settings value may hold.
bool HoldsLineBreak(std::string_view text);

// The profile functions as the program calls them: one read or one write of
// the file per call.

// Text value; `defaultValue` when the key is missing.
std::string GetProfileString(const std::string& file, std::string_view section, std::string_view key,
                             std::string_view defaultValue);

// A value read as an integer: its leading decimal digits (a value that begins
// with anything else reads as 0), clamped to the 16-bit range the settings
// hold; `defaultValue` when there is no value.
int ProfileInt(const std::optional<std::string>& value, int defaultValue);

// Writes one key. Answers false when the file could not be read or written,
// or the value was refused; the file then stays as it was.
bool WriteProfileString(const std::string& file, std::string_view section, std::string_view key,
                        std::string_view value);

}  // namespace varnel
