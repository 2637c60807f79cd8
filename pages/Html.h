#pragma once
// Escaping of text for the places it takes in a generated page. This is the
// one home of these rules; every builder uses them.
//
// Catalogue and prices text goes into page text as it stands (it may hold
// intended markup). Inside attribute values and script strings it is escaped
// for that place, so that a quote in a price note or a description cannot end
// the attribute or the string early. Text that comes from a link argument or
// from the user is escaped wherever it lands. The browser undoes the
// attribute escapes before it follows a link, so the dispatcher still receives
// the link text exactly as it was written.
#include <string>
#include <string_view>

namespace varnel {

// Text shown as page text: "&", "<", ">", '"' and "'" become character
// references.
std::string HtmlText(std::string_view text);

// Text inside a quoted attribute value (href, src, alt, onclick ...): the same
// five characters become character references.
std::string HtmlAttribute(std::string_view text);

// Text inside a JavaScript string literal, quoted with ' or ", in a script
// block or in an event attribute: the backslash, both quotes, "<", ">", "&"
// and the line ends become escapes (\\, \x27, \x22, \x3C ...). The result holds
// no character that HTML gives a meaning, so it needs no further escaping in
// an attribute and cannot close a script block.
std::string ScriptString(std::string_view text);

// A file name or relative path inside a URL: every byte other than ASCII
// letters, digits and "-._~/" is percent-encoded ("SUITES & COLLECTIONS.gif"
// becomes "SUITES%20%26%20COLLECTIONS.gif"). The browser decodes it to the
// file's own name.
std::string UrlPath(std::string_view path);

}  // namespace varnel
