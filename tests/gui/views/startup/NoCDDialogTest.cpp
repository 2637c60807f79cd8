// The data-location dialog on screen, driven with keys and clicks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/Setup.h"
#include "ini/IniFile.h"
#include "composition/Catalogue.h"
#include "tests/gui/support/GuiSupport.h"

namespace varnel {
namespace {

// Runs `act` on each data-location dialog as it comes up, in turn.
class DialogScript {
public:
    using Act = std::function<void(QDialog*)>;
    // Polling starts at construction, so the script must exist before the code that shows the
    // dialog runs; the timers then fire inside that dialog's own modal event loop.
    explicit DialogScript(std::vector<Act> acts) : acts_(std::move(acts)) { Poll(); }
    // Counts every distinct dialog seen, including any that come after the last act.
    int shown = 0;

private:
    void Poll() {
        QTimer::singleShot(20, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // The txtPath check passes over other modal windows such as the folder chooser.
            // Comparing with last_ keeps one dialog from being acted on again at the next poll;
            // being a QPointer, last_ turns null when its dialog is deleted, so a new dialog at
            // the same address still counts as new.
            if (dialog && dialog->findChild<QLineEdit*>("txtPath") && dialog != last_) {
                last_ = dialog;
                if (shown < static_cast<int>(acts_.size())) acts_[shown](dialog);
                ++shown;
            }
            // Polling ends once every act has run: with two acts, the second dialog makes shown 2
            // and no further timer is set.
            if (shown < static_cast<int>(acts_.size())) Poll();
        });
    }
    std::vector<Act> acts_;
    QPointer<QDialog> last_;
};

class NoCDDialogTest : public ::testing::Test {
protected:
    NoCDDialogTest() {
        // The data folder is made valid, but setup records `wrong` as the location, so starting
        // the catalogue brings up the dialog with `wrong` filled in.
        MakeDataFolder(data.path());
        RunSetup(home.SettingsFile(), wrong.path(), home.InstallFolder());
    }
    // Empty when the settings file has no CDLoc under Location.
    std::string CDLoc() const { return IniFile::Load(home.SettingsFile()).Get("Location", "CDLoc").value_or(""); }

    PrivateHome home;
    TempDir data, wrong;
};

void TypePath(QDialog* dialog, const std::string& path) {
    auto* box = dialog->findChild<QLineEdit*>("txtPath");
    // Selecting first makes the typed path replace the filled-in one instead of being appended to
    // it.
    box->selectAll();
    QTest::keyClicks(box, QString::fromStdString(path));
}

TEST_F(NoCDDialogTest, TheUserTypesTheDataFolderAndPressesOk) {
    QString title, message, initial;
    QStringList buttons;
    DialogScript script({[&](QDialog* d) {
        title = d->windowTitle();
        for (const QLabel* l : d->findChildren<QLabel*>()) message += l->text();
        for (const QPushButton* b : d->findChildren<QPushButton*>()) buttons << b->text();
        initial = d->findChild<QLineEdit*>("txtPath")->text();
        SaveScreenshot(d, QStringLiteral("data-location"));
        // Leading and trailing spaces and a trailing slash are typed, yet CDLoc is expected to
        // equal data.path() exactly.
        TypePath(d, "  " + data.path() + "/  ");
        QTest::mouseClick(d->findChild<QPushButton*>("btnRetry"), Qt::LeftButton);
    }});
    Catalogue catalogue(home.SettingsFile(), QString::fromStdString(home.RuntimeFolder()));
    EXPECT_TRUE(catalogue.Start());
    EXPECT_EQ(script.shown, 1);
    EXPECT_EQ(title, QStringLiteral("Varnel Company CD"));
    EXPECT_EQ(message, QStringLiteral("The CD files are not available in the location specified below.\n\nPlease "
                                      "insert the CD into the specified location, or enter another location."));
    // In the order findChildren returns them.
    EXPECT_EQ(buttons, (QStringList{"OK", "E&xit", "&Browse..."}));
    EXPECT_EQ(initial, QString::fromStdString(wrong.path()));
    EXPECT_EQ(CDLoc(), data.path());
}

// Browse..., a folder typed into the chooser, then Enter: the focus came back
// to OK, so Enter takes the folder instead of opening the chooser again.
TEST_F(NoCDDialogTest, EnterAfterBrowseTakesTheChosenFolder) {
    // Every folder chooser: the first chooses the data folder, any other is
    // cancelled.
    int choosers = 0;
    // A repeating timer is needed because the chooser opens inside the Browse click, and the click
    // returns only after the chooser closes. The "answered" property keeps later ticks from
    // handling the same chooser twice.
    QTimer chooserAnswer;
    chooserAnswer.setInterval(20);
    QObject::connect(&chooserAnswer, &QTimer::timeout, [&] {
        auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!chooser || chooser->property("answered").toBool()) return;
        chooser->setProperty("answered", true);
        // A second chooser means Enter reopened Browse; it is rejected so the dialog can end, and
        // choosers then reads 2.
        if (++choosers > 1) return chooser->reject();
        chooser->setDirectory(QString::fromStdString(data.path()));
        static_cast<QDialog*>(chooser)->accept();  // its Choose button
    });
    chooserAnswer.start();
    QString focused, chosen;
    DialogScript script({[&](QDialog* d) {
        QTest::mouseClick(d->findChild<QPushButton*>("btnBrowse"), Qt::LeftButton);
        chosen = d->findChild<QLineEdit*>("txtPath")->text();
        d->activateWindow();  // the chooser gone, the dialog is the active window again
        // With no active window or no focus, Escape ends the dialog so the test cannot hang, and
        // the focused check fails instead.
        if (!QTest::qWaitForWindowActive(d) || !QApplication::focusWidget())
            return QTest::keyClick(d, Qt::Key_Escape);
        focused = QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Still shown means Return did not close it.
        if (d->isVisible()) QTest::keyClick(d, Qt::Key_Escape);  // Enter did not take it: end
    }});
    Catalogue catalogue(home.SettingsFile(), QString::fromStdString(home.RuntimeFolder()));
    EXPECT_TRUE(catalogue.Start());
    EXPECT_EQ(choosers, 1);
    EXPECT_EQ(chosen, QString::fromStdString(data.path()));
    EXPECT_EQ(focused, QStringLiteral("btnRetry"));
    EXPECT_EQ(CDLoc(), data.path());
}

TEST_F(NoCDDialogTest, EscEndsTheProgramAndSavesNothing) {
    DialogScript script({[&](QDialog* d) {
        // The path is typed but never confirmed, so after Escape CDLoc must stay `wrong`.
        TypePath(d, data.path());
        QTest::keyClick(d, Qt::Key_Escape);
    }});
    Catalogue catalogue(home.SettingsFile(), QString::fromStdString(home.RuntimeFolder()));
    EXPECT_FALSE(catalogue.Start());
    EXPECT_EQ(CDLoc(), wrong.path());
}

TEST_F(NoCDDialogTest, InfoBringsTheDialogBackThenExitEnds) {
    QString kept;
    DialogScript script({[&](QDialog* d) {
                             TypePath(d, "/typed/here");
                             QTest::keyClick(d, Qt::Key_I, Qt::AltModifier);
                         },
                         [&](QDialog* d) {
                             kept = d->findChild<QLineEdit*>("txtPath")->text();
                             QTest::mouseClick(d->findChild<QPushButton*>("btnExit"), Qt::LeftButton);
                         }});
    Catalogue catalogue(home.SettingsFile(), QString::fromStdString(home.RuntimeFolder()));
    EXPECT_FALSE(catalogue.Start());
    EXPECT_EQ(script.shown, 2);
    EXPECT_EQ(kept, QStringLiteral("/typed/here"));
    EXPECT_EQ(CDLoc(), wrong.path());
}

}  // namespace
}  // namespace varnel
