#pragma once
// The project-folder window on Qt: the project list, the grid of the project's
// lines (a table model over the core's rows, with list and number editors for
// the Room, Color/Finish and Qty cells), the total line with its notes, and
// the buttons. Every user event goes to the core window frmProjectFolder.
#include <QAbstractTableModel>
#include <QWidget>
#include <vector>

#include "projects/frmProjectFolder.h"
#include "views/kit/CoreEvents.h"
#include "views/kit/Design.h"
#include "views/kit/FittedGrid.h"
#include "views/kit/GridCells.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QTableView;

namespace varnel {

using ProjectFolderEvents = CoreEvents<CoreLink<frmProjectFolder>>;

// The lines of the project shown, as the grid reads them.
class ProjectRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ProjectRowsModel(ProjectFolderEvents& events, QObject* parent = nullptr);
    void SetRows(const std::vector<ProjectRow>& rows);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // An accepted cell value goes to the core once the editor has closed.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    ProjectFolderEvents& events_;
    std::vector<ProjectRow> rows_;
};

// Editors of the grid: a list of rooms, a list of the line's colours, and a
// quantity as typed (the core judges it whole: a whole number from 1 to
// 99,999).
class ProjectCellDelegate : public CellDelegate {
    Q_OBJECT
public:
    explicit ProjectCellDelegate(const CoreLink<frmProjectFolder>& core, QObject* parent = nullptr);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    const CoreLink<frmProjectFolder>& core_;
};

class QtProjectFolderView : public QWidget, public ProjectFolderView {
    Q_OBJECT
public:
    explicit QtProjectFolderView(frmProjectFolder& core, QWidget* parent = nullptr);
    ~QtProjectFolderView() override;

    void ShowProjects(const std::vector<std::string>& names, int current) override;
    void ShowRows(const std::vector<ProjectRow>& rows) override;
    int GridRowHeight() const override;
    void SetGridHeight(int pixels) override;
    void SetTotal(const std::string& caption) override;
    void SetPriceNoteVisible(bool visible) override;
    void SetReqAccessVisible(bool visible) override;
    bool PrintSpecsChecked() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetUpGrid();
    void FollowArea();

    CoreLink<frmProjectFolder> core_;
    ProjectFolderEvents events_;
    ProjectRowsModel* model_;
    Design design_;
    QComboBox* projectNames_;
    QTableView* grid_;
    QLabel* totalLine_;
    QLabel* priceNote_;
    QLabel* reqAccessNote_;
    QCheckBox* printSpecs_;
    FittedGrid* fitted_ = nullptr;
    // The main window's area the folder lies on, whose width it follows.
    const QWidget* watchedArea_ = nullptr;
    bool filling_ = false;
};

}  // namespace varnel
