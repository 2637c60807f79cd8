#pragma once
// The registration window on screen, a dialog window of its own centred on
// the screen: a tab with the company and contact frames, a tab with the
// sound options, the instructions, and Print, Register Online and Close in a
// row. Every edit, option and button goes to the core window
// (update/frmRegistration.h).
#include <QWidget>
#include <array>
#include <initializer_list>

#include "update/frmRegistration.h"
#include "views/kit/CoreEvents.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace varnel {

class Display;

class QtRegistrationView : public QWidget, public RegistrationView {
public:
    // `display`: the screen the window is centred on when it first shows.
    QtRegistrationView(frmRegistration& core, const Display& display, QWidget* parent = nullptr);
    ~QtRegistrationView() override;

    void SetLabel(RegField field, const std::string& text) override;
    void SetText(RegField field, const std::string& text) override;
    void SetRequiredNoteVisible(bool visible) override;
    void SetOnlineRegistration(bool offered) override;
    void SetSendButton(const ButtonLook& look) override;
    void SetPrintEnabled(bool enabled) override;
    void SetSoundOption(int option) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void MakeFields();
    QGroupBox* Frame(const char* name, const char* title, std::initializer_list<RegField> fields);
    QGroupBox* MakeSoundOptions();
    QTabWidget* MakeTabs();

    // Null once the core window is gone.
    CoreLink<frmRegistration> core_;
    CoreEvents<CoreLink<frmRegistration>> events_;
    const Display& display_;
    std::array<QLineEdit*, kRegFieldCount> boxes_{};
    std::array<QLabel*, kRegFieldCount> labels_{};
    std::array<QRadioButton*, 3> options_{};
    QLabel* instructionsEmail_ = nullptr;
    QLabel* requiredNote_ = nullptr;
    QPushButton* printButton_ = nullptr;
    QPushButton* sendButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    bool centred_ = false;
};

}  // namespace varnel
