#include "views/productselect/ProductSelectView.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>

#include "mainwindow/frmMain.h"
#include "adapters/qt/WindowContext.h"
#include "adapters/qt/QtToolWindowHost.h"

namespace varnel {

namespace {

// Twips of the window's design to pixels.
int Px(int twips) { return (twips + 7) / 15; }

QRect Twips(int left, int top, int width, int height) { return QRect(Px(left), Px(top), Px(width), Px(height)); }

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

void SelectorCombo::showPopup() { emit dropDownAsked(); }

QtProductSelectView::QtProductSelectView(frmProductSelect& core, QWidget* parent) : QWidget(parent), core_(core) {
    setObjectName(QStringLiteral("frmProductSelect"));
    setFixedSize(Px(9600), Px(6765));
    setFont(QFont(QStringLiteral("Arial"), 8));

    imgTitle_ = new QLabel(this);
    imgTitle_->setObjectName(QStringLiteral("imgTitle"));
    imgTitle_->setGeometry(Twips(3600, 420, 5550, 525));

    auto* instructions = new QLabel(Q(frmProductSelect::kInstructions), this);
    instructions->setObjectName(QStringLiteral("lblInstructions"));
    instructions->setGeometry(Twips(120, 1000, 6105, 600));
    instructions->setWordWrap(true);

    lblAvailProdCount_ = new QLabel(QStringLiteral("Available Product Count:"), this);
    lblAvailProdCount_->setObjectName(QStringLiteral("lblAvailProdCount"));
    lblAvailProdCount_->setFont(QFont(QStringLiteral("Arial"), 10, QFont::Bold));
    lblAvailProdCount_->move(Px(6480), Px(1215));
    lblAvailProdCount_->adjustSize();
    lblAvailProdCount_->hide();

    txtAvailProdCount_ = new QLabel(this);
    txtAvailProdCount_->setObjectName(QStringLiteral("txtAvailProdCount"));
    txtAvailProdCount_->setGeometry(Twips(7440, 1605, 765, 375));
    txtAvailProdCount_->setAlignment(Qt::AlignCenter);
    txtAvailProdCount_->setFont(QFont(QStringLiteral("Arial"), 18));
    txtAvailProdCount_->setStyleSheet(QStringLiteral("background: white; border: 1px solid gray;"));
    txtAvailProdCount_->hide();

    imgWhyVarnel_ = new QLabel(this);
    imgWhyVarnel_->setObjectName(QStringLiteral("imgWhyVarnel"));
    imgWhyVarnel_->setGeometry(Twips(6945, 2250, 2310, 3645));
    imgWhyVarnel_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    imgWhyVarnel_->installEventFilter(this);
    imgWhyVarnel_->hide();

    image1_ = new QLabel(this);
    image1_->setObjectName(QStringLiteral("Image1"));
    image1_->setGeometry(Twips(600, 1600, 2595, 720));
    image1_->hide();

    // The rows stand in an area that ends above the buttons; rows past what
    // it shows are reached by scrolling it.
    rowsTop_ = Px(2395 - 225) - 4;
    rowsArea_ = new QScrollArea(this);
    rowsArea_->setObjectName(QStringLiteral("keyWordRows"));
    rowsArea_->setGeometry(0, rowsTop_, Px(6945) - 4, Px(6075) - 2 - rowsTop_);
    rowsArea_->setFrameShape(QFrame::NoFrame);
    rowsArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rowsArea_->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    rowsArea_->viewport()->setAutoFillBackground(false);
    rowsContent_ = new QWidget;
    rowsContent_->setObjectName(QStringLiteral("keyWordRowsContent"));
    rowsContent_->setAutoFillBackground(false);
    rowsContent_->setStyleSheet(QStringLiteral("#keyWordRowsContent { background: transparent; }"));
    rowsArea_->setWidget(rowsContent_);

    imgShow_ = new QPushButton(QStringLiteral("Show Products"), this);
    imgShow_->setObjectName(QStringLiteral("imgShow"));
    imgShow_->setGeometry(Twips(3165, 6075, 1335, 675));
    imgShow_->setCursor(Qt::PointingHandCursor);
    connect(imgShow_, &QPushButton::clicked, this, [this] { core_.imgShow_Click(); });

    imgClear_ = new QPushButton(QStringLiteral("Clear"), this);
    imgClear_->setObjectName(QStringLiteral("imgClear"));
    imgClear_->setGeometry(Twips(5055, 6075, 1335, 675));
    imgClear_->setCursor(Qt::PointingHandCursor);
    connect(imgClear_, &QPushButton::clicked, this, [this] { core_.imgClear_Click(); });

    imgGlossary_ = new QPushButton(QStringLiteral("Glossary"), this);
    imgGlossary_->setObjectName(QStringLiteral("imgGlossary"));
    imgGlossary_->setGeometry(Twips(6945, 6075, 1335, 675));
    imgGlossary_->setCursor(Qt::PointingHandCursor);
    connect(imgGlossary_, &QPushButton::clicked, this, [this] { core_.imgGlossary_Click(); });

    core_.AttachView(this);
}

QtProductSelectView::~QtProductSelectView() { core_.DetachView(this); }

void QtProductSelectView::SetCaption(const std::string& caption) { setWindowTitle(Q(caption)); }

void QtProductSelectView::SetBackgroundPicture(const std::string& path) {
    background_ = path.empty() ? QPixmap() : QPixmap(Q(path));
    update();
}

void QtProductSelectView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!background_.isNull()) painter.drawPixmap(0, 0, background_);
}

void QtProductSelectView::SetTitlePicture(const std::string& path) {
    imgTitle_->setPixmap(path.empty() ? QPixmap() : QPixmap(Q(path)));
}

void QtProductSelectView::SetWhyPicture(const std::string& path, bool handCursor) {
    imgWhyVarnel_->setPixmap(path.empty() ? QPixmap() : QPixmap(Q(path)));
    imgWhyVarnel_->setVisible(!path.empty());
    imgWhyVarnel_->setCursor(handCursor ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void QtProductSelectView::SetWhirlpoolPicture(const std::string& path) {
    image1_->setPixmap(path.empty() ? QPixmap() : QPixmap(Q(path)));
    image1_->setVisible(!path.empty());
}

bool QtProductSelectView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == imgWhyVarnel_ && event->type() == QEvent::MouseButtonRelease) {
        core_.imgWhyVarnel_Click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void QtProductSelectView::SetKeyWordRows(const std::vector<KeyWordRowView>& rows) {
    // The old rows may be in the middle of their own signal: they go later.
    for (RowWidgets& w : rows_) {
        for (QWidget* widget : {static_cast<QWidget*>(w.caption), static_cast<QWidget*>(w.priority),
                                static_cast<QWidget*>(w.list)}) {
            widget->hide();
            widget->disconnect(this);
            widget->deleteLater();
        }
    }
    rows_.clear();
    int bottom = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int index = static_cast<int>(i);
        RowWidgets w;
        w.caption = new QLabel(rowsContent_);
        w.caption->setObjectName(QStringLiteral("lblKEYWORD_TYPE_%1").arg(index));
        w.caption->setFont(QFont(QStringLiteral("Arial"), 8, QFont::Bold));
        w.caption->setFixedSize(Px(2415) + 20, Px(225));
        w.priority = new QLabel(rowsContent_);
        w.priority->setObjectName(QStringLiteral("lblPRIORITY_%1").arg(index));
        w.priority->setAlignment(Qt::AlignCenter);
        w.priority->setFixedSize(Px(195) + 2, Px(210));
        w.priority->setStyleSheet(QStringLiteral("color: rgb(255,255,192); background: black; font: bold 9pt Arial;"));
        w.list = new SelectorCombo(rowsContent_);
        w.list->setObjectName(QStringLiteral("cboKEYWORD_PHRASE_%1").arg(index));
        w.list->setFixedWidth(Px(2550));
        w.list->setCursor(Qt::PointingHandCursor);
        w.list->setFocusPolicy(Qt::StrongFocus);  // the wheel chooses only in a list that has the focus
        connect(w.list, &SelectorCombo::dropDownAsked, this, [this, index] { core_.cboKEYWORD_PHRASE_DropDown(index); });
        connect(w.list, &QComboBox::activated, this, [this, index](int item) {
            if (index >= static_cast<int>(rows_.size())) return;
            core_.cboKEYWORD_PHRASE_Click(index, rows_[static_cast<std::size_t>(index)].list->itemText(item).toStdString());
        });
        Draw(w, rows[i]);
        const KeyWordRowPlace& p = rows[i].place;
        w.caption->move(Px(p.captionLeft), Px(p.captionTop) - rowsTop_);
        w.list->move(Px(p.listLeft), Px(p.listTop) - rowsTop_);
        w.priority->move(Px(p.priorityLeft), Px(p.priorityTop) - rowsTop_);
        bottom = std::max(bottom, Px(p.listTop) - rowsTop_ + w.list->sizeHint().height() + 2);
        w.caption->show();
        w.list->show();
        rows_.push_back(w);
    }
    rowsContent_->resize(rowsArea_->width() - rowsArea_->verticalScrollBar()->sizeHint().width(), std::max(bottom, 1));
}

void QtProductSelectView::Draw(RowWidgets& w, const KeyWordRowView& row) {
    w.caption->setText(Q(row.caption));
    w.caption->setToolTip(Q(row.toolTip));
    w.list->setToolTip(Q(row.toolTip));
    {
        const QSignalBlocker block(w.list);
        w.list->clear();
        for (const std::string& item : row.items) w.list->addItem(Q(item));
        w.list->setCurrentIndex(row.listIndex);
    }
    w.priority->setText(Q(row.priority));
    w.priority->setVisible(!row.priority.empty());
}

void QtProductSelectView::SetKeyWordRow(int index, const KeyWordRowView& row) {
    if (index < 0 || index >= static_cast<int>(rows_.size())) return;
    Draw(rows_[static_cast<std::size_t>(index)], row);
}

void QtProductSelectView::ShowDropDown(int index) {
    if (index < 0 || index >= static_cast<int>(rows_.size()) || !isVisible()) return;
    SelectorCombo* list = rows_[static_cast<std::size_t>(index)].list;
    rowsArea_->ensureWidgetVisible(list);
    list->OpenNow();
}

void QtProductSelectView::SetAvailableCount(const std::string& text, bool visible) {
    txtAvailProdCount_->setText(Q(text));
    txtAvailProdCount_->setVisible(visible);
    lblAvailProdCount_->setVisible(visible);
}

void AddProductSelect(WindowContext& c) {
    frmProductSelect& core = c.Make<frmProductSelect>(c.app, c.main.Nav(), c.host, *c.main.ports.builders);
    c.host.Register(
        frmProductSelect::kName, [&core](QWidget* parent) { return new QtProductSelectView(core, parent); },
        QtToolWindowHost::Placement::OverBrowser);
    c.main.ports.tools.selector = &core;
}

}  // namespace varnel
