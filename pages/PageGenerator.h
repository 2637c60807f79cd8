#pragma once
// How every generated page of the catalogue is made: a template of the data
// folder's www folder, read through the path resolver, has its markers filled
// with text built from the databases, gets the data-folder base tag and, in
// Parts & Service, the Parts & Service skin, is written into the install
// folder under its page name (numbered by the builder's own counter), is
// registered in the main window's PageBook (with the result set it shows,
// where the page has one) and is shown in the main browser.
//
// A builder writes its page in a few lines:
//
//     gen.Attempt([&] {
//         std::string page = gen.ReadTemplate("thumbnail.html");
//         gen.FillBase(page);                                  // CDLOC: the base tag
//         gen.Fill(page, "THUMBNAILS", BuildThumbnailTable(*rs, grid));
//         gen.ApplySkin(page);                                 // Parts & Service only
//         gen.PublishCached(counter.Next(gen.pages()), page, rs);  // write, register, show
//     });
//
// Failures (a template that cannot be read, a missing row, an empty result,
// a database error, a page that cannot be written) are thrown as PageError or
// db::DbError; Attempt catches them and tells the user. Nothing of a page is
// registered or shown before it has been written whole, and a page that could
// not be written whole is removed again.
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

#include "ports/Dialogs.h"
#include "db/Database.h"

namespace varnel {

struct App;
class PageBuilderLink;
class PageBook;

// A failure that ends a page builder; its text is what the user is told.
class PageError : public std::runtime_error {
public:
    explicit PageError(const std::string& message, MsgIcon icon = MsgIcon::Exclamation, std::string title = {})
        : std::runtime_error(message), icon_(icon), title_(std::move(title)) {}
    MsgIcon icon() const { return icon_; }
    // The message box's title; empty for the application's title.
    const std::string& title() const { return title_; }

private:
    MsgIcon icon_;
    std::string title_;
};

// The marker of a name in a template: "<!--@@key " + name + "-->", except
// PDPTARGET, which templates write without the blank ("<!--@@keyPDPTARGET-->").
std::string Marker(std::string_view name);

// Runs a stored query of `database` with its parameters set by name and
// answers its rows (a snapshot).
db::Recordset RunQuery(const db::Database& database, std::string_view name,
                       std::initializer_list<std::pair<std::string_view, db::Value>> params);

// The counter of one kind of numbered page. It starts at 0 when the main
// window loads and only grows during the run: the first page is number 1,
// and a number is never given twice. A name that is still registered (a page
// of the run not yet deleted) is passed over, so two kinds of page sharing
// one stem never overwrite each other's pages.
class PageCounter {
public:
    // `stem` is the name before the number, with its blank where the page
    // names have one ("BathAccessGroup ").
    explicit PageCounter(std::string stem) : stem_(std::move(stem)) {}

    // Raises the counter and answers the next free page name: stem, number,
    // ".html".
    std::string Next(const PageBook& pages);

    long long value() const { return n_; }
    const std::string& stem() const { return stem_; }

private:
    std::string stem_;
    long long n_ = 0;
};

// The page generation services of the main window, shared by every builder.
class PageGenerator {
public:
    PageGenerator(App& app, PageBuilderLink& form);

    App& app() const { return app_; }
    PageBuilderLink& form() const { return form_; }
    PageBook& pages() const;

    // ---- reading and filling
    // The whole text of the template www/<name> as the resolver finds it (the
    // install folder's copy first, then the data folder's). Throws PageError
    // when it cannot be read.
    //
    // Each template is read once per catalogue and then kept by name: the
    // kept copies go when the data or install folder setting changes, when
    // either catalogue opens again (the switch between the catalogues) and
    // when the prices open again (a price update, which may bring new
    // files). A template edited in place while the program runs is seen
    // after one of those, not at once.
    std::string ReadTemplate(std::string_view name) const;

    // Counts the catalogues the pages have been made from: it grows whenever
    // the kept templates go (see ReadTemplate), so a builder that keeps
    // something of its own per catalogue knows when to read it again.
    std::uint64_t CatalogueEpoch() const;

    // Replaces every occurrence of the marker of `name` by `content`.
    static void Fill(std::string& page, std::string_view name, std::string_view content);

    // The file addresses of the data folder and the install folder
    // (percent-encoded, no trailing "/"), and of a page in the install folder.
    std::string DataUrl() const;
    std::string InstallUrl() const;
    std::string PageUrl(std::string_view name) const;

    // The picture tag (PictureTag) of a picture the data folder holds under a
    // name that a link, a category or a catalogue row gave, found through the
    // path resolver (the install folder's copy first, any letter case); ""
    // for a name the resolver refuses (one that leaves the folders).
    std::string Picture(std::string_view relative) const;

    // The data-folder base tag: relative links and pictures of the page
    // resolve in the data folder's www folder, and links replace the whole
    // window: <base target="_top" href="file:///…/www/">.
    std::string BaseTag() const;
    // Replaces the CDLOC marker by the base tag.
    void FillBase(std::string& page) const;

    // The Parts & Service skin while the Parts & Service catalogue is on
    // show; nothing otherwise.
    void ApplySkin(std::string& page) const;
    // The four skin replacements, in their order, every occurrence, letter
    // case exact: the stone background, the logo and the logo's width and
    // height.
    static void ServicePartsSkin(std::string& page);

    // ---- writing, registering, showing
    // Writes a numbered page (its text and one CR LF) into the install
    // folder under `name`, replacing a file of that name. A numbered name is
    // new to the run, so the page is written straight under it; a write that
    // fails removes what it wrote, and a page a crash cut short is removed
    // at the next start with the run's other pages. Throws PageError.
    void WritePage(const std::string& name, const std::string& page) const;
    // The same for a page of fixed name, which may be on show while it is
    // made again: the text is written to a temporary file that then takes
    // the name, so the page is whole at every moment.
    void WriteFixedPage(const std::string& name, const std::string& page) const;
    // Removes a page this run wrote but will not register.
    void DiscardPage(const std::string& name) const;
    // True when the page name is registered (numbered or fixed).
    bool IsRegistered(const std::string& name) const;

    // Sends the main browser to the page of the install folder.
    void Show(const std::string& name) const;

    // Write, register and (unless told not to) show, in one step each:
    // with the result set the page shows (CachePageRecordset) ...
    void PublishCached(const std::string& name, const std::string& page, const db::ConstRecordsetRef& shown,
                       bool navigate = true) const;
    // ... as a numbered page without a set (RegisterTempPage) ...
    void PublishTemp(const std::string& name, const std::string& page, bool navigate = true) const;
    // ... or as a page of fixed name (RegisterFixedTempPage).
    void PublishFixed(const std::string& name, const std::string& page, bool navigate = true) const;

    // ---- failures
    // Runs a builder's work; a PageError, a database error or any other
    // failure it throws is told to the user and the answer is false.
    template <typename F>
    bool Attempt(F&& work) const {
        try {
            work();
            return true;
        } catch (const PageError& e) {
            Report(e.what(), e.icon(), e.title());
        } catch (const db::DbError& e) {
            Report(std::string("The catalogue could not be read: ") + e.what(), MsgIcon::Exclamation, {});
        } catch (const std::exception& e) {
            Report(std::string("The page could not be made: ") + e.what(), MsgIcon::Exclamation, {});
        }
        return false;
    }
    // Tells the user (OK button; empty title: the application's title).
    void Report(const std::string& message, MsgIcon icon, const std::string& title) const;

private:
    std::string InstallFile(const std::string& name) const;
    // Drops the kept templates when the catalogue they were read for is no
    // longer the one on show.
    void CheckCatalogue() const;

    App& app_;
    PageBuilderLink& form_;

    // What the kept templates were read for: the folder settings and the
    // connections to the catalogue and the prices.
    struct CatalogueKey {
        std::string dataFolder, installFolder;
        std::uint64_t catalog = 0, prices = 0;
        bool operator==(const CatalogueKey&) const = default;
    };
    mutable CatalogueKey catalogue_;
    mutable std::uint64_t epoch_ = 0;
    mutable std::unordered_map<std::string, std::string> templates_;
};

}  // namespace varnel
