#pragma once
// The product selector's window on Qt: drawn over the browser, its keyword
// rows (caption, priority number, value list) in a scrolling area above the
// buttons, the count, the title and why pictures. It forwards the user's
// events to frmProductSelect and draws what the core gives it.
#include <QComboBox>
#include <QPixmap>
#include <QWidget>
#include <vector>

#include "selector/frmProductSelect.h"

class QLabel;
class QPushButton;
class QScrollArea;

namespace varnel {

struct WindowContext;

// A value list whose drop-down is opened by the selector once it has filled
// it: a click on the list asks the selector, which answers with OpenNow.
class SelectorCombo : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override;
    void OpenNow() { QComboBox::showPopup(); }
signals:
    void dropDownAsked();
};

class QtProductSelectView : public QWidget, public ProductSelectView {
    Q_OBJECT
public:
    QtProductSelectView(frmProductSelect& core, QWidget* parent);
    ~QtProductSelectView() override;

    void SetCaption(const std::string& caption) override;
    void SetBackgroundPicture(const std::string& path) override;
    void SetTitlePicture(const std::string& path) override;
    void SetWhyPicture(const std::string& path, bool handCursor) override;
    void SetWhirlpoolPicture(const std::string& path) override;
    void SetKeyWordRows(const std::vector<KeyWordRowView>& rows) override;
    void SetKeyWordRow(int index, const KeyWordRowView& row) override;
    void ShowDropDown(int index) override;
    void SetAvailableCount(const std::string& text, bool visible) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct RowWidgets {
        QLabel* caption = nullptr;
        QLabel* priority = nullptr;
        SelectorCombo* list = nullptr;
    };
    void Draw(RowWidgets& w, const KeyWordRowView& row);

    frmProductSelect& core_;
    QPixmap background_;
    QLabel* imgTitle_ = nullptr;
    QLabel* lblAvailProdCount_ = nullptr;
    QLabel* txtAvailProdCount_ = nullptr;
    QLabel* imgWhyVarnel_ = nullptr;
    QLabel* image1_ = nullptr;
    QPushButton* imgShow_ = nullptr;
    QPushButton* imgClear_ = nullptr;
    QPushButton* imgGlossary_ = nullptr;
    QScrollArea* rowsArea_ = nullptr;
    QWidget* rowsContent_ = nullptr;
    int rowsTop_ = 0;  // the area's top in the window, in pixels
    std::vector<RowWidgets> rows_;
};

// The selector's row of the window table.
void AddProductSelect(WindowContext& c);

}  // namespace varnel
