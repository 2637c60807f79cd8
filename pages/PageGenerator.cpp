#include "pages/PageGenerator.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/App.h"
#include "mainwindow/LinkHelpers.h"
#include "mainwindow/frmMain.h"
#include "pages/Html.h"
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

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

std::string Marker(std::string_view name) {
    if (name == "PDPTARGET") return "<!--@@keyPDPTARGET-->";
    std::string m = "<!--@@key ";
    m += name;
    m += "-->";
    return m;
}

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

PageGenerator::PageGenerator(App& app, frmMain& form) : app_(app), form_(form) {}

PageBook& PageGenerator::pages() const { return form_.pages(); }

std::string PageGenerator::ReadTemplate(std::string_view name) const {
    const std::string path = app_.GetFilePath("www/" + std::string(name));
    std::string text;
    FILE* f = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
    bool ok = f != nullptr;
    if (f) {
        char buffer[16384];
        for (;;) {
            const std::size_t n = std::fread(buffer, 1, sizeof buffer, f);
            text.append(buffer, n);
            if (n < sizeof buffer) {
                ok = !std::ferror(f);
                break;
            }
        }
        std::fclose(f);
    }
    if (!ok)
        throw PageError("The page cannot be shown: its template www/" + std::string(name) +
                        " is missing from the data folder or cannot be read.");
    return text;
}

void PageGenerator::Fill(std::string& page, std::string_view name, std::string_view content) {
    ReplaceAll(page, Marker(name), content);
}

std::string PageGenerator::DataUrl() const { return CDLocURL(app_); }

std::string PageGenerator::InstallUrl() const { return HDLocURL(app_); }

std::string PageGenerator::PageUrl(std::string_view name) const {
    return InstallUrl() + "/" + UrlPath(name);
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
    const std::string path = InstallFile(name);
    const std::string part = WithoutTrailingSeparator(app_.paths.InstallFolder()) + "/." + name + ".part";
    const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    int error = ok ? 0 : errno;
    if (ok) {
        ok = WriteAll(fd, page) && WriteAll(fd, kLineEnd);
        if (!ok) error = errno;
        if (::close(fd) != 0 && ok) {
            ok = false;
            error = errno;
        }
        if (ok && ::rename(part.c_str(), path.c_str()) != 0) {
            ok = false;
            error = errno;
        }
        if (!ok) ::unlink(part.c_str());
    }
    if (!ok)
        throw PageError("The page " + name + " could not be written into " + app_.paths.InstallFolder() + ": " +
                        std::strerror(error) + ".");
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

void PageGenerator::Show(const std::string& name) const { form_.browser().Navigate(PageUrl(name)); }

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
