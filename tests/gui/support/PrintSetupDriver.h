#pragma once
// The print-setup dialog answered as a user does.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <cmath>
#include <string>

#include "ports/Printer.h"
#include "tests/gui/support/PdfReaders.h"
#include "tests/gui/support/GuiSupport.h"

namespace varnel {

// Answers the next print-setup dialog: picks "Print to File (PDF)" in its
// printer list, types the file's name and presses Print; `answered` turns
// true then. A dialog without that choice is cancelled.
inline void PrintToFileInTheDialog(const QString& file, bool* answered) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, file, answered] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        const int toFile = printers ? printers->findText(QPrintDialog::tr("Print to File (PDF)")) : -1;
        if (toFile < 0 || !name || !buttons) return dialog->reject();
        printers->setCurrentIndex(toFile);
        name->setText(file);
        SaveScreenshot(dialog, QStringLiteral("print-setup-to-file"));
        *answered = true;
        buttons->button(QDialogButtonBox::Ok)->click();
    });
    poll->start(50);
}

// Answers the next print-setup dialog as a user at a printer does: picks
// `printer` in its list, types the copies, ticks or clears Collate, picks
// the two-sided choice on its Options tab (`sides`: the dialog's own button,
// "noDuplex", "duplexLong" for "Long side binding" or "duplexShort") and
// presses Print; `answered` turns true then. A dialog without that printer
// or choice is cancelled.
inline void PrintOnThePrinterInTheDialog(const QString& printer, int copies, bool collate, const QString& sides,
                                         bool* answered) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [=] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
        const int at = printers ? printers->findText(printer) : -1;
        if (at < 0) return dialog->reject();
        printers->setCurrentIndex(at);  // the dialog sets its options up for this printer
        auto* count = dialog->findChild<QSpinBox*>(QStringLiteral("copies"));
        auto* collated = dialog->findChild<QCheckBox*>(QStringLiteral("collate"));
        auto* side = dialog->findChild<QRadioButton*>(sides);
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        if (!count || !collated || !side || !side->isEnabled() || !buttons) return dialog->reject();
        count->setValue(copies);
        collated->setChecked(collate);
        side->setChecked(true);
        SaveScreenshot(dialog, QStringLiteral("print-setup-printer"));
        *answered = true;
        buttons->button(QDialogButtonBox::Ok)->click();
    });
    poll->start(50);
}

// True when a page pdfinfo read is the desktop's default paper, upright, within a point: the
// paper a print into a PDF file takes unless another was chosen.
inline bool OnTheDesktopsPaper(const PageSeen& page) {
    const QSizeF paper = QPrinter(QPrinter::HighResolution).pageLayout().fullRectPoints().size();
    const QSizeF seen = PointsOf(page.size);
    return seen.width() < seen.height() && std::abs(seen.width() - paper.width()) <= 1 &&
           std::abs(seen.height() - paper.height()) <= 1;
}

// Settings that print into a PDF file.
inline PrintSettings IntoFile(const std::string& file, bool landscape) {
    PrintSettings s;
    s.outputFile = file;
    s.landscape = landscape;
    return s;
}

}  // namespace varnel
