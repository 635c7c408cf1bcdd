#pragma once

// The lists the benchmark compares, each in a shown window of the phone
// book's size: our tree in the real window, and two plain Qt item views
// holding the same entries.
#include <QFont>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAbstractScrollArea;
class QWidget;
class TForm1;

namespace bench {

enum class TreeKind
{
    Ours,
    StandardModel,
    MinimalModel
};

inline constexpr TreeKind AllTrees[] = {TreeKind::Ours, TreeKind::StandardModel, TreeKind::MinimalModel};

// Short name for the command line ("ours", "standard", "minimal").
std::string KindName(TreeKind kind);
std::optional<TreeKind> KindFromName(const std::string &name);
// Column heading for the tables.
std::string KindTitle(TreeKind kind);

// How the Qt item views are made to look like our tree, so that they draw
// the same number of rows and cells: taken from our tree, or the layout's
// values when our tree has not been made in this process.
struct ViewLook
{
    QFont font;
    int rowHeight = 18;
    std::vector<int> columnWidths{200, 200, 70};
};

class BenchTree
{
public:
    virtual ~BenchTree() = default;

    // One press of "노드 추가", a mouse click on the button: one appended
    // entry, then the events it causes.
    void Press();
    // Brings the list to `rows` entries the fastest way it has, then lets
    // the view catch up.
    virtual void FillTo(std::uint64_t rows) = 0;
    virtual std::uint64_t Rows() const = 0;
    virtual QAbstractScrollArea &View() const = 0;
    // OnGetText calls so far; only our tree counts them.
    virtual std::optional<unsigned long long> TextRequests() const { return std::nullopt; }
    // The phone book form, for our tree only.
    virtual TForm1 *Form() const { return nullptr; }
    virtual ViewLook Look() const = 0;

protected:
    // The button a press clicks.
    virtual QWidget &Button() const = 0;
};

// Our tree is a form of the application object, which must exist and
// outlive it.
std::unique_ptr<BenchTree> MakeTree(TreeKind kind, const ViewLook &look);

// The least a press can cost when the new row falls below the view: a window
// of the same shape whose button's handler grows a scroll range by one row,
// so that the scroll bar is drawn anew. Its rows are a number only.
std::unique_ptr<BenchTree> MakePressFloor(const ViewLook &look);

} // namespace bench
