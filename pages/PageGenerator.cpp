/*
 * Turns catalogue data into HTML pages in the install folder. ReadTemplate keeps each template it
 * reads, by name, until CheckCatalogue finds a different folder setting or connection serial and
 * drops them. Fill, FillBase and ApplySkin then complete the text. The Publish methods always
 * write the page first, then register it in the PageBook, then navigate to it. A write that throws
 * stops them before registration. Attempt turns any thrown failure into a message box through
 * Report.
 */
#include "pages/PageGenerator.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "app/App.h"
#include "contracts/PageBook.h"
#include "contracts/LinkHelpers.h"
#include "contracts/PageBuilderLink.h"
#include "pages/Html.h"
#include "pages/PageTexts.h"
#include "toolbox/AtomicFile.h"
#include "toolbox/Text.h"

namespace varnel {

namespace {

// The Parts & Service skin: each text and what it becomes, in this order.
constexpr std::pair<std::string_view, std::string_view> kSkin[] = {
    {"VarnelStoneTile.jpg", "bk_tech4.jpg"},
    {"SheerlineLogob.gif", "SP_SheerlineSmall.gif"},
    {"WIDTH=\"197\"", "WIDTH=\"203\""},
    {"HEIGHT=\"71\"", "HEIGHT=\"69\""},
};

// Each write method appends this once after the page text, so every written file ends with exactly
// one CR LF.
constexpr std::string_view kLineEnd = "\r\n";

// Accepts only a name that stays inside the install folder: "Fablewood 3.html" passes, while "",
// ".", "..", "../x.html" and "a\\b.html" are refused.
bool BareFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos;
}

}  // namespace

db::Recordset RunQuery(const db::Database& database, std::string_view name,
                       std::initializer_list<std::pair<std::string_view, db::Value>> params) {
    db::QueryDef q = database.queryDef(name);
    // Parameters are set in the order the list gives them before the snapshot opens.
    for (const auto& [param, value] : params) q.setParam(param, value);
    return q.openSnapshot();
}

std::string PageCounter::Next(const PageBook& pages) {
    for (;;) {
        // The counter rises before the name is built, so a fresh counter answers number 1, and a
        // registered name still uses up its number. With stem "Fablewood ", n_ at 2 and "Fablewood
        // 3.html" registered, the loop skips 3, answers "Fablewood 4.html" and leaves n_ at 4.
        ++n_;
        std::string name = stem_ + std::to_string(n_) + ".html";
        if (!pages.IsRegistered(name)) return name;
    }
}

PageGenerator::PageGenerator(App& app, PageBuilderLink& form) : app_(app), form_(form) {}

PageBook& PageGenerator::pages() const { return form_.pages(); }

void PageGenerator::CheckCatalogue() const {
    CatalogueKey now{app_.settings.CDLocPath, app_.settings.HDLocPath, app_.dbCatalog.connectionSerial(),
                     app_.dbPrices.connectionSerial()};
    // An epoch of 0 means no check has run yet, so the first call always records the key and
    // raises the epoch to 1, even when the key's fields compare equal to the defaults.
    if (epoch_ != 0 && now == catalogue_) return;
    catalogue_ = std::move(now);
    templates_.clear();
    ++epoch_;
}

std::uint64_t PageGenerator::CatalogueEpoch() const {
    CheckCatalogue();
    return epoch_;
}

std::string PageGenerator::ReadTemplate(std::string_view name) const {
    CheckCatalogue();
    std::string key(name);
    // The caller gets a copy, so filling it never alters the kept template.
    if (const auto kept = templates_.find(key); kept != templates_.end()) return kept->second;
    const std::string path = app_.GetFilePath("www/" + key);
    std::string text;
    // An empty path from the resolver is treated like a failed open, so it also ends in the
    // PageError below.
    const int fd = path.empty() ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    bool ok = fd >= 0;
    if (ok) {
        char buffer[32768];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            // A read cut short by a signal is retried. Any other negative result marks the read as
            // failed, and 0 marks a clean end.
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                ok = n == 0;
                break;
            }
            text.append(buffer, static_cast<std::size_t>(n));
            // A regular file reads short only at its end.
            if (static_cast<std::size_t>(n) < sizeof buffer) break;
        }
        ::close(fd);
    }
    // A failed read keeps nothing, so the next call tries the file again.
    if (!ok)
        throw PageError("The page cannot be shown: its template www/" + std::string(name) +
                        " is missing from the data folder or cannot be read.");
    // Only a template read whole is kept for the current catalogue.
    templates_.emplace(std::move(key), text);
    return text;
}

std::string PageGenerator::DataUrl() const { return CDLocURL(app_); }

std::string PageGenerator::InstallUrl() const { return HDLocURL(app_); }

std::string PageGenerator::PageUrl(std::string_view name) const {
    return InstallUrl() + "/" + UrlPath(name);
}

std::string PageGenerator::Picture(std::string_view relative) const {
    const std::string path = app_.GetFilePath(relative);
    // A name the resolver refuses gives no tag at all.
    if (path.empty()) return {};
    // The address as the pages write every link: the folder's address, then
    // the name within it encoded as a link path.
    const std::pair<std::string, std::string> folders[] = {
        {WithoutTrailingSeparator(app_.paths.InstallFolder()), InstallUrl()},
        {WithoutTrailingSeparator(Trim(app_.paths.DataFolder())), DataUrl()},
    };
    // The path must continue past the folder with a '/' and at least one more character, so
    // "/inst/a.gif" matches folder "/inst" but "/inst2/a.gif" does not. The install folder is
    // tried before the data folder, and a path under neither falls back to a plain file address.
    for (const auto& [folder, url] : folders)
        if (path.size() > folder.size() + 1 && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/')
            return PictureTag(url + "/" + UrlPath(std::string_view(path).substr(folder.size() + 1)));
    return PictureTag(FileUrl(path));
}

std::string PageGenerator::BaseTag() const {
    return "<base target=\"_top\" href=\"" + HtmlAttribute(DataUrl()) + "/www/\">";
}

void PageGenerator::FillBase(std::string& page) const { Fill(page, "CDLOC", BaseTag()); }

void PageGenerator::ApplySkin(std::string& page) const {
    if (form_.Nav().ServicePartsMode()) ServicePartsSkin(page);
}

void PageGenerator::ServicePartsSkin(std::string& page) {
    for (const auto& [text, becomes] : kSkin) ReplaceAll(page, text, becomes);
}

std::string PageGenerator::InstallFile(const std::string& name) const {
    return WithoutTrailingSeparator(app_.paths.InstallFolder()) + "/" + name;
}

namespace {

// Writes the whole text to the open file; false (errno set) when it could not.
bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        // A write that moves no bytes would loop forever, so it is reported as an I/O error.
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Creates the file anew under its name (an older file of that name, or a link, is removed
// first, never written through) and writes the text into it. A write that fails removes the
// file again. Answers the failure, or no error.
std::error_code WriteNewFile(const std::string& path, std::string_view text) {
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW;
    // With O_EXCL and O_NOFOLLOW, an existing file or link of the name fails with EEXIST instead
    // of being opened. It is unlinked and the create is tried once more, and a second failure is
    // answered as it stands.
    int fd = ::open(path.c_str(), kFlags, 0644);
    if (fd < 0 && errno == EEXIST) {
        if (::unlink(path.c_str()) != 0) return {errno, std::generic_category()};
        fd = ::open(path.c_str(), kFlags, 0644);
    }
    if (fd < 0) return {errno, std::generic_category()};
    // A page is made again from the catalogue whenever it is lost, so it is
    // not flushed to the disk.
    bool ok = WriteAll(fd, text);
    // The write's errno is saved before close can overwrite it, and a close failure counts only
    // when the write itself succeeded.
    int error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    // An empty error_code means the file holds the whole text. On any failure the partial file is
    // unlinked before the error is answered.
    if (ok) return {};
    ::unlink(path.c_str());
    return {error, std::generic_category()};
}

}  // namespace

void PageGenerator::WritePage(const std::string& name, const std::string& page) const {
    // The name is checked before any file is touched.
    if (!BareFileName(name)) throw PageError("The page name \"" + name + "\" is not a file name.");
    std::string text;
    text.reserve(page.size() + kLineEnd.size());
    text.append(page).append(kLineEnd);
    const std::error_code error = WriteNewFile(InstallFile(name), text);
    if (error)
        throw PageError("The page " + name + " could not be written into " + app_.paths.InstallFolder() + ": " +
                        error.message() + ".");
}

void PageGenerator::WriteFixedPage(const std::string& name, const std::string& page) const {
    if (!BareFileName(name)) throw PageError("The page name \"" + name + "\" is not a file name.");
    std::string text;
    text.reserve(page.size() + kLineEnd.size());
    text.append(page).append(kLineEnd);
    // Not flushed to the disk either: the page is made again whenever it is lost.
    const std::error_code error = WriteFileAtomically(InstallFile(name), text, 0644, /*sync=*/false);
    if (error)
        throw PageError("The page " + name + " could not be written into " + app_.paths.InstallFolder() + ": " +
                        error.message() + ".");
}

void PageGenerator::DiscardPage(const std::string& name) const {
    // An invalid name is ignored, and so is any failure of the unlink.
    if (BareFileName(name)) ::unlink(InstallFile(name).c_str());
}

bool PageGenerator::IsRegistered(const std::string& name) const { return pages().IsRegistered(name); }

void PageGenerator::Show(const std::string& name) const { form_.Navigate(PageUrl(name)); }

void PageGenerator::PublishCached(const std::string& name, const std::string& page,
                                  const db::ConstRecordsetRef& shown, bool navigate) const {
    // Because WritePage throws on failure, a page that could not be written is never cached with
    // its result set or shown.
    WritePage(name, page);
    pages().CachePageRecordset(shown, name);
    if (navigate) Show(name);
}

void PageGenerator::PublishTemp(const std::string& name, const std::string& page, bool navigate) const {
    WritePage(name, page);
    pages().RegisterTempPage(name);
    if (navigate) Show(name);
}

void PageGenerator::PublishFixed(const std::string& name, const std::string& page, bool navigate) const {
    WriteFixedPage(name, page);
    pages().RegisterFixedTempPage(name);
    if (navigate) Show(name);
}

void PageGenerator::Report(const std::string& message, MsgIcon icon, const std::string& title) const {
    // An empty title becomes the application's title.
    app_.dialogs().MsgBox(message, MsgButtons::OK, icon, title.empty() ? std::string(kAppTitle) : title);
}

}  // namespace varnel
