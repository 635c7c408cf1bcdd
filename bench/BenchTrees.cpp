/*
 * Builds the windows the benchmarks time: the phone book's own form, two QTreeView windows on
 * different models, and a bare scroll area as the floor. MakeTree and MakePressFloor return them
 * ready, as each constructor shows its window and waits until it is exposed. FillTo then grows the
 * list, and Press clicks the window's button, whose handler adds a row, and runs the events that
 * follow. The windows other than ours are built from a ViewLook, which OurTree reads off the real
 * tree, so that font, row height and column widths can agree.
 */
#include "BenchTrees.h"

#include "BenchSupport.h"
#include "forms/Application.h"
#include "phonebook/phonebook.h"
#include "qt/QtControlPeer.h"

#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTest>
#include <QTreeView>
#include <QWindow>

#include <array>
#include <limits>
#include <stdexcept>

namespace bench {

namespace {

// The phone book's window: a strip with the button over the list.
constexpr QSize windowSize(862, 606);
constexpr int stripHeight = 41;

QWidget *WidgetOf(const TControl *control)
{
    auto *peer = control ? dynamic_cast<platform::qt::QtControlPeer *>(control->Peer()) : nullptr;
    return peer ? peer->Widget() : nullptr;
}

// windowHandle() is null for an ordinary child widget, so pass the top-level window. Gives up with
// an exception after 10 seconds; otherwise drains the first layouts and paints, so that they do
// not fall into a measurement.
void WaitExposed(QWidget &window)
{
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!(window.windowHandle() && window.windowHandle()->isExposed())) {
        if (Clock::now() > deadline)
            throw std::runtime_error("a benchmark window was never exposed");
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    Drain();
}

// The sample entry, as the Qt views hold it: one shared copy of each text.
const std::array<QString, 3> &EntryTexts()
{
    // Built on the first call. Copying a QString shares its text, so the many rows made from these
    // add references, not characters.
    static const std::array<QString, 3> texts{QString::fromUtf8("퀴마토"), QString::fromUtf8("02-1234-5678"),
                                              QString::fromUtf8("남자")};
    return texts;
}

QString Caption(int section)
{
    static const std::array<QString, 3> captions{QString::fromUtf8("이름"), QString::fromUtf8("전화번호"),
                                                 QString::fromUtf8("성별")};
    return section >= 0 && section < 3 ? captions[static_cast<std::size_t>(section)] : QString();
}

// The phone book's own window; several may be open at once, all forms of the
// one application object.
class OurTree final : public BenchTree
{
public:
    OurTree()
    {
        if (!Application)
            throw std::logic_error("our tree needs the application object");
        // CreateForm fills form_. The form stays with the application object, and this class never
        // deletes it.
        Application->CreateForm(form_);
        form_->Show();
        view_ = dynamic_cast<QAbstractScrollArea *>(WidgetOf(form_->VirtualStringTree1));
        QWidget *window = WidgetOf(form_);
        if (!view_ || !window)
            throw std::runtime_error("our tree's widget is not a QAbstractScrollArea");
        WaitExposed(*window->window());
    }

    void FillTo(std::uint64_t rows) override
    {
        // Rows go in through the real button, one click per missing row: from 1000 to 1003 takes
        // three. The loop counts clicks and does not read the tree again, so it relies on a click
        // adding one row. A target below the present count adds nothing.
        for (std::uint64_t n = Rows(); n < rows; ++n)
            form_->Button1->Click();
        Settle();
    }
    std::uint64_t Rows() const override { return form_->VirtualStringTree1->RootNodeCount(); }
    QAbstractScrollArea &View() const override { return *view_; }
    std::optional<unsigned long long> TextRequests() const override
    {
        return form_->VirtualStringTree1->TextRequestCount();
    }
    TForm1 *Form() const override { return form_; }
    ViewLook Look() const override
    {
        const TVirtualStringTree &tree = *form_->VirtualStringTree1;
        ViewLook look{view_->font(), tree.DefaultNodeHeight(), {}};
        for (int i = 0; i < tree.Header().ColumnCount(); ++i)
            look.columnWidths.push_back(tree.Header().Column(i).Width);
        return look;
    }

protected:
    QWidget &Button() const override { return *WidgetOf(form_->Button1); }

private:
    TForm1 *form_ = nullptr; // the application object's
    QAbstractScrollArea *view_ = nullptr;
};

// Rows exactly as high as our tree's, so both views draw as many.
class FixedRowHeight final : public QStyledItemDelegate
{
public:
    FixedRowHeight(int height, QObject *parent) : QStyledItemDelegate(parent), height_(height) {}
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), height_};
    }

private:
    int height_;
};

// A plain Qt window laid out like the phone book's: a strip with the button
// over a scroll area, whose handler is the derived class's AppendOne().
class StripWindow : public BenchTree
{
public:
    // The look is copied. window_ owns the strip and whatever the derived classes parent to
    // Window(), so those widgets go when this base part is destroyed.
    explicit StripWindow(const ViewLook &look) : look_(look), window_(std::make_unique<QWidget>())
    {
        window_->setWindowTitle("TreeBench");
        auto *strip = new QWidget(window_.get());
        strip->setGeometry(0, 0, windowSize.width(), stripHeight);
        button_ = new QPushButton(QString::fromUtf8("노드 추가"), strip);
        button_->setGeometry(32, 8, 97, 25);
        // AppendOne is resolved at the click, when the derived class is complete, so nothing may
        // click the button from this constructor. The captured pointer stays valid because the
        // button goes with window_, a member of the same object.
        QObject::connect(button_, &QPushButton::clicked, [this] { AppendOne(); });
        window_->resize(windowSize);
    }

    ViewLook Look() const override { return look_; }

protected:
    virtual void AppendOne() = 0;
    QWidget &Button() const override { return *button_; }
    QWidget &Window() const noexcept { return *window_; }
    // Puts `area` in the list's place.
    void Place(QAbstractScrollArea &area)
    {
        area.setGeometry(0, stripHeight, windowSize.width(), windowSize.height() - stripHeight);
        area.setFont(look_.font);
    }
    // Derived constructors call this last, once the list is in place: Qt keeps a child added to a
    // window already shown hidden until it is shown itself.
    void ShowWindow()
    {
        window_->show();
        WaitExposed(*window_);
    }
    const ViewLook &LookRef() const noexcept { return look_; }

private:
    ViewLook look_;
    std::unique_ptr<QWidget> window_;
    QPushButton *button_ = nullptr;
};

// A QTreeView in a window laid out like the phone book's.
class ItemViewTree : public StripWindow
{
public:
    explicit ItemViewTree(const ViewLook &look) : StripWindow(look)
    {
        view_ = new QTreeView(&Window());
        Place(*view_);
        // Lets the view take one row's height for all instead of measuring them, which holds
        // because the delegate below returns a fixed height.
        view_->setUniformRowHeights(true);
        view_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        view_->setItemDelegate(new FixedRowHeight(look.rowHeight, view_));
        view_->header()->setStretchLastSection(false);
    }

    QAbstractScrollArea &View() const override { return *view_; }

protected:
    // The old selection model is the caller's to delete, and nobody else
    // uses it.
    void SetModel(QAbstractItemModel *model)
    {
        // Fetched before setModel, which gives the view a new selection model and would leave this
        // one out of reach.
        QItemSelectionModel *old = view_->selectionModel();
        view_->setModel(model);
        delete old;
        // The header's sections come from the model, so the widths are set again whenever one is
        // attached; a null model has no sections to size.
        for (std::size_t i = 0; model && i < LookRef().columnWidths.size(); ++i)
            view_->header()->resizeSection(static_cast<int>(i), LookRef().columnWidths[i]);
    }

private:
    QTreeView *view_ = nullptr;
};

class StandardModelTree final : public ItemViewTree
{
public:
    explicit StandardModelTree(const ViewLook &look) : ItemViewTree(look)
    {
        // A child of the window, created after the view, so it goes after it.
        model_ = new QStandardItemModel(0, 3, &Window());
        model_->setHorizontalHeaderLabels({Caption(0), Caption(1), Caption(2)});
        SetModel(model_);
        ShowWindow();
    }

    // Row by row a shown view would relayout or search its rows for each
    // item: fill the model on its own, then show it again.
    void FillTo(std::uint64_t rows) override
    {
        SetModel(nullptr);
        for (std::uint64_t n = Rows(); n < rows; ++n)
            model_->appendRow(MakeRow());
        SetModel(model_);
        Settle();
    }
    std::uint64_t Rows() const override { return static_cast<std::uint64_t>(model_->rowCount()); }

protected:
    // Unlike in FillTo, the view stays attached, so a press includes the view's own work for the
    // new row.
    void AppendOne() override { model_->appendRow(MakeRow()); }

private:
    static QList<QStandardItem *> MakeRow()
    {
        const auto &texts = EntryTexts();
        return {new QStandardItem(texts[0]), new QStandardItem(texts[1]), new QStandardItem(texts[2])};
    }

    QStandardItemModel *model_ = nullptr;
};

// The least an item model does to show a flat list of records.
class RecordModel final : public QAbstractItemModel
{
public:
    struct Record
    {
        QString name;
        QString phone;
        QString gender;
    };

    using QAbstractItemModel::QAbstractItemModel;

    void Append(std::uint64_t count, const Record &record)
    {
        if (count == 0)
            return;
        const int first = static_cast<int>(records_.size());
        // With 5 records and 3 to add, this announces rows 5 to 7. The records may change only
        // between the begin and end calls, and the total must fit an int, which is what Qt counts
        // rows in.
        beginInsertRows({}, first, first + static_cast<int>(count) - 1);
        records_.insert(records_.end(), count, record);
        endInsertRows();
    }
    std::uint64_t Size() const noexcept { return records_.size(); }

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override
    {
        if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= 3)
            return {};
        return createIndex(row, column);
    }
    QModelIndex parent(const QModelIndex &) const override { return {}; }
    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(records_.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 3; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Roles other than the text stay empty, so the view falls back on its defaults. The row is
        // not compared with the size here; index() has done that.
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        const Record &r = records_[static_cast<std::size_t>(index.row())];
        return index.column() == 0 ? r.name : index.column() == 1 ? r.phone : r.gender;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        return Caption(section);
    }

private:
    std::vector<Record> records_;
};

class MinimalModelTree final : public ItemViewTree
{
public:
    explicit MinimalModelTree(const ViewLook &look) : ItemViewTree(look)
    {
        model_ = new RecordModel(&Window());
        SetModel(model_);
        ShowWindow();
    }

    void FillTo(std::uint64_t rows) override
    {
        // The test also keeps the unsigned subtraction from wrapping. The model can stay attached,
        // as one insert of the whole block notifies the view once.
        if (rows > Rows())
            model_->Append(rows - Rows(), Entry());
        Settle();
    }
    std::uint64_t Rows() const override { return model_->Size(); }

protected:
    void AppendOne() override { model_->Append(1, Entry()); }

private:
    static RecordModel::Record Entry()
    {
        const auto &texts = EntryTexts();
        return {texts[0], texts[1], texts[2]};
    }

    RecordModel *model_ = nullptr;
};

// Only a scroll range, grown a row a press.
class ScrollRangeFloor final : public StripWindow
{
public:
    explicit ScrollRangeFloor(const ViewLook &look)
        : StripWindow(look), area_(new QAbstractScrollArea(&Window()))
    {
        Place(*area_);
        ShowWindow();
    }

    void FillTo(std::uint64_t rows) override
    {
        rows_ = std::max(rows, rows_);
        FollowRows();
        Settle();
    }
    std::uint64_t Rows() const override { return rows_; }
    QAbstractScrollArea &View() const override { return *area_; }

protected:
    void AppendOne() override
    {
        ++rows_;
        FollowRows();
    }

private:
    void FollowRows()
    {
        // The height is worked out in 64 bits and capped at the largest int a scroll bar takes: at
        // 22 pixels a row, 10^8 rows would need 2200000000 and get 2147483647, after which further
        // rows no longer change the range.
        const auto total = std::min<std::uint64_t>(rows_ * static_cast<std::uint64_t>(LookRef().rowHeight),
                                                   std::numeric_limits<int>::max());
        const int page = area_->viewport()->height();
        area_->verticalScrollBar()->setPageStep(page);
        // 1000 rows of 18 pixels with a page of 500 give a range of 0 to 17500; 10 rows fit the
        // page, so the range is 0 to 0.
        area_->verticalScrollBar()->setRange(0, std::max(0, static_cast<int>(total) - page));
    }

    QAbstractScrollArea *area_;
    std::uint64_t rows_ = 0;
};

} // namespace

// The click runs the button's handler before it returns; Settle then runs the relayout and paints
// that follow, so timing Press covers both.
void BenchTree::Press()
{
    QTest::mouseClick(&Button(), Qt::LeftButton);
    Settle();
}

std::string KindName(TreeKind kind)
{
    switch (kind) {
    case TreeKind::Ours:
        return "ours";
    case TreeKind::StandardModel:
        return "standard";
    case TreeKind::MinimalModel:
        return "minimal";
    }
    return {};
}

// Compares against KindName, so the two cannot drift apart. The match is exact, and a kind must be
// in AllTrees to be found.
std::optional<TreeKind> KindFromName(const std::string &name)
{
    for (TreeKind kind : AllTrees)
        if (KindName(kind) == name)
            return kind;
    return std::nullopt;
}

std::string KindTitle(TreeKind kind)
{
    switch (kind) {
    case TreeKind::Ours:
        return "our tree";
    case TreeKind::StandardModel:
        return "QTreeView+QStandardItemModel";
    case TreeKind::MinimalModel:
        return "QTreeView+minimal model";
    }
    return {};
}

// The look is ignored for our tree, which has its own. A value outside the enumerators throws, so
// the result is never null.
std::unique_ptr<BenchTree> MakeTree(TreeKind kind, const ViewLook &look)
{
    switch (kind) {
    case TreeKind::Ours:
        return std::make_unique<OurTree>();
    case TreeKind::StandardModel:
        return std::make_unique<StandardModelTree>(look);
    case TreeKind::MinimalModel:
        return std::make_unique<MinimalModelTree>(look);
    }
    throw std::invalid_argument("unknown tree kind");
}

std::unique_ptr<BenchTree> MakePressFloor(const ViewLook &look)
{
    return std::make_unique<ScrollRangeFloor>(look);
}

} // namespace bench
