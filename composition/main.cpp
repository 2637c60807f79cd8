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
// The first start for a user sets the catalogue up on it, as varnel-setup
// would; a program that is not installed so has none.
void SetUpInstalledCatalogue() {
    const std::string data =
        (QCoreApplication::applicationDirPath() + QStringLiteral("/" VARNEL_INSTALLED_DATA_DIR)).toStdString();
    const auto result =
        varnel::SetUpOnFirstStart(varnel::DefaultSettingsFile(), data, varnel::DefaultInstallFolder());
    if (result && !result->ok) std::fprintf(stderr, "varnelcd: %s\n", result->message.c_str());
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
    SetUpInstalledCatalogue();
    varnel::Catalogue catalogue;
    if (!catalogue.Start()) return 0;
    return qapp.exec();
}
