// The catalogue program.
#include <QApplication>
#include <QIcon>

#include <cstdio>

#include "app/Settings.h"
#include "app/Setup.h"
#include "composition/Catalogue.h"
#include "toolbox/Memory.h"

namespace {

// The application's name on the desktop: the desktop entry and the icon
// installed under share/ carry it.
constexpr const char* kDesktopId = "com.varnel.VarnelCD";

// An installed program keeps its data folder beside it, under share/
// (VARNEL_INSTALLED_DATA_DIR is that folder relative to the program's own).
// The start sets the catalogue up on it for a user who has no setup yet, as
// varnel-setup would, and follows it when the installed tree has moved,
// telling the user; a program that is not installed so has none.
void SetUpInstalledCatalogue(varnel::Catalogue& catalogue) {
    const std::string data =
        (QCoreApplication::applicationDirPath() + QStringLiteral("/" VARNEL_INSTALLED_DATA_DIR)).toStdString();
    const auto result =
        varnel::SetUpAtInstalledStart(catalogue.app().SettingsFile, data, varnel::DefaultInstallFolder());
    if (!result) return;
    if (!result->ok) std::fprintf(stderr, "varnelcd: %s\n", result->message.c_str());
    if (result->notice.empty()) return;
    // No window of the catalogue is open yet: closing the message must not
    // end the program.
    const bool quitOnClose = QApplication::quitOnLastWindowClosed();
    QApplication::setQuitOnLastWindowClosed(false);
    catalogue.dialogs().MsgBox(result->notice, varnel::MsgButtons::OK, varnel::MsgIcon::Information,
                               varnel::kDataFolderMovedTitle);
    QApplication::setQuitOnLastWindowClosed(quitOnClose);
}

}  // namespace

int main(int argc, char** argv) {
    varnel::KeepFreedMemoryForReuse();
    // The web view shares its rendering contexts with the application.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication qapp(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("varnelcd"));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopId));
    QApplication::setWindowIcon(
        QIcon::fromTheme(QString::fromLatin1(kDesktopId), QIcon(QStringLiteral(":/icons/com.varnel.VarnelCD.svg"))));
    varnel::Catalogue catalogue;
    SetUpInstalledCatalogue(catalogue);
    if (!catalogue.Start()) return 0;
    return qapp.exec();
}
