#pragma once
// Pattern matching with the wildcard rules of the original database engine's
// Like operator, whole-string and without regard to letter case:
//   *        any run of characters, also none
//   ?        any one character
//   #        any one digit
//   [abc]    any one of the listed characters; ranges as [a-z]
//   [!abc]   any one character not listed
// A malformed pattern (an unclosed "[") is no error: it matches nothing.
// Registered in every connection as the
// SQL function jetlike(value, pattern); a Null value or pattern gives Null.
#include <string_view>

namespace varnel::db {

bool JetLike(std::string_view value, std::string_view pattern);

}  // namespace varnel::db
