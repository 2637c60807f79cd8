#pragma once
// Text helpers shared by the whole program: replacement, cutting, trimming and
// the small string tests that the windows and page builders use.
//
// Every search is case-sensitive and finds the leftmost match at or after its
// start. Texts are UTF-8; searches compare bytes, which is exact for exact
// substrings.
#include <string>
#include <string_view>

namespace varnel {

// Replaces every occurrence of `find` in `text`. The search resumes directly
// after the inserted replacement, so a replacement that contains the search
// text is not replaced again, and adjacent matches are all replaced. An empty
// search text changes nothing.
void ReplaceAll(std::string& text, std::string_view find, std::string_view replacement);

// Replaces in place, all occurrences or the first `maxCount`. Searching goes
// on after the inserted replacement, so it always ends, and with an empty
// replacement a match that begins where the removed text stood is found too
// ("Z8D_Z8D_Bowl" without "Z8D_" is "Bowl").
void ReplaceInPlace(std::string& text, std::string_view find, std::string_view replacement,
                    int maxCount = 0);

// The text before the first "-" (a model number without its colour suffix);
// the whole text when it holds no "-".
std::string TextBeforeDash(std::string_view text);

// Splits an address into host, path (up to and including its last "/") and
// file name. The host is taken when the address holds "//" or begins with
// "ftp." or "www." (in any letter case).
void SplitURL(std::string_view address, std::string& host, std::string& path, std::string& fileName);

// Blanks removed at both ends, at the start, at the end (blanks only, as the
// program has always trimmed).
std::string Trim(std::string_view text);
std::string LTrim(std::string_view text);
std::string RTrim(std::string_view text);

// ASCII upper and lower case; other characters are left as they are.
std::string UCase(std::string_view text);
std::string LCase(std::string_view text);

// True when both texts are the same, letter case aside, by the one rule of
// the whole program: the databases' (db::EqualsFolded: ASCII and Latin-1
// letters in UTF-8). Names of settings, files, categories and item types are
// compared with it.
bool EqualsNoCase(std::string_view a, std::string_view b);
// The text with its letters in lower case by that same rule (other bytes as
// they are; the length never changes).
std::string FoldedText(std::string_view text);
// True when `part` stands in `text`, letter case aside (the same rule).
bool ContainsNoCase(std::string_view text, std::string_view part);

// True when the text is empty or only blanks.
bool IsTextBoxEmpty(std::string_view text);

// Percent-encodes every byte of `text` other than ASCII letters, digits, "-._~" and the
// characters of `alsoKept`, as "%" and two upper-case hex digits ("a b" becomes "a%20b").
std::string PercentEncode(std::string_view text, std::string_view alsoKept = {});

// True when `text` begins / ends with `part`.
// The year of a date written with two digits: 00 to 29 are 2000 to 2029, 30
// to 99 are 1930 to 1999 (a longer year stands as written).
int WindowedYear(int year);

bool StartsWith(std::string_view text, std::string_view part);
bool EndsWith(std::string_view text, std::string_view part);

// The text as it stands when it has at most `maxBytes` bytes; else its first
// bytes up to a UTF-8 character's start within `maxBytes`, followed by "...".
std::string CutText(std::string_view text, std::size_t maxBytes);

// The text with its line breaks as the screen shows them: CR LF and a lone CR
// become LF (the program's messages and captions break lines as "\r\n" and
// "\r\r").
std::string ShownLineBreaks(std::string_view text);

}  // namespace varnel
