#pragma once
// The pick list on Qt: the entry row, the grid (a table model over the
// window's rows with the captions as its header and the row numbers as a
// grey first column), the floating cell editors and the buttons. It draws
// what frmPickList asks and hands every user event to it after the event has
// been handled, in order, so that no message box opens inside a Qt handler.
#include <QAbstractTableModel>
#include <QWidget>
#include <functional>

#include "projects/frmPickList.h"
#include "views/kit/CoreEvents.h"
#include "views/kit/Design.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace varnel {

// The grid's rows: row 0 of the window (the captions) is the header, the
// model's row r is the window's row r + 1.
class PickListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit PickListModel(const CoreLink<frmPickList>& list, QObject* parent = nullptr);
    // The window has gone: the grid shows nothing.
    void Detach();
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void Reset();
    void CellChanged(int row, int col);

private:
    const CoreLink<frmPickList>& list_;
};

class QtPickListView : public QWidget, public PickListView {
    Q_OBJECT
public:
    QtPickListView(frmPickList& list, QWidget* parent = nullptr);
    ~QtPickListView() override;

    // ---- PickListView
    void SetTypeLists(const std::vector<std::string>& entryList, const std::vector<std::string>& cellList) override;
    void SetGridToolTip(const std::string& text) override;
    void GridChanged() override;
    void CellChanged(int row, int col) override;
    void SetCurrentCell(int row, int col) override;
    int TopRow() const override;
    void SetTopRow(int row) override;
    void SetGridWidth(int twips) override;
    void SetEntryType(int entry) override;
    void SetEntryText(int field, const std::string& text) override;
    void SetFocus(PickListControl control) override;
    void ShowTextEditor(const std::string& text, bool selected) override;
    void ShowTypeEditor(int type) override;
    void HideEditors() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* Control(PickListControl control) const;
    QRect CurrentCellRect() const;
    void FitGridWidth();
    void FitGridHeight();
    void SetUpEntryRow();
    void SetUpGrid();
    void MakeCellEditors();

    // Empty once the window has gone.
    CoreLink<frmPickList> list_;
    CoreEvents<CoreLink<frmPickList>> events_;
    PickListModel* model_;
    Design design_;
    QTableView* grid_;
    // The entry row: the product type, then part number, description and quantity.
    QComboBox* typeList_;
    QLineEdit* entryFields_[3];
    QPushButton* addButton_;
    // The floating editors of the grid's cells.
    QLineEdit* cellEditor_ = nullptr;
    QComboBox* cellTypeList_ = nullptr;
    // Set while the window itself moves the grid, so the move is not handed back.
    bool syncing_ = false;
    // The grid's width as the window asks it.
    int gridTwips_ = 8610;
};

}  // namespace varnel
