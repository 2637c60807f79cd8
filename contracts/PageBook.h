#pragma once
// The bookkeeping of generated pages: the names of the pages the builders
// wrote into the install folder (so that they are deleted again), the result
// set behind each cached page and behind the page on show, and the pages that
// were shown with the in-page jump "#ViewColor".
//
// Names are bare file names ("thumbnailtemp3.html"), compared exactly.
// Nothing is ever deleted outside the install folder. No operation shows a
// message; failures end an operation quietly as each one says.
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "db/Database.h"

namespace varnel {

class Paths;

class PageBook {
public:
    explicit PageBook(const Paths& paths) : paths_(paths) {}

    // Records a numbered generated page for deletion; a name already
    // recorded is ignored.
    void RegisterTempPage(const std::string& name);
    // The same for the fixed-name pages (glosTemp.html, defs.html, tglos.html).
    void RegisterFixedTempPage(const std::string& name);

    // Records the page, caches its result set under the page name and makes
    // it the current page's set (the same object). A name that already has a
    // set keeps it: the call answers false and the current set stays.
    bool CachePageRecordset(const db::ConstRecordsetRef& rs, const std::string& name);

    // On a step Back: the set cached for the page of the address (its file
    // name, after the last "\" or "/") becomes the current one; nothing
    // changes when the page cached none.
    void SelectPageRecordset(const std::string& address);

    // Records the page of an address shown with "#ViewColor": `position` is
    // the 1-based position of "#ViewColor" in the address (0: nothing is
    // recorded). The name is the text between the last separator before the
    // position and the position, with every "frame" replaced by "top".
    void AddVisitedPage(const std::string& address, std::size_t position);
    // True, once, when the name was recorded (it is then forgotten).
    bool RemoveVisitedPage(const std::string& name);
    void ClearVisitedPages();

    // Leaving a page by Back: forgets the page's cached set and its name and
    // deletes its file from the install folder. A page that cached no set
    // stays recorded and on disk (it goes with the others later).
    void DeleteTempPage(const std::string& name);

    // Deletes every recorded page of the collection from the install folder,
    // newest first, forgetting each. A missing file counts as deleted; any
    // other failure stops the deletion, and that page and the older ones stay
    // recorded.
    void DeleteTempPages();
    void DeleteFixedTempPages();

    // Forgets every cached set and deletes every generated page of the run;
    // the current page's set stays as it was.
    void ClearPageCaches();

    // The set of the page on show (null before any page cached one).
    const db::ConstRecordsetRef& CurrentPageRecordset() const { return current_; }
    // The set cached for a page (null when none).
    db::ConstRecordsetRef PageRecordset(const std::string& name) const;

    // True when the name is recorded as a numbered or fixed-name page.
    bool IsRegistered(const std::string& name) const {
        return tempPages_.set.count(name) != 0 || fixedPages_.set.count(name) != 0;
    }

    const std::vector<std::string>& TempPages() const { return tempPages_.order; }
    const std::vector<std::string>& FixedTempPages() const { return fixedPages_.order; }
    const std::vector<std::string>& VisitedPages() const { return visited_; }

    // Removes the generated pages a run left in the install folder (a crash,
    // the Esc key): regular files whose names are those the builders write
    // (GeneratedPageName), and the temporary files of writes a crash
    // interrupted (SweepAtomicLeftovers). Answers how many were removed.
    static int RemoveLeftoverPages(const std::string& installFolder);
    // True for a name the page builders write: one of the numbered stems
    // followed by digits and ".html", or one of the fixed names.
    static bool GeneratedPageName(std::string_view name);

private:
    // The recorded names in the order they were recorded (deletion goes
    // newest first) and as a set beside them, kept in step, so that a look-up
    // by name costs the same however long the visit has been.
    struct Names {
        std::vector<std::string> order;
        std::unordered_set<std::string> set;
        void Add(const std::string& name);
        void Remove(const std::string& name);
    };
    enum class Removal { Deleted, Missing, Failed };
    Removal DeleteFile(const std::string& name) const;
    void DeleteAll(Names& pages);

    const Paths& paths_;
    Names tempPages_;
    Names fixedPages_;
    std::unordered_map<std::string, db::ConstRecordsetRef> recordsets_;
    db::ConstRecordsetRef current_;
    std::vector<std::string> visited_;
};

}  // namespace varnel
