// The catalogue program.
#include <QApplication>

#include "composition/Catalogue.h"
#include "toolbox/Memory.h"

int main(int argc, char** argv) {
    varnel::KeepFreedMemoryForReuse();
    // The web view shares its rendering contexts with the application.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication qapp(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("varnelcd"));
    varnel::Catalogue catalogue;
    if (!catalogue.Start()) return 0;
    return qapp.exec();
}
