#pragma once
// The data folder, the install folder and the one path resolver behind every
// file the program opens by a name it was given (by its own code, a database
// row or a link).
//
// Names use "\" or "/" between folders. The resolver turns "\" into "/",
// drops trailing blanks of each name, takes an exact match when there is one
// and otherwise a match that differs only in letter case, one folder level at
// a time. A name that would leave the data or install folder ("..", an
// absolute path, a link that points outside) is refused.
#include <string>
#include <string_view>

#include "app/Settings.h"

namespace varnel {

class Paths {
public:
    explicit Paths(const Settings& settings) : s_(settings) {}

    // The full path to use for a path relative to the data folder: the install
    // folder's copy when it exists, else the data folder's. A leading separator
    // is ignored. When the install folder is empty or is the data folder, the
    // data folder's path is answered without looking. Never fails; a refused
    // name answers "".
    std::string GetFilePath(std::string_view relative) const;

    // The folder the program writes into (generated pages, the project-folder
    // database, downloads): the install folder, or the default install folder
    // when the setting is blank or not an absolute path.
    std::string InstallFolder() const;
    // The data folder as set (no trailing separator).
    const std::string& DataFolder() const { return s_.CDLocPath; }

    // A path under the install folder, for files the program writes: the
    // existing file when one matches in another letter case, else the name as
    // given. Answers "" for a refused name.
    std::string InstallPath(std::string_view relative) const;

    // True when the file can be opened for reading (a folder gives false).
    // The path is cleaned first: blanks around it, one pair of surrounding
    // double quotes and one trailing separator are removed. Under the data or
    // install folder a name in another letter case counts as found.
    bool FileExists(std::string_view path) const;

    // Resolves a path relative to `root` (see above); "" when refused. When
    // nothing matches, the path as spelled (under the root) is answered.
    static std::string Resolve(const std::string& root, std::string_view relative);

private:
    const Settings& s_;
};

// True when `path` names a regular file that can be opened for reading.
bool IsReadableFile(const std::string& path);

// The text with blanks removed at both ends and then one pair of surrounding
// double quotes removed.
std::string StripQuotes(std::string_view text);

// The file address of a folder or file: "file://" and the absolute path,
// percent-encoded as a URL path ("/tmp/my data" -> "file:///tmp/my%20data").
std::string FileUrl(std::string_view absolutePath);

// The absolute path with ".", ".." and symbolic links resolved (as far as the
// path exists; the rest as spelled); "" when it cannot be resolved.
std::string CanonicalPath(const std::string& path);

// True when `path` lies inside `folder` (after resolving "." and "..",
// symbolic links included).
bool IsInsideFolder(const std::string& path, const std::string& folder);

}  // namespace varnel
