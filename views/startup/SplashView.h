#pragma once
// The splash window on screen: the splash picture with the release, the wait
// notice and the copyright notice in white over it, sized and placed as the
// core splash (app/frmSplash.h) laid it out. It tells the core when it has
// been shown and runs its timer.
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include "ports/StartupViews.h"
#include "views/kit/CoreEvents.h"

class QLabel;

namespace varnel {

class frmSplash;

class QtSplashView : public QWidget, public SplashView {
    Q_OBJECT
public:
    QtSplashView();

    // The core window this view draws; set before its load runs.
    void Bind(frmSplash* form) { form_ = form; }

    Size LoadPicture(const std::string& path) override;
    int TextHeight(const std::string& text) override;

    // Takes over the core window's layout and texts (after its load).
    void Render();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QFont LabelFont() const;

    frmSplash* form_ = nullptr;
    CoreEvents<frmSplash*> events_{this, form_};
    QPixmap picture_;
    QLabel* pictureBox_;
    QLabel* version_;
    QLabel* waitNotice_;
    QLabel* copyright_;
    QTimer timer_;
    bool activated_ = false;
};

}  // namespace varnel
