#pragma once
// The description search's argument: what the user typed on a search page,
// read from a DKEY link.
//
//     DKEY <words>                         words only
//     DKEY <words>:<value>                 words and a keyword value
//     DKEY <words>:<value>|<document text> Parts & Service: and a text of the
//     DKEY <value>|<document text>         service documents' copies
//
// Every word must occur in the product's titles and thumbnail description;
// the value must match one of its keyword values as a whole (both with the
// wildcards * ? # [..] of the catalogue's Like); the document text must occur
// in the text copy of one of its service documents. The typed text is only
// ever handed to the database as parameter values.
#include <string>
#include <vector>

namespace varnel {

struct DescriptionSearch {
    // The page title: the argument as typed (apostrophes kept), its ":" and
    // "|" turned into blanks or dropped.
    std::string title;
    // One condition each; an empty word is one every text contains.
    std::vector<std::string> words;
    // The product must carry a keyword row (every form but words only).
    bool keywordJoin = false;
    // ... whose value matches `value`.
    bool valueCondition = false;
    std::string value;
    // Parts & Service: the text the document copies are searched for
    // (`documentSearch` false when it is empty or blank).
    std::string documentText;
    bool documentSearch = false;
};

// Reads the argument of a DKEY address: every "%20" of the address becomes
// a blank, then every "'s" and every "'" of it go, and the text after the
// first "DKEY " is split into words, value and, in Parts & Service, document
// text. The title is taken before the apostrophes go.
DescriptionSearch ParseDescriptionSearch(std::string address, bool servicePartsMode);

}  // namespace varnel
