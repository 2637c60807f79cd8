#include "pages/PageGenerator.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "app/App.h"
#include "mainwindow/LinkHelpers.h"
#include "mainwindow/PageBuilderLink.h"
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

constexpr std::string_view kLineEnd = "\r\n";

bool BareFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos;
}

}  // namespace

db::Recordset RunQuery(const db::Database& database, std::string_view name,
                       std::initializer_list<std::pair<std::string_view, db::Value>> params) {
    db::QueryDef q = database.queryDef(name);
    for (const auto& [param, value] : params) q.setParam(param, value);
    return q.openSnapshot();
}

std::string PageCounter::Next(const PageBook& pages) {
    for (;;) {
        ++n_;
        std::string name = stem_ + std::to_string(n_) + ".html";
        const auto& temp = pages.TempPages();
        const auto& fixed = pages.FixedTempPages();
        if (std::find(temp.begin(), temp.end(), name) == temp.end() &&
            std::find(fixed.begin(), fixed.end(), name) == fixed.end())
            return name;
    }
}

PageGenerator::PageGenerator(App& app, PageBuilderLink& form) : app_(app), form_(form) {}

PageBook& PageGenerator::pages() const { return form_.pages(); }

std::string PageGenerator::ReadTemplate(std::string_view name) const {
    const std::string path = app_.GetFilePath("www/" + std::string(name));
    std::string text;
    const int fd = path.empty() ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    bool ok = fd >= 0;
    if (ok) {
        char buffer[32768];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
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
    if (!ok)
        throw PageError("The page cannot be shown: its template www/" + std::string(name) +
                        " is missing from the data folder or cannot be read.");
    return text;
}

std::string PageGenerator::DataUrl() const { return CDLocURL(app_); }

std::string PageGenerator::InstallUrl() const { return HDLocURL(app_); }

std::string PageGenerator::PageUrl(std::string_view name) const {
    return InstallUrl() + "/" + UrlPath(name);
}

std::string PageGenerator::Picture(std::string_view relative) const {
    const std::string path = app_.GetFilePath(relative);
    if (path.empty()) return {};
    // The address as the pages write every link: the folder's address, then
    // the name within it encoded as a link path.
    const std::pair<std::string, std::string> folders[] = {
        {WithoutTrailingSeparator(app_.paths.InstallFolder()), InstallUrl()},
        {WithoutTrailingSeparator(Trim(app_.paths.DataFolder())), DataUrl()},
    };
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
    if (app_.ServicePartsMode) ServicePartsSkin(page);
}

void PageGenerator::ServicePartsSkin(std::string& page) {
    for (const auto& [text, becomes] : kSkin) ReplaceAll(page, text, becomes);
}

std::string PageGenerator::InstallFile(const std::string& name) const {
    return WithoutTrailingSeparator(app_.paths.InstallFolder()) + "/" + name;
}

void PageGenerator::WritePage(const std::string& name, const std::string& page) const {
    if (!BareFileName(name)) throw PageError("The page name \"" + name + "\" is not a file name.");
    std::string text;
    text.reserve(page.size() + kLineEnd.size());
    text.append(page).append(kLineEnd);
    // A page is made again from the catalogue whenever it is lost, so it is
    // not flushed to the disk before it takes its name.
    const std::error_code error = WriteFileAtomically(InstallFile(name), text, 0644, /*sync=*/false);
    if (error)
        throw PageError("The page " + name + " could not be written into " + app_.paths.InstallFolder() + ": " +
                        error.message() + ".");
}

void PageGenerator::DiscardPage(const std::string& name) const {
    if (BareFileName(name)) ::unlink(InstallFile(name).c_str());
}

bool PageGenerator::IsRegistered(const std::string& name) const {
    const auto& temp = pages().TempPages();
    const auto& fixed = pages().FixedTempPages();
    return std::find(temp.begin(), temp.end(), name) != temp.end() ||
           std::find(fixed.begin(), fixed.end(), name) != fixed.end();
}

void PageGenerator::Show(const std::string& name) const { form_.Navigate(PageUrl(name)); }

void PageGenerator::PublishCached(const std::string& name, const std::string& page, const db::RecordsetRef& shown,
                                  bool navigate) const {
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
    WritePage(name, page);
    pages().RegisterFixedTempPage(name);
    if (navigate) Show(name);
}

void PageGenerator::Report(const std::string& message, MsgIcon icon, const std::string& title) const {
    app_.dialogs().MsgBox(message, MsgButtons::OK, icon, title.empty() ? std::string(kAppTitle) : title);
}

}  // namespace varnel
