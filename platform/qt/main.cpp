// The catalogue program.
#include <QApplication>
#include <QMainWindow>
#include <QScreen>
#include <QUrl>
#include <QWebEngineView>

#include "app/Settings.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    varnel::Settings settings;
    // The settings are loaded first because the page loaded below is found under their CDLocPath.
    varnel::LoadSettings(settings, varnel::DefaultSettingsFile());

    QMainWindow window(nullptr, Qt::FramelessWindowHint);
    window.setWindowTitle("Varnel Company CD");
    auto* view = new QWebEngineView(&window);
    window.setCentralWidget(view);
    window.resize(640, 480);
    // The window is resized before it is centred, so rect() is already 640 by 480 and its centre
    // lands on the centre of the screen's free area.
    const QRect screen = window.screen()->availableGeometry();
    window.move(screen.center() - window.rect().center());
    // A local file URL: a CDLocPath of "/media/cd" loads "/media/cd/www/page2f.html".
    view->load(QUrl::fromLocalFile(QString::fromStdString(settings.CDLocPath + "/www/page2f.html")));
    window.show();
    return app.exec();
}
