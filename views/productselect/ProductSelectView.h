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
#include "views/kit/CoreEvents.h"
#include "views/kit/Design.h"

class QLabel;
class QPushButton;
class QScrollBar;

namespace varnel {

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

// The keyword rows stand in lines (a caption above its list) in one or two
// columns. Where the window shows fewer lines than there are, the rows area is
// a whole number of lines high, scrolls a line at a time and says how many
// rows lie above and below it; where the main window has room, the window
// grows until every line shows.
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
        KeyWordRowPlace place;
    };
    void Draw(RowWidgets& w, const KeyWordRowView& row);
    // Sizes the window for its lines and places the rows area, its scroll bar
    // and the buttons.
    void Relayout();
    void ScrollToLine(int line);
    void EnsureLineVisible(int line);
    void ShowMoreRows();
    void PlaceCountBox();
    void MakeRowsArea();

    CoreLink<frmProductSelect> core_;
    CoreEvents<CoreLink<frmProductSelect>> events_;
    QPixmap background_;
    Design design_;
    QLabel* titlePicture_ = nullptr;
    QLabel* countCaption_ = nullptr;    // "Available Product Count:"
    QLabel* availableCount_ = nullptr;  // the count's box
    QLabel* whyPicture_ = nullptr;
    QLabel* whirlpoolPicture_ = nullptr;
    QPushButton* showButton_ = nullptr;
    QPushButton* clearButton_ = nullptr;
    QPushButton* glossaryButton_ = nullptr;
    QWidget* rowsArea_ = nullptr;     // shows lines firstLine_ on
    QWidget* rowsContent_ = nullptr;  // every line
    QScrollBar* rowsBar_ = nullptr;
    QLabel* moreRows_ = nullptr;
    std::vector<RowWidgets> rows_;
    int lines_ = 0;
    int visibleLines_ = 0;
    int firstLine_ = 0;
    int lineHeight_ = 1;  // pixels
    int rowsTop_ = 0;     // the first line's top in the window
    int designStep_ = 0;  // the layout's row step, in pixels
    int wheel_ = 0;       // wheel turn not yet taken as a line
};

}  // namespace varnel
