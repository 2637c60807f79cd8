#pragma once
// The address block window on Qt: eleven labelled boxes, OK and Cancel. The
// window's own close button and Esc are Cancel; Enter is OK, but in the
// Comments box, where it starts a new line.
#include <QWidget>
#include <array>

#include "projects/frmCustText.h"
#include "views/kit/CoreEvents.h"
#include "views/kit/Design.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace varnel {

class QtCustTextView : public QWidget, public CustTextView {
    Q_OBJECT
public:
    explicit QtCustTextView(frmCustText& core, QWidget* parent = nullptr);
    ~QtCustTextView() override;

    void SetTexts(const CustTexts& texts) override;
    CustTexts Texts() const override;
    void FocusName() override;
    void FocusDate() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SetUpComments();

    CoreLink<frmCustText> core_;
    CoreEvents<CoreLink<frmCustText>> events_;
    Design design_;
    // Box 9 (Comments) takes several lines; the others are one line each.
    std::array<QLineEdit*, kCustTextBoxes> lines_{};
    QPlainTextEdit* comments_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace varnel
