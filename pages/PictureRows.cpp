/*
 * Looks up the kept ids, places and pictures of one picture and returns unchanged what
 * ReadKeywordGroupRows answers for them within the group.
 */
#include "pages/PictureRows.h"

#include "rules/KeywordGroupRows.h"

namespace varnel {

std::optional<db::Recordset> ReadPictureRows(const db::Database& catalog, const std::string& groupId,
                                             const KeywordGroupPictures& pictures, const db::Value& picture,
                                             const std::vector<std::string>& only) {
    // Items of a picture the group does not hold come back as given by Of.
    const KeywordGroupPictures::Items items = pictures.Of(picture);
    return ReadKeywordGroupRows(catalog, groupId, items.ids, items.places, items.pictures, only);
}

}  // namespace varnel
