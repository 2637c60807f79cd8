#pragma once
// The add-to-project window on Qt: the project and room boxes, the grid of
// pending rows (a table model over the core window's rows, with a colour list
// and a quantity editor), and the Add, Cancel and Delete buttons.
// It draws frmAddToProjectFolder and forwards the user's events to it.
#include <QAbstractTableModel>
#include <QWidget>

#include "projects/frmAddToProjectFolder.h"
#include "views/kit/CoreEvents.h"
#include "views/kit/Design.h"
#include "views/kit/GridCells.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

namespace varnel {

using AddToProjectEvents = CoreEvents<CoreLink<frmAddToProjectFolder>>;

// The pending rows as the grid shows them.
class PendingRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    PendingRowsModel(const CoreLink<frmAddToProjectFolder>& core, AddToProjectEvents& events,
                     QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    // The core's rows changed: new rows, or new values in the same rows (an
    // edit, which must not tear down the editor handing its value over).
    void Reset();
    void Refresh();

private:
    const CoreLink<frmAddToProjectFolder>& core_;
    AddToProjectEvents& events_;
};

// The editors of the two editable columns: the row's own colours, and a
// quantity as typed (the core judges it whole).
class PendingCellDelegate : public CellDelegate {
    Q_OBJECT
public:
    explicit PendingCellDelegate(const CoreLink<frmAddToProjectFolder>& core, QObject* parent = nullptr);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    const CoreLink<frmAddToProjectFolder>& core_;
};

class QtAddToProjectView : public QWidget, public AddToProjectView {
    Q_OBJECT
public:
    QtAddToProjectView(frmAddToProjectFolder& core, QWidget* parent = nullptr);
    ~QtAddToProjectView() override;

    void SetProjectList(const std::vector<std::string>& names) override;
    void SetProjectText(const std::string& text) override;
    void SetRoomList(const std::vector<std::string>& rooms) override;
    void SetRoomText(const std::string& text) override;
    void FocusProject() override;
    void FocusRoom() override;
    void RowsChanged() override;
    void FitRows(int shown) override;
    void SetCurrentRow(int row) override;
    void SetLargeFontGrid(const std::string& toolTip) override;
    void SetDeleteVisible(bool visible) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // The window becomes the active one: the core's activation, after the
    // event at hand.
    void Activate();
    void SetUpBoxes();
    void SetUpGrid();
    void SetUpButtons();
    void LayOut();

    CoreLink<frmAddToProjectFolder> core_;
    AddToProjectEvents events_;
    Design design_;
    QComboBox* projectBox_;
    QComboBox* roomBox_;
    QTableView* grid_;
    PendingRowsModel* model_;
    QPushButton* addButton_;
    QPushButton* cancelButton_;
    QPushButton* deleteButton_;
    // The number of rows the grid was last told of.
    int shownRows_ = -1;
    // Set while the Enter or Esc that closed an open list of a box is on its way.
    bool keyOfList_ = false;
};

}  // namespace varnel
