#pragma once
// The link protocol between the catalogue's pages and the main window.
//
// Every action a page offers is an ordinary link whose target is a pseudo
// address: a key word, one blank (often written "%20") and an argument, such
// as "SKEY 1234". The browser resolves it against the page's base (the data
// folder's www folder) and hands it to the dispatcher decoded:
// "file:///…/www/SKEY 1234". The dispatcher removes the folder's file URL
// (SplitFolderAddress), finds the key word right after a path separator
// (KeyWord) and runs the key's builder, which takes its argument as the text
// after the first occurrence of its key.
#include <string>
#include <string_view>

namespace varnel {

// Fixed phrases that stand anywhere in an address.
inline constexpr std::string_view kAddToProjectPhrase = "KEY ADDPROJ";
inline constexpr std::string_view kViewProjectPhrase = "KEY VIEWPROJ";
inline constexpr std::string_view kGoBackPhrase = "KEY GOBACK";
inline constexpr std::string_view kLookupPhrase = "LOOKUP";
inline constexpr std::string_view kNotAvailablePhrase = "INFO NA";
// The last path segment of the exit link.
inline constexpr std::string_view kExitLink = "Exit";
// The in-page jump that marks a colour view.
inline constexpr std::string_view kViewColorMark = "#ViewColor";

// Tokens inside link arguments.
inline constexpr std::string_view kNoImageCategory = "NOIMAGENEC";     // a missing category
inline constexpr std::string_view kNotProductSelection = "NOTPRODSEL"; // an option naming no selection
inline constexpr std::string_view kDesignSeparator = " #%DG=";         // CFDKEY: number, design title
inline constexpr std::string_view kCategoryOpen = "!!!";               // OKEY: the category part
inline constexpr std::string_view kCategoryClose = "^^^";
inline constexpr std::string_view kFieldOpen = "##";                   // LKEY list fields
inline constexpr std::string_view kFieldClose = "||";
inline constexpr std::string_view kCategoryPresent = "ProdCatPresent";
inline constexpr std::string_view kGroupIdField = "GID=";
inline constexpr std::string_view kSuffixOpen = "$$$";
inline constexpr std::string_view kSuffixClose = "@@@";

// The key word of an address: the text after the last `separator` (or, when none
// stands before the mark, the last `otherSeparator`) that stands before the first
// `mark`, through that mark. Empty when the address has no mark or no
// separator before it. The first separator is preferred even when the second
// stands nearer: "D:\cd\www/SKEY 12" gives "www/SKEY". Positions count in the
// text as given; the scan starts at its length without trailing and leading
// blanks.
std::string GetStrFragFromRight(const std::string& text, const std::string& separator,
                                const std::string& mark, const std::string& otherSeparator = "");

// The key word as the dispatcher finds it: GetStrFragFromRight with "\",
// "KEY" and "/".
std::string KeyWord(const std::string& address);

// The argument of a product link, read from the address with every "/"
// removed: the trimmed text after the first "SKEY", else "TKEY", else "GKEY",
// "ZKEY", "OXXKEY" (these three only when the key does not open the address
// as given); else the whole address without its "/".
std::string GetNavKeyValue(std::string_view address);

// The text after the first occurrence of `key`, blanks removed at both ends;
// "" when the text does not hold the key.
std::string TextAfterKey(std::string_view text, std::string_view key);

// Decodes every valid %XX escape (UTF-8 bytes stay as they are); an invalid
// escape stays as written.
std::string PercentDecode(std::string_view text);

// An address split at the folder it lies in.
struct FolderAddress {
    enum class Folder { None, Data, Install };
    Folder folder = Folder::None;
    // The path inside the folder, from the "/" after the folder's URL on
    // ("/www/SKEY 1234"); "" for Folder::None.
    std::string path;
};

// Splits a decoded address at the data or install folder (the longer folder
// wins when one lies inside the other). Only file addresses under one of the
// two folders have a folder; anything else (a web site, another folder) has
// none.
FolderAddress SplitFolderAddress(const std::string& address, const std::string& dataFolder,
                                 const std::string& installFolder);

}  // namespace varnel
