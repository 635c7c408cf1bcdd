#pragma once

// The phone book window opened in-process, and what it means for its list to
// be whole after whatever was done to it.
#include "../gui/GuiTestSupport.h"
#include "phonebook/phonebook.h"

#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <memory>
#include <string>

namespace robustness {

// The main window on screen, closed and destroyed with this object.
class PhonebookWindow
{
public:
    PhonebookWindow() : application_(testing_support::QtApplication())
    {
        Application->CreateForm(Form1);
        Form1->Show();
        window = testing_support::FormPeerOf(Form1)->Widget();
        view = testing_support::ViewOf(Form1->VirtualStringTree1);
        panel = testing_support::WidgetOf(Form1->Panel1);
        button = static_cast<QPushButton *>(testing_support::WidgetOf(Form1->Button1));
    }
    ~PhonebookWindow()
    {
        application_.reset();
        Form1 = nullptr;
    }
    PhonebookWindow(const PhonebookWindow &) = delete;
    PhonebookWindow &operator=(const PhonebookWindow &) = delete;

private:
    std::unique_ptr<TApplication> application_;

public:
    QWidget *window = nullptr;
    platform::qt::QtTreeView *view = nullptr;
    QWidget *panel = nullptr;
    QPushButton *button = nullptr;
};

inline std::string Utf8(const WideString &text)
{
    return QString::fromStdU16String(text.str()).toStdString();
}

// The first way in which the list is not `rows` rows of the sample entry in
// the order they were added, with the scroll range they need; empty if none.
// The range follows added rows a turn of the loop later.
inline std::string ListProblem(unsigned rows)
{
    auto *tree = Form1->VirtualStringTree1;
    if (tree->RootNodeCount() != rows || tree->VisibleCount() != rows)
        return std::to_string(tree->RootNodeCount()) + " nodes in " + std::to_string(tree->VisibleCount()) +
               " rows, expected " + std::to_string(rows);
    static const char16_t *const texts[] = {u"퀴마토", u"02-1234-5678", u"남자"};
    PVirtualNode node = tree->GetNodeAtRow(0);
    for (unsigned row = 0; row < rows; ++row, node = tree->GetNextVisible(node)) {
        if (!node || node != tree->GetNodeAtRow(row) || node->Index != row ||
            node != tree->GetChild(nullptr, row))
            return "row " + std::to_string(row) + " is out of order";
        for (TColumnIndex column = 0; column < 3; ++column) {
            const WideString text = tree->GetText(node, column);
            if (text.str() != texts[column])
                return "row " + std::to_string(row) + ", column " + std::to_string(column) + ": \"" +
                       Utf8(text) + "\"";
        }
    }
    if (node)
        return "a row after the last one";
    const auto *view = testing_support::ViewOf(tree);
    const int range = view->verticalScrollBar()->maximum();
    const int expected =
        std::max(0, static_cast<int>(rows) * testing_support::RowHeight(tree) - view->viewport()->height());
    if (range != expected)
        return "scroll range " + std::to_string(range) + ", expected " + std::to_string(expected);
    return {};
}

} // namespace robustness
